#include "host/windows/startup_record.h"

#include "rules/startup_record.h"

STARTUPINFOA TargetStartupInfo() {
    STARTUPINFOA own{};
    own.cb = sizeof(own);
    GetStartupInfoA(&own);
    const StartupRecord passed = TargetStartupRecord(
        StartupRecord{own.dwFlags, own.wShowWindow, own.lpTitle,
                      reinterpret_cast<std::uintptr_t>(own.hStdInput),
                      reinterpret_cast<std::uintptr_t>(own.hStdOutput)});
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
