#include "tools/launcher-trace/windows/shortcut_file.h"

#include <cstdio>
#include <memory>

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/interface_libraries.h"
#include "tools/launcher-trace/windows/windows_calls.h"
// After <windows.h>, which they need.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// OLE32's and SHELL32's calls, bound when a shortcut is read: a run of the launcher
// alone loads neither (nor what they load by bare name, which comes from System32
// first: interface_libraries.h).
struct ShellCalls {
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoUninitialize) uninitialize = nullptr;
    decltype(&CoCreateInstance) createInstance = nullptr;
    decltype(&CoTaskMemFree) taskMemFree = nullptr;
    decltype(&SHGetPathFromIDListW) pathFromItems = nullptr;
};

ShellCalls BindShellCalls() {
    LoadInterfaceLibrariesAhead();
    const HMODULE ole32 = LoadSystemLibrary("ole32.dll");
    const HMODULE shell32 = LoadSystemLibrary("shell32.dll");
    ShellCalls calls;
    calls.initialize = FunctionByName<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
    calls.uninitialize = FunctionByName<decltype(&CoUninitialize)>(ole32, "CoUninitialize");
    calls.createInstance = FunctionByName<decltype(&CoCreateInstance)>(ole32, "CoCreateInstance");
    calls.taskMemFree = FunctionByName<decltype(&CoTaskMemFree)>(ole32, "CoTaskMemFree");
    calls.pathFromItems =
        FunctionByName<decltype(&SHGetPathFromIDListW)>(shell32, "SHGetPathFromIDListW");
    return calls;
}

// COM on this thread, apartment-threaded as the shell asks of its callers, for the
// scope's life.
struct ComApartment {
    explicit ComApartment(const ShellCalls& shell)
        : calls(shell),
          result(shell.initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result)) {
            calls.uninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    const ShellCalls& calls;
    HRESULT result;
};

template <typename Interface>
struct ComRelease {
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComRelease<Interface>>;

std::string Failed(const char* call, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof(text), "%s failed: 0x%08lX", call, static_cast<unsigned long>(result));
    return text;
}

// The shell keeps a shortcut's texts within INFOTIPSIZE characters, its paths within
// MAX_PATH; a text that fills the buffer to its end is asked for again, twice as large.
template <typename Get>
HRESULT ReadText(Get get, std::u16string& text) {
    for (std::size_t size = 1024;; size *= 2) {
        std::wstring buffer(size, L'\0');
        const HRESULT result = get(buffer.data(), static_cast<int>(size));
        if (FAILED(result)) {
            return result;
        }
        const std::size_t length = wcslen(buffer.c_str());
        if (length + 1 < size || size >= 65536) {
            text = TextOf(buffer.c_str(), length);
            return result;
        }
    }
}

// The program as the shortcut's item list names it, which holds every name whole; empty
// when the shortcut has none. (Wine 8's GetPath gives a name outside the ANSI code page
// with look-alikes, Lódz for Łódź; the item list gives it exactly.)
std::u16string ItemListPath(IShellLinkW& link, const ShellCalls& shell) {
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link.GetIDList(&items)) || items == nullptr) {
        return u"";
    }
    wchar_t path[MAX_PATH] = {};
    const bool named = shell.pathFromItems(items, path);
    shell.taskMemFree(items);
    return named ? TextOf(path) : u"";
}

std::u16string Expanded(const std::u16string& text) {
    const DWORD size = ExpandEnvironmentStringsW(WideOf(text), nullptr, 0);
    std::wstring expanded(size, L'\0');
    if (size == 0 || ExpandEnvironmentStringsW(WideOf(text), expanded.data(), size) != size) {
        return text;
    }
    return TextOf(expanded.c_str());
}

}  // namespace

ShortcutStart ReadShortcut(const std::u16string& path, std::string& error) {
    ShortcutStart start;
    const ShellCalls shell = BindShellCalls();
    if (!shell.initialize || !shell.uninitialize || !shell.createInstance || !shell.taskMemFree ||
        !shell.pathFromItems) {
        error = "OLE32 and SHELL32 could not be loaded from the system folder: error " +
                std::to_string(GetLastError());
        return start;
    }
    // Without it the shell's objects cannot be made; with it failed, the call that needs
    // it says so below.
    const ComApartment com(shell);
    IShellLinkW* rawLink = nullptr;
    HRESULT result = shell.createInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&rawLink));
    if (FAILED(result)) {
        error = Failed("CoCreateInstance(CLSID_ShellLink)", result);
        return start;
    }
    const ComPointer<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        error = Failed("QueryInterface(IPersistFile)", result);
        return start;
    }
    const ComPointer<IPersistFile> file(rawFile);
    if (FAILED(result = file->Load(WideOf(path), STGM_READ))) {
        error = Failed("IPersistFile::Load", result);
        return start;
    }
    WORD hotKey = 0;
    if (FAILED(result = ReadText([&](wchar_t* text, int size) {
            return link->GetPath(text, size, nullptr, 0);
        }, start.target))) {
        error = Failed("IShellLinkW::GetPath", result);
    } else if (FAILED(result = ReadText([&](wchar_t* text, int size) {
                   return link->GetArguments(text, size);
               }, start.arguments))) {
        error = Failed("IShellLinkW::GetArguments", result);
    } else if (FAILED(result = ReadText([&](wchar_t* text, int size) {
                   return link->GetWorkingDirectory(text, size);
               }, start.startIn))) {
        error = Failed("IShellLinkW::GetWorkingDirectory", result);
    } else if (FAILED(result = link->GetShowCmd(&start.showCommand))) {
        error = Failed("IShellLinkW::GetShowCmd", result);
    } else if (FAILED(result = link->GetHotkey(&hotKey))) {
        error = Failed("IShellLinkW::GetHotkey", result);
    } else {
        error.clear();
        const std::u16string exact = ItemListPath(*link, shell);
        if (!exact.empty()) {
            start.target = exact;
        }
        start.startIn = Expanded(start.startIn);
        start.hotKey = hotKey;
    }
    return start;
}
