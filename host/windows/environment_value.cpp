// EnvironmentValue: the process's environment block, obtained in its wide form and
// released inside each lookup, converted by ansi_text.h (no look-alike of a value's
// characters), and the lookup rule of rules/environment_value.h over it.

#include <cwchar>

#include "host/windows/ansi_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/environment_value.h"

namespace {

// Frees the environment block on every path out of the lookup.
class EnvironmentBlockOwner {
public:
    EnvironmentBlockOwner() : block_(GetEnvironmentStringsW()) {}
    ~EnvironmentBlockOwner() {
        if (block_ != nullptr) {
            FreeEnvironmentStringsW(block_);
        }
    }
    EnvironmentBlockOwner(const EnvironmentBlockOwner&) = delete;
    EnvironmentBlockOwner& operator=(const EnvironmentBlockOwner&) = delete;

    const wchar_t* get() const { return block_; }

private:
    LPWCH block_;
};

// The block's length in UTF-16 units, up to and including the zero of its closing empty
// entry.
std::size_t WideBlockLength(const wchar_t* block) {
    std::size_t length = 0;
    while (block[length] != L'\0') {
        length += std::wcslen(block + length) + 1;
    }
    return length + 1;
}

}  // namespace

std::string WindowsEnvironmentValue(void*, const std::string& name) {
    const EnvironmentBlockOwner block;
    // No block at all: the variable counts as absent.
    if (block.get() == nullptr) {
        return std::string();
    }
    // The zeros between the entries convert to zeros, in every code page.
    const AnsiText bytes =
        AnsiTextOf(std::wstring_view(block.get(), WideBlockLength(block.get())));
    return EnvironmentValueOf(bytes.bytes, name, WindowsTextEncoding());
}
