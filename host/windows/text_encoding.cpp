// TextEncoding of the process (rules/text_encoding.h): the encoding of its ANSI text, from the code page Windows runs it in: UTF-8
// where the manifest's code page setting is honoured, the system's ANSI code page
// elsewhere (Windows before 10 version 1903), with its lead bytes when it is a
// double-byte one.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

TextEncoding TextEncodingOfCodePage(unsigned codePage) {
    if (codePage == CP_UTF8) {
        return kUtf8Text;
    }
    TextEncoding encoding = kSingleByteText;
    CPINFO info{};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize < 2) {
        return encoding;
    }
    // Pairs of bytes, ended by a pair of zeros.
    for (std::size_t range = 0; range < kMostLeadByteRanges && info.LeadByte[2 * range] != 0;
         ++range) {
        encoding.leadBytes[range] = LeadByteRange{info.LeadByte[2 * range],
                                                  info.LeadByte[2 * range + 1]};
    }
    return encoding;
}

// The code page is fixed for the process's life: asked once.
TextEncoding WindowsTextEncoding() {
    static const TextEncoding encoding = TextEncodingOfCodePage(GetACP());
    return encoding;
}
