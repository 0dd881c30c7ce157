#include "tools/launcher-trace/windows/program_files.h"

#include <vector>

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "tools/launcher-trace/windows/windows_calls.h"

namespace {

using GetFileVersionInfoSizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using GetFileVersionInfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

DWORD Attributes(const std::u16string& path) {
    return GetFileAttributesW(WideOf(path));
}


}  // namespace

std::u16string FullPathOf(const std::u16string& path) {
    const DWORD size = GetFullPathNameW(WideOf(path), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(WideOf(path), size, full.data(), nullptr);
    if (size == 0 || length == 0 || length >= size) {
        return path;
    }
    return TextOf(full.c_str(), length);
}

std::u16string ThisProgramFolder() {
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length > 0 && length < size) {
            path.resize(path.find_last_of(L'\\', length) + 1);
            return TextOf(path.c_str(), path.size());
        }
        if (length == 0 || size >= 32768) {
            return u"";
        }
    }
}

bool IsFile(const std::u16string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::u16string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLauncherProgram(const std::u16string& path) {
    // version.dll is no KnownDLL: by its bare name Windows would look beside the program
    // first, where anyone who can write the product folder could plant one.
    const HMODULE library = LoadSystemLibrary("version.dll");
    if (library == nullptr) {
        return false;
    }
    const auto infoSize = FunctionByName<GetFileVersionInfoSizeFunction>(library, "GetFileVersionInfoSizeW");
    const auto info = FunctionByName<GetFileVersionInfoFunction>(library, "GetFileVersionInfoW");
    const auto query = FunctionByName<VerQueryValueFunction>(library, "VerQueryValueW");
    bool launcher = false;
    DWORD ignored = 0;
    const DWORD size = infoSize != nullptr ? infoSize(WideOf(path), &ignored) : 0;
    std::vector<unsigned char> resource(size);
    void* name = nullptr;
    UINT length = 0;
    if (size > 0 && info != nullptr && query != nullptr &&
        info(WideOf(path), 0, size, resource.data()) &&
        query(resource.data(), L"\\StringFileInfo\\040904B0\\OriginalFilename", &name, &length) &&
        length > 0) {
        const auto original = static_cast<const wchar_t*>(name);
        launcher = lstrcmpiW(original, L"launcher.exe") == 0 || lstrcmpiW(original, L"launcher64.exe") == 0;
    }
    FreeLibrary(library);
    return launcher;
}
