#include "tools/launcher-trace/windows/message_box_watch.h"

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/interface_libraries.h"

namespace {

// USER32's calls, bound on the first look: a run that never looks loads no USER32 (nor
// what it loads by bare name, which comes from System32 first: interface_libraries.h).
struct BoxCalls {
    decltype(&EnumWindows) enumWindows = nullptr;
    decltype(&GetWindowThreadProcessId) windowThreadProcessId = nullptr;
    decltype(&IsWindowVisible) isWindowVisible = nullptr;
    decltype(&GetClassNameW) className = nullptr;
    decltype(&GetDlgItem) dialogItem = nullptr;
    decltype(&GetWindowTextLengthW) windowTextLength = nullptr;
    decltype(&GetWindowTextW) windowText = nullptr;

    bool Complete() const {
        return enumWindows && windowThreadProcessId && isWindowVisible && className &&
               dialogItem && windowTextLength && windowText;
    }
};

BoxCalls BindBoxCalls() {
    LoadInterfaceLibrariesAhead();
    const HMODULE user32 = LoadSystemLibrary("user32.dll");
    BoxCalls calls;
    calls.enumWindows = FunctionByName<decltype(&EnumWindows)>(user32, "EnumWindows");
    calls.windowThreadProcessId =
        FunctionByName<decltype(&GetWindowThreadProcessId)>(user32, "GetWindowThreadProcessId");
    calls.isWindowVisible = FunctionByName<decltype(&IsWindowVisible)>(user32, "IsWindowVisible");
    calls.className = FunctionByName<decltype(&GetClassNameW)>(user32, "GetClassNameW");
    calls.dialogItem = FunctionByName<decltype(&GetDlgItem)>(user32, "GetDlgItem");
    calls.windowTextLength =
        FunctionByName<decltype(&GetWindowTextLengthW)>(user32, "GetWindowTextLengthW");
    calls.windowText = FunctionByName<decltype(&GetWindowTextW)>(user32, "GetWindowTextW");
    return calls;
}

const BoxCalls& Calls() {
    static const BoxCalls calls = BindBoxCalls();
    return calls;
}

struct Search {
    DWORD processId;
    std::vector<ShownBox> boxes;
};

std::u16string WindowText(HWND window) {
    std::u16string text(static_cast<std::size_t>(Calls().windowTextLength(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(Calls().windowText(
        window, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK TakeIfBox(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD owner = 0;
    Calls().windowThreadProcessId(window, &owner);
    wchar_t windowClass[16] = {};
    if (owner == search.processId && Calls().isWindowVisible(window) &&
        Calls().className(window, windowClass, 16) > 0 && lstrcmpW(windowClass, L"#32770") == 0) {
        const HWND text = Calls().dialogItem(window, 0xFFFF);
        search.boxes.push_back({window, WindowText(window),
                                text != nullptr ? WindowText(text) : std::u16string()});
    }
    return TRUE;
}

}  // namespace

std::vector<ShownBox> BoxesShownBy(DWORD processId) {
    Search search{processId, {}};
    if (Calls().Complete()) {
        Calls().enumWindows(TakeIfBox, reinterpret_cast<LPARAM>(&search));
    }
    return search.boxes;
}
