#include "tools/launcher-trace/windows/launcher_code_page.h"

#include "host/windows/windows_host.h"
#include "tools/launcher-trace/manifest_code_page.h"
#include "tools/launcher-trace/utf16_text.h"
#include "tools/launcher-trace/windows/windows_calls.h"

namespace {

// The manifest that Windows applies to a program: resource type 24, id 1. Read from the
// image as data: nothing of the program runs, whichever machine it is built for.
std::string ManifestOf(const std::u16string& program) {
    const HMODULE image = LoadLibraryExW(WideOf(program), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr) {
        return "";
    }
    std::string manifest;
    const HRSRC resource = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL loaded = resource != nullptr ? LoadResource(image, resource) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes != nullptr) {
        manifest.assign(static_cast<const char*>(bytes), SizeofResource(image, resource));
    }
    FreeLibrary(image);
    return manifest;
}

// The system's ANSI code page, the one a program without the setting runs in (this
// process's own may be UTF-8 by its manifest).
unsigned SystemAnsiCodePage() {
    DWORD codePage = 0;
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<wchar_t*>(&codePage),
                       sizeof(codePage) / sizeof(wchar_t)) == 0 ||
        codePage == 0) {
        return GetACP();
    }
    return codePage;
}

bool IsControlCharacter(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// One character of the code page in UTF-8, as Windows converts it; false when Windows
// finds no character in the bytes, or a control character.
bool ReadCharacter(std::string_view character, const void* context, std::string& utf8) {
    const unsigned codePage = static_cast<const LauncherCodePageFound*>(context)->codePage;
    wchar_t wide[4] = {};
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, character.data(),
                                           static_cast<int>(character.size()), wide, 4);
    if (length <= 0) {
        return false;
    }
    const std::u16string text = TextOf(wide, static_cast<std::size_t>(length));
    for (const char16_t c : text) {
        if (IsControlCharacter(c)) {
            return false;
        }
    }
    utf8 = Utf8Of(text);
    return true;
}

}  // namespace

void FindLauncherCodePage(const std::u16string& program, LauncherCodePageFound& found) {
    const bool utf8 = ManifestAsksForUtf8(ManifestOf(program)) && GetACP() == CP_UTF8;
    found.codePage = utf8 ? CP_UTF8 : SystemAnsiCodePage();
    found.reading = LauncherCodePage{};
    if (found.codePage != CP_UTF8) {
        found.reading = LauncherCodePage{TextEncodingOfCodePage(found.codePage), ReadCharacter, &found};
    }
}
