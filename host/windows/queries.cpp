// CurrentDirectory, RegularFileExists and EnvironmentValue: each asks Windows afresh,
// applies its byte rule, and keeps nothing. The text of an error that means only that
// nothing is there is not looked up: nothing reads it.

#include "host/find_environment_value.h"
#include "host/missing_file_error.h"
#include "host/short_text.h"
#include "host/windows/wide_path.h"
#include "host/windows/whole_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

// Stands for the current directory when Windows cannot tell it: every path built on
// it stays in the process's current directory, never the root of the drive.
constexpr const char* kCurrentDirectoryFallback = ".";

// Frees the environment block on every path out of EnvironmentValue.
class EnvironmentBlockOwner {
public:
    EnvironmentBlockOwner() : block_(GetEnvironmentStringsA()) {}
    ~EnvironmentBlockOwner() {
        if (block_ != nullptr) {
            FreeEnvironmentStringsA(block_);
        }
    }
    EnvironmentBlockOwner(const EnvironmentBlockOwner&) = delete;
    EnvironmentBlockOwner& operator=(const EnvironmentBlockOwner&) = delete;

    const char* get() const { return block_; }

private:
    LPCH block_;
};

}  // namespace

// Returns the whole directory, so no path is ever built on a cut directory.
std::string WindowsCurrentDirectory() {
    std::string directory;
    if (ReadWholeText([](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); },
                      directory)) {
        return directory;
    }
    return kCurrentDirectoryFallback;
}

// A path within the ANSI limit is asked exactly as it is; a longer one in its
// extended-length form, which the wide call takes at any length.
FileTest WindowsRegularFileExists(const std::string& path) {
    const std::optional<std::wstring> wide = WideFormBeyondAnsiLimit(path);
    const DWORD attributes =
        wide ? GetFileAttributesW(wide->c_str()) : GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return FileTest{false, error, MeansNothingThere(error) ? "" : SystemErrorText(error)};
    }
    return FileTest{(attributes & FILE_ATTRIBUTE_DIRECTORY) == 0, 0, ""};
}

std::string WindowsEnvironmentValue(const std::string& name) {
    const EnvironmentBlockOwner block;
    if (block.get() == nullptr) {
        return std::string();
    }
    const std::string_view bytes(block.get(), EnvironmentBlockLength(block.get()));
    const TextEncoding encoding = WindowsTextEncoding();
    return FindEnvironmentValue(bytes, CutToShortText(name, encoding), encoding);
}
