#include "tools/launcher-trace/windows/message_box_watch.h"

namespace {

struct Search {
    DWORD processId;
    std::vector<ShownBox> boxes;
};

std::u16string WindowText(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK TakeIfBox(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t windowClass[16] = {};
    if (owner == search.processId && IsWindowVisible(window) &&
        GetClassNameW(window, windowClass, 16) > 0 && lstrcmpW(windowClass, L"#32770") == 0) {
        const HWND text = GetDlgItem(window, 0xFFFF);
        search.boxes.push_back({window, WindowText(window),
                                text != nullptr ? WindowText(text) : std::u16string()});
    }
    return TRUE;
}

}  // namespace

std::vector<ShownBox> BoxesShownBy(DWORD processId) {
    Search search{processId, {}};
    EnumWindows(TakeIfBox, reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}
