/*
 * Answers by a plain text scan, with no XML parser. Comments are cut out first, then each
 * occurrence of the setting's name is tested for being an element's start tag. The first one that
 * passes settles the result: its text is trimmed of blanks and compared without regard to ASCII
 * case.
 */
#include "tools/launcher-trace/manifest_code_page.h"

#include <string>

namespace {

// `manifest` with every comment left out.
std::string WithoutComments(std::string_view manifest) {
    std::string text;
    for (std::size_t at = 0; at < manifest.size();) {
        const std::size_t comment = manifest.find("<!--", at);
        text.append(manifest.substr(at, comment - at));
        if (comment == std::string_view::npos) {
            break;
        }
        // The search starts past the four opening characters, so their dashes cannot serve as the
        // closing ones; an unclosed comment drops the rest of the manifest.
        const std::size_t end = manifest.find("-->", comment + 4);
        at = end == std::string_view::npos ? manifest.size() : end + 3;
    }
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// `lower` must already be in lower case, since just `text` is folded, and there just A to Z:
// "UTF-8" matches "utf-8".
bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ManifestAsksForUtf8(std::string_view manifest) {
    const std::string text = WithoutComments(manifest);
    const std::string_view name = "activeCodePage";
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        // The element's start tag: "<" and perhaps a namespace prefix before the name,
        // a blank or ">" after it.
        const std::size_t open = text.rfind('<', at);
        const std::size_t after = at + name.size();
        // A blank, slash or closing bracket between the opening bracket and the name means the
        // name stands in an attribute, in text or in an end tag. The npos test comes first because
        // open + 1 would wrap to 0.
        if (open == std::string::npos || text.find_first_of("> \t\r\n/", open + 1) < at ||
            after >= text.size() || !(IsBlank(text[after]) || text[after] == '>') ||
            text[open + 1] == '/') {
            continue;
        }
        const std::size_t close = text.find('>', after);
        if (close == std::string::npos || text[close - 1] == '/') {
            continue;
        }
        std::size_t begin = close + 1;
        std::size_t end = text.find('<', begin);
        if (end == std::string::npos) {
            return false;
        }
        while (begin < end && IsBlank(text[begin])) {
            ++begin;
        }
        while (end > begin && IsBlank(text[end - 1])) {
            --end;
        }
        return SameLetters(std::string_view(text).substr(begin, end - begin), "utf-8");
    }
    return false;
}
