#pragma once
// Paths too long for the ANSI calls, in the forms the wide calls take. The launcher's
// texts are bytes of the process's ANSI code page (UTF-8 where the manifest's setting is
// honoured, the system's code page elsewhere, two-byte ones included); Windows converts
// them to UTF-16 for every call, and counts a path's length there.

#include <optional>
#include <string>

#include "host/windows/windows_api.h"

// `text` in UTF-16, converted exactly from the process's ANSI code page, as the ANSI calls
// convert it; none when a byte sequence in it is no character of that code page.
std::optional<std::wstring> WideOf(const std::string& text);

// `text` in UTF-16 as the ANSI calls convert any text they are handed: a byte sequence
// that is no character of the code page becomes U+FFFD, nothing fails.
std::wstring WideAsAnsiCallsConvert(const std::string& text);

// `text` back in the process's ANSI code page; none when a character has no exact form
// there (no look-alike, no "?").
std::optional<std::string> AnsiOf(const std::wstring& text);

// The form of `path` that the wide file calls take at any length: the full path
// (completed and normalised by GetFullPathNameW as every file call does it) behind the
// prefix \\?\, or \\?\UNC\ for a network path. A path that has that prefix, or \\.\,
// goes over unchanged. Empty when Windows cannot complete it.
std::wstring ExtendedLengthPath(const std::wstring& path);

// For a path longer than the ANSI calls take (rules/program_path_form.h): its extended-length
// form, ready for the wide file calls. None for a path within that limit, which is asked
// about as it is, and for one that cannot be converted exactly, which is left to the ANSI
// call too.
std::optional<std::wstring> WideFormBeyondAnsiLimit(const std::string& path);

// The short (8.3) form of the existing file or folder `path` (a plain or extended-length
// path), without the \\?\ prefix: the path itself, as long as it was, on a volume that keeps
// no short names. Empty when the file cannot be found.
std::wstring ShortPathOf(const std::wstring& path);
