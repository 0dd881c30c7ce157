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

// Whether the system's ANSI code page is one of two-byte characters (932, 936, 949, 950).
bool AnsiCodePageIsTwoByte();
