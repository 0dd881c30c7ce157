#include "tools/launcher-trace/windows/shortcut_file.h"

#include <cstdio>
#include <memory>

#include "tools/launcher-trace/windows/windows_calls.h"
// After <windows.h>, which they need.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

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
std::u16string ItemListPath(IShellLinkW& link) {
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link.GetIDList(&items)) || items == nullptr) {
        return u"";
    }
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);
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
    IShellLinkW* rawLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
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
        const std::u16string exact = ItemListPath(*link);
        if (!exact.empty()) {
            start.target = exact;
        }
        start.startIn = Expanded(start.startIn);
        start.hotKey = hotKey;
    }
    return start;
}
