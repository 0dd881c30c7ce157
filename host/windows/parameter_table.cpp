// InitParameters, ParameterCount and Parameter: the table (rules/parameter_table.h) is
// built once from the module file name and the process command line, and only read
// afterwards.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/parameter_table.h"

namespace {

// Lives until the process ends; built by InitParameters before anything reads it.
ParameterTable& Table() {
    static ParameterTable table;
    return table;
}

// The whole module file name: a name that fills the buffer may have been cut (in UTF-8
// a path of MAX_PATH characters takes up to three times as many bytes), so the buffer
// grows until the name fits. Windows paths stop at 32,767 UTF-16 units, three bytes
// each at most; past that the name stays as Windows cut it.
std::string ModuleFileName() {
    constexpr DWORD kLongestName = 32767 * 3 + 1;
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length < size || size >= kLongestName) {
            buffer.resize(length < size ? length : size - 1);
            return buffer;
        }
        buffer.assign(size * 2 < kLongestName ? size * 2 : kLongestName, '\0');
    }
}

}  // namespace

void InitParameters() {
    const char* commandLine = GetCommandLineA();
    Table() = MakeParameterTable(ModuleFileName(), commandLine != nullptr ? commandLine : "",
                                 WindowsTextEncoding());
}

int WindowsParameterCount(void*) {
    return ParameterCountOf(Table());
}

std::string WindowsParameter(void*, int index) {
    return ParameterOf(Table(), index);
}
