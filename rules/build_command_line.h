#pragma once
// The command line that a started program receives: its path in double quotes, two
// blanks, then the arguments. A path that already holds a double quote anywhere goes in
// unchanged, with no quote added or removed. Nothing is escaped and nothing is cut: the
// path is quoted whole, so the program that starts is the file the path names.
// Pure function over bytes: no platform call.

#include <string>
#include <string_view>

std::string BuildCommandLine(std::string_view path, std::string_view arguments);
