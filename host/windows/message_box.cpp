// The message box, with USER32 bound only when a box must be shown: a run that starts
// its target never loads USER32, which keeps the launcher's start as cheap as the
// target's own. USER32 and the DLLs a box loads come from System32 (dll_search.h).

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);

// DLLs that USER32 and the common controls load for a box and that are not KnownDLLs
// (those Windows takes from System32 whatever the search). Loaded from System32 before
// USER32, so that every later load of these names finds them loaded: the search
// restricted at start does not reach every such load (under Wine, its uxtheme loads
// msimg32 by the search the process started with; a Windows 7 without the update has
// no restriction to set).
constexpr const char* kBoxLibraries[] = {"version.dll", "uxtheme.dll", "msimg32.dll",
                                         "dwmapi.dll"};

MessageBoxFunction BindMessageBox() {
    for (const char* name : kBoxLibraries) {
        LoadSystemLibrary(name);
    }
    return FunctionByName<MessageBoxFunction>(LoadSystemLibrary("user32.dll"), "MessageBoxA");
}

}  // namespace

void ShowMessageBoxFromStorage(const char* text, const char* caption, unsigned style) {
    static const MessageBoxFunction messageBox = BindMessageBox();
    if (messageBox != nullptr) {
        messageBox(nullptr, text, caption, style);
    }
}

void WindowsShowMessageBox(void*, const std::string& text, const std::string& caption,
                           unsigned style) {
    ShowMessageBoxFromStorage(text.c_str(), caption.c_str(), style);
}
