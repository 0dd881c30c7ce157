#include "launcher/choose_target.h"

#include "launcher/launcher_texts.h"

namespace {

template <typename Names>
std::string FirstExisting(const HostOperations& host, const std::string& workingDirectory,
                          const Names& names) {
    for (std::string_view name : names) {
        if (host.RegularFileExists(host.context, workingDirectory + std::string(name))) {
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
    std::string chosen = FirstExisting(host, workingDirectory, kRegularCandidates);
    if (chosen.empty() && InDeveloperDomain(host)) {
        chosen = FirstExisting(host, workingDirectory, kDeveloperCandidates);
    }
    return chosen;
}
