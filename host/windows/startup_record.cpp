#include "host/windows/startup_record.h"

#include <optional>
#include <string>

#include "host/windows/wide_path.h"

namespace {

constexpr DWORD kTitleFlags = STARTF_TITLEISLINKNAME | STARTF_TITLEISAPPID;

struct OwnRecord {
    STARTUPINFOW wide{};
    // The title in the code page, where it converts exactly.
    std::optional<std::string> title;
};

// Read once: the record is the process's own and does not change. Its title points into
// that record, which lives as long as the process.
const OwnRecord& Own() {
    static const OwnRecord own = [] {
        OwnRecord read;
        read.wide.cb = sizeof(read.wide);
        GetStartupInfoW(&read.wide);
        if (read.wide.lpTitle != nullptr) {
            read.title = AnsiOf(read.wide.lpTitle);
        }
        return read;
    }();
    return own;
}

}  // namespace

StartupRecord OwnStartupRecord() {
    const OwnRecord& own = Own();
    return StartupRecord{own.wide.dwFlags, own.wide.wShowWindow,
                         own.title ? own.title->c_str() : nullptr,
                         reinterpret_cast<std::uintptr_t>(own.wide.hStdInput),
                         reinterpret_cast<std::uintptr_t>(own.wide.hStdOutput)};
}

bool TargetTitleNeedsWideCall() {
    const OwnRecord& own = Own();
    return (TargetStartupRecord(OwnStartupRecord()).flags & kTitleFlags) != 0 &&
           own.wide.lpTitle != nullptr && !own.title;
}

STARTUPINFOA TargetStartupInfo() {
    const StartupRecord passed = TargetStartupRecord(OwnStartupRecord());
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = passed.flags;
    startup.wShowWindow = passed.showWindow;
    // CreateProcessA only reads it; the text belongs to the launcher's own record.
    startup.lpTitle = const_cast<char*>(passed.title);
    startup.hStdInput = reinterpret_cast<HANDLE>(passed.input);
    startup.hStdOutput = reinterpret_cast<HANDLE>(passed.output);
    return startup;
}

STARTUPINFOW TargetStartupInfoWide() {
    const STARTUPINFOA passed = TargetStartupInfo();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = passed.dwFlags;
    startup.wShowWindow = passed.wShowWindow;
    startup.lpTitle = (passed.dwFlags & kTitleFlags) != 0 ? Own().wide.lpTitle : nullptr;
    startup.hStdInput = passed.hStdInput;
    startup.hStdOutput = passed.hStdOutput;
    return startup;
}
