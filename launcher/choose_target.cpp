#include "launcher/choose_target.h"

#include "launcher/launcher_texts.h"
#include "launcher/trace.h"

namespace {

template <typename Names>
std::string FirstExisting(const HostOperations& host, const std::string& workingDirectory,
                          const Names& names) {
    for (std::string_view name : names) {
        const std::string path = workingDirectory + std::string(name);
        const bool exists = host.RegularFileExists(host.context, path);
        Trace(host, exists ? "candidate found" : "candidate missing", path);
        if (exists) {
            return std::string(name);
        }
    }
    return std::string();
}

bool InDeveloperDomain(const HostOperations& host) {
    const std::string domain =
        host.EnvironmentValue(host.context, std::string(kDeveloperDomainVariable));
    const bool admitted = domain.find(kDeveloperDomainMarker) != std::string::npos;
    if (domain.empty()) {
        Trace(host, "USERDOMAIN is empty or not set, so the developer candidates are not admitted");
    } else {
        Trace(host,
              admitted ? "USERDOMAIN admits the developer candidates"
                       : "USERDOMAIN does not admit the developer candidates",
              domain);
    }
    return admitted;
}

}  // namespace

std::string ChooseTarget(const HostOperations& host, const std::string& workingDirectory) {
    std::string chosen = FirstExisting(host, workingDirectory, kRegularCandidates);
    if (chosen.empty() && InDeveloperDomain(host)) {
        chosen = FirstExisting(host, workingDirectory, kDeveloperCandidates);
    }
    return chosen;
}
