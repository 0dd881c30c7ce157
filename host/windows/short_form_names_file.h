#pragma once
// Whether a short form names the file that was tested: the short form of a path is used
// only where it leads back to that very path (under Wine several long names in one folder
// share a short one, and the short one opens whichever comes first).

#include <string>

// True when the long form Windows gives back for `shortPath` (a short form without the
// \\?\ prefix) is `path` (a plain or extended-length path), compared as file names are,
// without regard to case. False when Windows gives no long form for it.
bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path);
