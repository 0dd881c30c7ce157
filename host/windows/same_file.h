#pragma once
// Whether two names lead to one file: the short form of a path is used only where it opens
// the very file the whole path names (under Wine several long names in one folder can share
// a short one).

#include <string>

// True when `one` and `other` (wide paths, either in the extended-length form) open files
// with the same volume serial number and file index. False when either cannot be opened
// or its identity cannot be read: then nothing says they are the same.
bool NameTheSameFile(const std::wstring& one, const std::wstring& other);
