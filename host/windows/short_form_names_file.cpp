#include "host/windows/short_form_names_file.h"

#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"

bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path) {
    // The tested path completed as every file call completes it, without the prefix the
    // long form comes back without: \\?\UNC\server\share as \\server\share.
    std::wstring tested = ExtendedLengthPath(path);
    const bool network = tested.compare(0, 8, L"\\\\?\\UNC\\") == 0;
    tested.erase(network ? 2 : 0, network ? 6 : 4);
    // A long form of another length names another file; one of the same length fits.
    std::wstring named(tested.size() + 1, L'\0');
    const DWORD length =
        GetLongPathNameW(shortPath.c_str(), named.data(), static_cast<DWORD>(named.size()));
    return !tested.empty() && length == tested.size() &&
           CompareStringOrdinal(named.data(), static_cast<int>(length), tested.data(),
                                static_cast<int>(length), TRUE) == CSTR_EQUAL;
}
