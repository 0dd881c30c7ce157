#pragma once
// The host operations over the Windows API. No Windows header here: the launcher's
// entry point and the tests use these without seeing <windows.h>.

#include <string>

#include "host/host_operations.h"

// Builds the parameter table from the module file name and the process command line.
// Runs once during start-up, before the launch sequence.
void InitParameters();

// How the ANSI text that Windows hands this process is made of characters.
TextEncoding WindowsTextEncoding();
// How text in `codePage` is made of characters, as Windows describes the code page; a
// code page it does not know counts as a single-byte one.
TextEncoding TextEncodingOfCodePage(unsigned codePage);

// The record whose operations call Windows; its context is unused.
HostOperations WindowsHostOperations();

// The operations one by one, as the record holds them.
int WindowsParameterCount();
std::string WindowsParameter(int index);
std::string WindowsCurrentDirectory();
FileTest WindowsRegularFileExists(const std::string& path);
bool WindowsImageRunnable(const std::string& path);
std::string WindowsEnvironmentValue(const std::string& name);
RunReport WindowsRunAndWait(const std::string& path, const std::string& arguments);
// Placed straight into the record: `context` is unused.
void WindowsTrace(void* context, const std::string& line);

// The system's text for a Windows error code, on one line; empty when it has none.
std::string SystemErrorText(unsigned long code);

// A modal message box with no owner window. USER32 is bound on the first call, so a
// run that shows no box never loads it. Returns when the box has been closed; shows
// nothing when USER32 cannot be bound.
void ShowWindowsMessageBox(const char* text, const char* caption, unsigned style);
