/*
 * Asks the running system afresh on each call and keeps nothing between calls. The functions that
 * explain a lack return an empty string when the condition holds, otherwise a reason a test can
 * print. RunsUnderWine picks the branch in three of them, and WhyNoUtf8CodePage hands the result
 * of WindowsBuildNumber on to be judged.
 */
#include "tests/windows/system_facts.h"

#include "host/windows/function_by_name.h"
#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
#include "tests/support/utf8_code_page.h"

#include <cstdlib>

bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string WhyNoVisibleDesktop() {
    if (RunsUnderWine()) {
        // Without a buffer the call returns the size needed, terminator included, so 0 means unset
        // and a DISPLAY set to nothing still counts.
        return GetEnvironmentVariableA("DISPLAY", nullptr, 0) != 0
                   ? ""
                   : "no X display for Wine to show the message boxes on (run inside "
                     "scripts/with-wine-display.sh)";
    }
    USEROBJECTFLAGS flags{};
    // This handle is the process's own and must not be closed. The station a service runs in lacks
    // WSF_VISIBLE.
    const HWINSTA station = GetProcessWindowStation();
    if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags,
                                                         sizeof(flags), nullptr) ||
        (flags.dwFlags & WSF_VISIBLE) == 0) {
        return "no interactive desktop to show the message boxes on (a service or a "
               "session without a desktop)";
    }
    return "";
}

std::string WhyTheShellWouldAskForAdministrator() {
    if (RunsUnderWine()) {
        return "";
    }
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        return "this process's token cannot be read";
    }
    const OwnedHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // A failed query counts as not elevated, so the caller gets a reason instead of a prompt.
    if (GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size) &&
        elevation.TokenIsElevated != 0) {
        return "";
    }
    return "a start as administrator would bring up the Windows prompt, which no test run "
           "can answer: run from an elevated prompt to test it";
}

std::string WhyNot32BitX86Windows() {
    SYSTEM_INFO native{};
    // GetSystemInfo would report x86 to a 32-bit process on 64-bit x86 Windows; the native call
    // reports the real processor.
    GetNativeSystemInfo(&native);
    return native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL
               ? ""
               : "needs a 32-bit x86 Windows; this one is not (under Wine: "
                 "tests/e2e/on-32-bit-windows.sh)";
}

unsigned long WindowsBuildNumber() {
    char forced[16] = {};
    if (GetEnvironmentVariableA("LAUNCHER_TESTS_WINDOWS_BUILD", forced, sizeof(forced)) > 0 &&
        forced[0] != '\0') {
        // "17763" gives 17763; text that does not begin with a number gives 0.
        return std::strtoul(forced, nullptr, 10);
    }
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion =
        FunctionByName<RtlGetVersionFunction>(GetModuleHandleA("ntdll.dll"), "RtlGetVersion");
    OSVERSIONINFOW version{};
    // RtlGetVersion needs the size filled in beforehand and returns 0 on success; without the
    // function or on failure the build number is 0.
    version.dwOSVersionInfoSize = sizeof(version);
    return getVersion != nullptr && getVersion(&version) == 0 ? version.dwBuildNumber : 0;
}

std::string WhyNoUtf8CodePage() {
    // Wine honours the setting whichever Windows version its prefix names (7 by default).
    if (RunsUnderWine() && GetEnvironmentVariableA("LAUNCHER_TESTS_WINDOWS_BUILD", nullptr, 0) == 0) {
        return "";
    }
    return WhyBuildIgnoresUtf8CodePage(WindowsBuildNumber());
}
