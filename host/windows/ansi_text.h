#pragma once
// Text that Windows gives in UTF-16, in the process's ANSI code page. The launcher reads
// every text from Windows in its wide form and converts it here, rather than letting the
// ANSI calls do it: their copy of a command line counts its length in 16 bits (a UTF-8
// line past 65,535 bytes comes back cut), and outside UTF-8 they put a look-alike
// ("best fit") in place of a character the code page lacks.

#include <string>
#include <string_view>

struct AnsiText {
    std::string bytes;
    // Every character has its own form in the code page. False when one had none and
    // became the code page's default character "?", which no file name can hold, or
    // U+FFFD in UTF-8: an unpaired surrogate (a name NTFS allows) is no character, and
    // the text with U+FFFD in its place names another file.
    bool exact = true;
};

// `wide` in the process's ANSI code page, however long. In UTF-8 every character converts
// exactly, and an unpaired surrogate becomes U+FFFD, as in Windows' own copies. In any
// other code page a character it lacks becomes "?", never a look-alike.
AnsiText AnsiTextOf(std::wstring_view wide);
