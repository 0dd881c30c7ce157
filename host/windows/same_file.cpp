#include "host/windows/same_file.h"

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"

namespace {

// The file's identity, opened for no access (its attributes alone), sharing everything, so
// a program that holds it open does not stand in the way. False when it cannot be read.
bool IdentityOf(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& identity) {
    HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return false;
    }
    const OwnedHandle file(opened);
    return GetFileInformationByHandle(file.get(), &identity) != 0;
}

}  // namespace

bool NameTheSameFile(const std::wstring& one, const std::wstring& other) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return IdentityOf(one, first) && IdentityOf(other, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}
