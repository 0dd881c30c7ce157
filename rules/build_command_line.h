#pragma once
// The command line that a started program receives: its path in double quotes, two
// blanks, then the arguments. A path that already holds a double quote anywhere goes in
// unchanged, with no quote added or removed. Nothing is escaped and nothing is cut: the
// path is quoted whole, so the program that starts is the file the path names.
// Pure function over bytes: no platform call.

#include <cstddef>
#include <string>
#include <string_view>

std::string BuildCommandLine(std::string_view path, std::string_view arguments);

// The ANSI calls that start a program hand Windows a copy of its command line whose
// length is counted in 16 bits: a longer line would reach the program cut (in UTF-8 a
// line of some 21,800 characters outside Latin). Such a line goes over by the wide call,
// converted exactly, whole up to the 32,767 UTF-16 units that Windows holds.
inline constexpr std::size_t kLongestAnsiCallLine = 65535;

constexpr bool CarriedByAnsiCall(std::size_t lineBytes) {
    return lineBytes <= kLongestAnsiCallLine;
}

// Windows holds a command line of at most 32,767 UTF-16 units, its terminating zero
// included. A longer one is never handed over: Windows refuses it, and where it does not
// (Wine's wide call) the program could not rely on it.
inline constexpr std::size_t kLongestWindowsLine = 32766;

constexpr bool HeldByWindows(std::size_t lineUnits) {
    return lineUnits <= kLongestWindowsLine;
}
