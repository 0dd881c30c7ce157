#pragma once
// Which form of a path the Windows calls are handed. Every Windows takes a path of up to
// kLongestAnsiPath characters through its ANSI calls (MAX_PATH less the terminating zero);
// such a path is always handed over as it is, byte for byte. A longer one is asked about
// through the wide calls, and a program at such a path is started by its whole path where
// this Windows takes that, else by the short (8.3) form of the same file, which is
// shorter wherever the volume keeps short names. Lengths count what Windows counts:
// UTF-16 units of the path converted from the process's code page. Pure rules: no
// platform call; each start (the plain one, an elevated one) follows the same steps.

#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kLongestAnsiPath = 259;

enum class PathForm {
    AsGiven,  // the path's own bytes, through the ANSI call
    Whole,    // the whole path in UTF-16, through the wide call
    Short,    // the short form of the same file, through the wide call
};

// Whether a path of `length` UTF-16 units is within what every Windows takes through its
// ANSI calls.
bool WithinAnsiLimit(std::size_t length);

// The form a start tries first for a path of `length` UTF-16 units.
PathForm FirstStartForm(std::size_t length);

// Whether `error` is one with which Windows refuses a path for its length (below).
bool RefusedForLength(std::uint32_t error);

// The start as administrator: whether another form may start where one was refused with
// `error`. The shell's answer for a path past what it takes is known on no Windows for
// sure (Wine 8's is error 3, Wine 10's error 5), so every refusal but the person's
// decline at the prompt (ERROR_CANCELLED, 1223) leads on: never a second prompt.
bool RefusedButNotDeclined(std::uint32_t error);

// Which refusals lead on to another form: RefusedForLength for the ordinary start,
// RefusedButNotDeclined for the start as administrator.
using LeadsOnRule = bool (*)(std::uint32_t error);

// The form a start tries after `refused` failed with the Windows error `error`, or none:
// after the whole path, the short form, but only when the error is one with which Windows
// refuses a path for its length (ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND, which the
// ANSI start gives for a program path too long for it, ERROR_INVALID_NAME, which the wide
// one gives under Wine, and ERROR_FILENAME_EXCED_RANGE); any other failure (access
// denied, no program, elevation required) is the file's own and is the answer. A name
// that is invalid indeed has no short form, so its error stands (the caller's part).
// Nothing after the path as given or the short form. `leadsOn` puts another rule in place
// of the errors of length (the start as administrator's).
std::optional<PathForm> NextStartForm(PathForm refused, std::uint32_t error,
                                      LeadsOnRule leadsOn = RefusedForLength);

// Whether a short form of `length` UTF-16 units can be started: one no shorter than the
// limit (a volume that keeps no short names gives the path itself) cannot.
bool ShortFormFits(std::size_t length);

// The longest folder, in UTF-16 units and without its closing backslash, in which a file
// of the name `nameLength` units long can be started by its whole path on every Windows.
std::size_t LongestFolderFor(std::size_t nameLength);
