#include "host/windows/startup_record.h"

StartupRecord OwnStartupRecord() {
    STARTUPINFOA own{};
    own.cb = sizeof(own);
    GetStartupInfoA(&own);
    // The title stays valid: it points into the process's own record, which lives as
    // long as the process.
    return StartupRecord{own.dwFlags, own.wShowWindow, own.lpTitle,
                         reinterpret_cast<std::uintptr_t>(own.hStdInput),
                         reinterpret_cast<std::uintptr_t>(own.hStdOutput)};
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
    STARTUPINFOW own{};
    own.cb = sizeof(own);
    GetStartupInfoW(&own);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = passed.dwFlags;
    startup.wShowWindow = passed.wShowWindow;
    startup.lpTitle = passed.lpTitle != nullptr ? own.lpTitle : nullptr;
    startup.hStdInput = passed.hStdInput;
    startup.hStdOutput = passed.hStdOutput;
    return startup;
}
