#include "host/windows/short_form_names_file.h"

#include <optional>

#include "host/windows/owned_handle.h"
#include "host/windows/whole_text.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"

namespace {

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Opened for no access but its attributes, sharing everything, so that a program running
// or a file opened elsewhere is asked about too; a folder as well as a file.
std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
    const std::wstring extended = ExtendedLengthPath(path);
    if (extended.empty()) {
        return std::nullopt;
    }
    HANDLE opened = CreateFileW(extended.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const OwnedHandle file(opened);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information)) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                        information.nFileIndexLow};
}

// Every component long, behind the extended-length prefix; empty when Windows gives none.
std::wstring LongFormOf(const std::wstring& path) {
    const std::wstring extended = ExtendedLengthPath(path);
    std::wstring named;
    if (extended.empty() ||
        !ReadWholeText(
            [&extended](wchar_t* buffer, DWORD size) {
                return GetLongPathNameW(extended.c_str(), buffer, size);
            },
            named)) {
        return std::wstring();
    }
    return named;
}

}  // namespace

bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path) {
    const std::optional<FileIdentity> named = IdentityOf(shortPath);
    const std::optional<FileIdentity> tested = IdentityOf(path);
    if (!named || !tested) {
        return false;
    }
    // A file system that numbers no file (some network servers give every file index 0)
    // tells nothing by it: there the long forms of both are compared, as file names are,
    // without regard to case.
    if ((named->indexHigh | named->indexLow) != 0 && (tested->indexHigh | tested->indexLow) != 0) {
        return *named == *tested;
    }
    const std::wstring namedLong = LongFormOf(shortPath);
    const std::wstring testedLong = LongFormOf(path);
    return !namedLong.empty() && namedLong.size() == testedLong.size() &&
           CompareStringOrdinal(namedLong.data(), static_cast<int>(namedLong.size()),
                                testedLong.data(), static_cast<int>(testedLong.size()),
                                TRUE) == CSTR_EQUAL;
}
