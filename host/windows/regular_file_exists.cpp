// RegularFileExists: asks Windows afresh for the path's attributes and keeps nothing. A
// path within the ANSI limit is asked exactly as it is; a longer one in its
// extended-length form, which the wide call takes at any length. The text of an error
// that means only that nothing is there is not looked up: nothing reads it.

#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/missing_file_error.h"

FileTest WindowsRegularFileExists(void*, const std::string& path) {
    const std::optional<std::wstring> wide = WideFormBeyondAnsiLimit(path);
    const DWORD attributes =
        wide ? GetFileAttributesW(wide->c_str()) : GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return FileTest{false, error, MeansNothingThere(error) ? "" : SystemErrorText(error)};
    }
    return FileTest{(attributes & FILE_ATTRIBUTE_DIRECTORY) == 0, 0, ""};
}
