#pragma once
// What the tests ask of the system they run on, where Wine and Windows differ in what a
// test can observe. Each answer comes from the system itself, never from a guess.

#include <string>

// Whether this is Wine: its NTDLL exports wine_get_version, which no Windows has.
bool RunsUnderWine();

// Empty when this process can show windows a test reads back (a desktop that is drawn:
// Wine's, inside an X display, or the interactive one of a Windows session); else why not.
std::string WhyNoVisibleDesktop();

// Empty when a start as administrator through the shell ("runas") goes ahead without the
// Windows prompt, which a test run cannot answer: under Wine, which starts it without
// asking, or where this process already runs elevated. Else why it would ask.
std::string WhyTheShellWouldAskForAdministrator();

// Empty on a 32-bit x86 Windows, which runs no 64-bit program; else why this is not one.
std::string WhyNot32BitX86Windows();

// Windows' build number as the kernel reports it (RtlGetVersion, which compatibility
// settings do not change), or the one LAUNCHER_TESTS_WINDOWS_BUILD names: that lets a
// run on a newer Windows show what an older one skips.
unsigned long WindowsBuildNumber();

// Empty where Windows honours the UTF-8 code page setting of a program's manifest, as
// the launcher's and some test programs' own, and always under Wine, which honours it
// whichever Windows version it names, unless LAUNCHER_TESTS_WINDOWS_BUILD is set; else
// why not (utf8_code_page.h).
std::string WhyNoUtf8CodePage();
