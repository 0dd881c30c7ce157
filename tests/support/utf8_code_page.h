#pragma once
// Which Windows honours the UTF-8 code page setting of a program's manifest (the
// activeCodePage element): Windows 10 version 1903, build 18362, and every later build.
// Before it the setting is ignored, and a program runs in the system's ANSI code page:
// a test that needs the launcher, or itself, in UTF-8 cannot hold there. No Windows header.

#include <string>

constexpr unsigned long kFirstBuildWithUtf8CodePage = 18362;

// Empty when Windows of build number `build` honours the setting; else why a test that
// needs it is skipped there, naming the build and the setting.
inline std::string WhyBuildIgnoresUtf8CodePage(unsigned long build) {
    if (build >= kFirstBuildWithUtf8CodePage) {
        return "";
    }
    return "needs the UTF-8 code page, which Windows honours from Windows 10 version 1903 "
           "(build 18362) on; this Windows is build " +
           std::to_string(build) +
           ", which ignores a program manifest's activeCodePage setting and runs it in the "
           "system's ANSI code page";
}
