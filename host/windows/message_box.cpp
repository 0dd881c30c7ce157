// The message box, with USER32 bound only when a box must be shown: a run that starts
// its target never loads USER32, which keeps the launcher's start as cheap as the
// target's own.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);

MessageBoxFunction BindMessageBox() {
    HMODULE user32 = LoadLibraryA("user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<MessageBoxFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "MessageBoxA")));
}

}  // namespace

void ShowWindowsMessageBox(const char* text, const char* caption, unsigned style) {
    static const MessageBoxFunction messageBox = BindMessageBox();
    if (messageBox != nullptr) {
        messageBox(nullptr, text, caption, style);
    }
}
