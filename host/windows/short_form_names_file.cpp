#include "host/windows/short_form_names_file.h"

#include <optional>

#include "host/windows/owned_handle.h"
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

}  // namespace

bool ShortFormNamesFile(const std::wstring& shortPath, const std::wstring& path) {
    const std::optional<FileIdentity> named = IdentityOf(shortPath);
    const std::optional<FileIdentity> tested = IdentityOf(path);
    return named && tested && *named == *tested;
}
