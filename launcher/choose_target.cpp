#include "launcher/choose_target.h"

#include "launcher/file_test_trace.h"
#include "launcher/launcher_texts.h"
#include "launcher/trace_line.h"
#include "launcher/trace_texts.h"

namespace {

// A program this Windows cannot run counts as absent; its image is looked at only when
// the file exists. A path the system could not answer for counts as absent too, and the
// trace says why.
bool IsCandidate(const HostOperations& host, const std::string& path) {
    const FileTest test = host.RegularFileExists(host.context, path);
    if (!test.exists) {
        TraceNotTaken(host, kTraceCandidateMissing, kTraceCandidateNotTested, test, path);
        return false;
    }
    if (!host.ImageRunnable(host.context, path)) {
        Trace(host, kTraceCandidateForeign, path);
        return false;
    }
    Trace(host, kTraceCandidateFound, path);
    return true;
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
    const bool admitted = domain.find(kDeveloperDomainMarker) != std::string::npos;
    if (domain.empty()) {
        Trace(host, kTraceDomainNotSet);
    } else {
        Trace(host, admitted ? kTraceDomainAdmits : kTraceDomainRefuses, domain);
    }
    return admitted;
}

}  // namespace

std::string ChooseTarget(const HostOperations& host, const std::string& workingDirectory) {
    std::string chosen = FirstCandidate(host, workingDirectory, kRegularCandidates);
    if (chosen.empty() && InDeveloperDomain(host)) {
        chosen = FirstCandidate(host, workingDirectory, kDeveloperCandidates);
    }
    return chosen;
}
