#include "host/windows/short_form_names_file.h"

#include "host/windows/whole_text.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"

bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path) {
    std::wstring longPath;
    if (!ReadWholeText(
            [&shortPath](wchar_t* buffer, DWORD size) {
                return GetLongPathNameW(shortPath.c_str(), buffer, size);
            },
            longPath)) {
        return false;
    }
    // Both completed and prefixed alike, so that only the names themselves are compared.
    const std::wstring named = ExtendedLengthPath(longPath);
    const std::wstring tested = ExtendedLengthPath(path);
    return !named.empty() &&
           CompareStringOrdinal(named.data(), static_cast<int>(named.size()), tested.data(),
                                static_cast<int>(tested.size()), TRUE) == CSTR_EQUAL;
}
