#include "launcher/choose_target.h"

#include "launcher/launcher_texts.h"

namespace {

// A program this Windows cannot run counts as absent; its image is looked at only when
// the file exists.
bool IsCandidate(const HostOperations& host, const std::string& path) {
    return host.RegularFileExists(host.context, path) && host.ImageRunnable(host.context, path);
}

template <typename Names>
std::string FirstCandidate(const HostOperations& host, const std::string& workingDirectory,
                           const Names& names) {
    for (std::string_view name : names) {
        if (IsCandidate(host, workingDirectory + std::string(name))) {
            return std::string(name);
        }
    }
    return std::string();
}

bool InDeveloperDomain(const HostOperations& host) {
    const std::string domain =
        host.EnvironmentValue(host.context, std::string(kDeveloperDomainVariable));
    return domain.find(kDeveloperDomainMarker) != std::string::npos;
}

}  // namespace

std::string ChooseTarget(const HostOperations& host, const std::string& workingDirectory) {
    std::string chosen = FirstCandidate(host, workingDirectory, kRegularCandidates);
    if (chosen.empty() && InDeveloperDomain(host)) {
        chosen = FirstCandidate(host, workingDirectory, kDeveloperCandidates);
    }
    return chosen;
}
