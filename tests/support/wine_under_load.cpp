#include "tests/support/wine_under_load.h"

#include <cstdlib>
#include <string_view>

#include "launcher/trace_texts.h"
#include "tests/support/probe_record.h"

namespace {

// The status codes the system ends a process with (0xC0000142 for a DLL that failed to
// start, and the like).
constexpr unsigned long kFirstSystemStatus = 0xC0000000;

bool Contains(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

// The exit code a line "target started ... and ended with exit code N" names, if it is one.
bool EndedWith(std::string_view line, unsigned long& code) {
    for (std::string_view ended : {kTraceEnded, kTraceElevatedEnded}) {
        const std::size_t at = line.find(ended);
        if (at != std::string_view::npos) {
            code = std::strtoul(std::string(line.substr(at + ended.size())).c_str(), nullptr, 10);
            return true;
        }
    }
    return false;
}

std::string Quoted(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return "\"" + line + "\"";
}

}  // namespace

std::string WineFailureUnderLoad(const TracedRun& run) {
    for (const std::string& line : run.trace) {
        if ((Contains(line, kTraceStartFailed) || Contains(line, kTraceElevatedStartFailed)) &&
            Contains(line, ": error 1359")) {
            return "Windows answered the launcher's start with error 1359, an internal error: " +
                   Quoted(line);
        }
        // The probe writes its record first, then ends with the code it was told: a target
        // that ended otherwise and wrote none never ran that far.
        unsigned long code = 0;
        if (!run.targetIsProbe || run.targetRecorded || !EndedWith(line, code)) {
            continue;
        }
        if (code == kProbeCannotRecord) {
            return "the probe the launcher started could not write its record: " + Quoted(line);
        }
        if (code != run.probeExitCode) {
            return "the target the launcher started ended before it wrote its record, with an "
                   "exit code the probe does not end with: " + Quoted(line);
        }
    }
    if (run.traceRead && run.trace.empty() && run.exitCode >= kFirstSystemStatus) {
        return "the launcher ended with the system's status " + std::to_string(run.exitCode) +
               " before its first line ran: it traced nothing";
    }
    return "";
}

std::string ChosenTarget(const std::vector<std::string>& trace) {
    const std::string lead = "launcher: " + std::string(kTraceChosen) + ": ";
    for (const std::string& line : trace) {
        if (line.rfind(lead, 0) == 0) {
            std::string path = line.substr(lead.size());
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
                path.pop_back();
            }
            return path;
        }
    }
    return "";
}
