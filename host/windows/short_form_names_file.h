#pragma once
// Whether a short form names the file that was tested: the short form of a path is used
// only where it leads back to that very file (under Wine several long names in one folder
// share a short one, and the short one opens whichever comes first).

#include <string>

// True when `shortPath` and `path` (each a plain or extended-length path, in any mix of
// long and short components, in any letter case, on a drive or a network share) open
// one and the same file: the same volume serial number and the same file index, or, on a
// file system that gives no file index, the same long form. False when either cannot be
// opened to ask.
bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path);
