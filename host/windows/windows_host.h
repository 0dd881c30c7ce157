#pragma once
// The host operations over the Windows API, and what the program's start needs of the
// Windows layer. No Windows header here: the program's entry point and the tests use
// these without seeing <windows.h>.

#include <string>

#include "host/host_operations.h"

// ---- the program's start and end ------------------------------------------------------

// Restricts the process's DLL search to System32 for every later load that names no
// search path of its own (the loads that USER32 and the common controls make included).
// Where Windows cannot be told so (a Windows 7 without the update that brought
// SetDefaultDllDirectories), it at least takes the current directory out of the search.
// Called first thing at start, before the program itself loads any DLL (dll_search.h).
void RestrictDllSearch();

// Builds the parameter table from the module file name and the process command line.
// Runs once during start-up, before the launch sequence.
void InitParameters();

// The record whose operations call Windows; its context is unused.
HostOperations WindowsHostOperations();

// Ends the process at once with `exitCode`; nothing after the call runs.
[[noreturn]] void EndProcess(unsigned exitCode);

// ---- the operations, as the record holds them (`context` is unused) -------------------

int WindowsParameterCount(void* context);
std::string WindowsParameter(void* context, int index);
std::string WindowsCurrentDirectory(void* context);
unsigned WindowsCurrentDirectoryLacking(void* context);
FileTest WindowsRegularFileExists(void* context, const std::string& path);
bool WindowsImageRunnable(void* context, const std::string& path);
std::string WindowsEnvironmentValue(void* context, const std::string& name);
RunReport WindowsRunAndWait(void* context, const std::string& path, const std::string& arguments);
// SHELL32 and OLE32 are bound on the first call, so a run that takes the ordinary start
// alone never loads them.
RunReport WindowsRunElevatedAndWait(void* context, const std::string& path,
                                    const std::string& arguments, const std::string& directory);
// USER32 is bound on the first box, so a run that shows no box never loads it. Shows
// nothing when USER32 cannot be bound.
void WindowsShowMessageBox(void* context, const std::string& text, const std::string& caption,
                           unsigned style);
// One debug string for each line.
void WindowsTrace(void* context, const std::string& line);

// ---- what the operations share ----------------------------------------------------------

// How the ANSI text that Windows hands this process is made of characters.
TextEncoding WindowsTextEncoding();
// How text in `codePage` is made of characters, as Windows describes the code page; a
// code page it does not know counts as a single-byte one.
TextEncoding TextEncodingOfCodePage(unsigned codePage);

// The system's text for a Windows error code, on one line; empty when it has none.
std::string SystemErrorText(unsigned long code);

// The message box from text in fixed storage: the fatal failure report runs after
// memory ran out and has no std::string to give. WindowsShowMessageBox is this.
void ShowMessageBoxFromStorage(const char* text, const char* caption, unsigned style);
