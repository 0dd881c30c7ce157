// InitParameters, ParameterCount and Parameter: the table is built once from the module
// file name and the process command line, and only read afterwards.

#include "host/parameter_table.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

// Lives until the process ends; built by InitParameters before anything reads it.
ParameterTable& Table() {
    static ParameterTable table;
    return table;
}

std::string ModuleFileName() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path longer than the buffer comes back cut to its first MAX_PATH - 1 bytes.
    return std::string(buffer, length < MAX_PATH ? length : MAX_PATH - 1);
}

}  // namespace

void InitParameters() {
    const char* commandLine = GetCommandLineA();
    Table() = MakeParameterTable(ModuleFileName(), commandLine != nullptr ? commandLine : "");
}

int WindowsParameterCount() {
    return ParameterCountOf(Table());
}

std::string WindowsParameter(int index) {
    return ParameterOf(Table(), index);
}
