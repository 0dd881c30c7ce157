// The message box, with USER32 bound only when a box must be shown: a run that starts
// its target never loads USER32, which keeps the launcher's start as cheap as the
// target's own. USER32 and the DLLs a box loads come from System32 (dll_search.h).

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/interface_libraries.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);

MessageBoxFunction BindMessageBox() {
    LoadInterfaceLibrariesAhead();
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
