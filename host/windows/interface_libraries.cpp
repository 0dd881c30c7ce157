#include "host/windows/interface_libraries.h"

#include <initializer_list>

#include "host/windows/dll_search.h"

void LoadInterfaceLibrariesAhead() {
    for (const char* name : {"version.dll", "uxtheme.dll", "msimg32.dll", "dwmapi.dll"}) {
        LoadSystemLibrary(name);
    }
}
