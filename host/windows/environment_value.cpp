// EnvironmentValue: the process's environment block, obtained and released inside each
// lookup, and the lookup rule of rules/environment_value.h over it.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/environment_value.h"

namespace {

// Frees the environment block on every path out of the lookup.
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

std::string WindowsEnvironmentValue(void*, const std::string& name) {
    const EnvironmentBlockOwner block;
    // No block at all: the variable counts as absent.
    if (block.get() == nullptr) {
        return std::string();
    }
    const std::string_view bytes(block.get(), EnvironmentBlockLength(block.get()));
    return EnvironmentValueOf(bytes, name, WindowsTextEncoding());
}
