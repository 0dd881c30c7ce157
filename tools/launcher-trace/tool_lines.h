#pragma once
// The lines launcher-trace prints: each begins with the milliseconds since the launcher
// was started, then either a trace line of the launcher as it sent it or a line of the
// tool's own, which begins with "launcher-trace: ". Every line is valid UTF-8 and holds
// no control character, so it stays one line in any console, file or mail. Pure
// functions: no platform call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/text_encoding.h"

// `milliseconds` right-aligned in six places, " ms  ", then `text`.
std::string TimedLine(std::uint64_t milliseconds, std::string_view text);

// The debug output buffer's size: the sender's process id (4 bytes), then the string
// and its terminating zero. A longer string reaches the buffer cut to what fits.
inline constexpr std::size_t kDebugOutputBufferSize = 4096;
inline constexpr std::size_t kDebugOutputStringLimit = kDebugOutputBufferSize - 4 - 1;
inline constexpr std::string_view kCutMark =
    " [launcher-trace: cut here, the debug output buffer holds 4091 bytes of a line]";

// The code page the launcher writes its trace in: UTF-8 (read null), or another one,
// whose characters `encoding` delimits and `read` turns into UTF-8. `read` gives false
// for bytes that are no character of the code page, and for a character that is a
// control character; it is Windows' conversion, handed in by the tool's windows/ half.
using CharacterReader = bool (*)(std::string_view character, const void* context,
                                 std::string& utf8);
struct LauncherCodePage {
    TextEncoding encoding = kUtf8Text;
    CharacterReader read = nullptr;
    const void* context = nullptr;
};

// A debug string as the tool shows it: one line feed at its end left off (the launcher
// ends each line with one); each control byte (0x00..0x1F, 0x7F) as \xNN, each character
// of `codePage` in UTF-8, and each byte that is no part of a character of it as \xNN,
// with two upper-case hexadecimal digits. A string that fills the buffer without its
// line feed was cut: kCutMark follows it.
std::string DebugStringShown(std::string_view bytes, const LauncherCodePage& codePage);
// The same for UTF-8 text.
std::string DebugStringShown(std::string_view bytes);

// "launcher-trace: " and `what`.
std::string ToolLine(std::string_view what);

// "launcher-trace: the launcher ended with exit code <code> after <milliseconds> ms"; a
// code of 0x10000 or more, such as the system's codes for an exception, also as
// " (0x<eight upper-case hexadecimal digits>)" after the number.
std::string ClosingLine(std::uint32_t exitCode, std::uint64_t milliseconds);
