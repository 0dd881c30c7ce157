#pragma once
// The tool's standard output: UTF-16 through WriteConsoleW to a console, UTF-8 bytes to
// a file or a pipe, each line ended with CR LF. Lines from several threads never mix.

#include <string>

// Takes the standard handles for the tool's own output and leaves none for the programs
// it starts: Wine hands a started program its starter's standard handles even where it
// inherits none, and the launcher and its target would hold the tool's output file open
// (so trace.txt stayed locked while the product runs). Call before the first start.
void KeepStandardHandlesToThisProcess();

// Writes `line` (UTF-8, without a line end) and its line end.
void PrintLine(const std::string& line);

// Writes `line` and its line end to the standard error output, the same way.
void PrintErrorLine(const std::string& line);

// Writes `line` and ends the process with `exitCode` before any other line is written.
[[noreturn]] void PrintLastLine(const std::string& line, unsigned int exitCode);
