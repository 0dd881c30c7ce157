// planted_library.dll: stands in for a DLL that someone planted under a system DLL's name
// (version.dll, uxtheme.dll, ...) beside a program or in its current directory. When it
// is loaded it leaves an empty file beside itself, its own path followed by ".loaded",
// and ends the process at once with kPlantedLibraryExitCode: it exports nothing, and a
// program that went on with it in place of the system DLL would fail in its own ways.

#include "host/windows/windows_api.h"

namespace {

constexpr UINT kPlantedLibraryExitCode = 86;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    char path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        lstrcpyA(path + length, ".loaded");
        HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (mark != INVALID_HANDLE_VALUE) {
            CloseHandle(mark);
        }
    }
    TerminateProcess(GetCurrentProcess(), kPlantedLibraryExitCode);
    return FALSE;
}
