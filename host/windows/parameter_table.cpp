// InitParameters, ParameterCount and Parameter: the table (rules/parameter_table.h) is
// built once from the module file name and the process command line, read in their wide
// form whole and converted by ansi_text.h, and only read afterwards.

#include "host/windows/ansi_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/parameter_table.h"

namespace {

// Lives until the process ends; built by InitParameters before anything reads it.
ParameterTable& Table() {
    static ParameterTable table;
    return table;
}

// The whole module file name: a name that fills the buffer may have been cut, so the
// buffer grows until the name fits. Windows paths stop at 32,767 UTF-16 units; past that
// the name stays as Windows cut it.
std::wstring ModuleFileName() {
    constexpr DWORD kLongestName = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length < size || size >= kLongestName) {
            buffer.resize(length < size ? length : size - 1);
            return buffer;
        }
        buffer.assign(size * 2 < kLongestName ? size * 2 : kLongestName, L'\0');
    }
}

}  // namespace

void InitParameters() {
    const wchar_t* commandLine = GetCommandLineW();
    Table() = MakeParameterTable(AnsiTextOf(ModuleFileName()).bytes,
                                 AnsiTextOf(commandLine != nullptr ? commandLine : L"").bytes,
                                 WindowsTextEncoding());
}

int WindowsParameterCount(void*) {
    return ParameterCountOf(Table());
}

std::string WindowsParameter(void*, int index) {
    return ParameterOf(Table(), index);
}
