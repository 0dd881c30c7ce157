#include "tests/e2e/driver/message_boxes.h"

#include <string>

#include "tests/e2e/driver/box_icon.h"
#include "tests/support/wide_text.h"

namespace {

// The id of the static control that holds a message box's text.
constexpr int kTextControlId = 0xFFFF;

struct BoxSearch {
    DWORD processId;
    std::vector<HWND> boxes;
};

bool HasClass(HWND window, const char* name) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    return lstrcmpiA(className, name) == 0;
}

BOOL CALLBACK KeepBoxOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<BoxSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && HasClass(window, "#32770")) {
        search->boxes.push_back(window);
    }
    return TRUE;
}

// Asks the window itself, so a control of another process answers with its own text.
std::string AnsiTextOf(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string WideTextOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return Utf8Of(text);
}

struct ButtonSearch {
    bool unicode;
    std::vector<BoxButton> buttons;
};

std::string TextOf(HWND window, bool unicode) {
    return unicode ? WideTextOf(window) : AnsiTextOf(window);
}

BOOL CALLBACK KeepVisibleButton(HWND child, LPARAM context) {
    auto* search = reinterpret_cast<ButtonSearch*>(context);
    if (HasClass(child, "Button") && IsWindowVisible(child)) {
        search->buttons.push_back(BoxButton{GetDlgCtrlID(child), TextOf(child, search->unicode)});
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> MessageBoxesOf(DWORD processId) {
    BoxSearch search{processId, {}};
    EnumWindows(KeepBoxOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

MessageBoxRecord ReadMessageBox(HWND box, bool unicode) {
    MessageBoxRecord record;
    record.caption = TextOf(box, unicode);
    HWND textControl = GetDlgItem(box, kTextControlId);
    record.text = textControl != nullptr ? TextOf(textControl, unicode) : std::string();
    record.icon = IconShownBy(box);
    ButtonSearch buttons{unicode, {}};
    EnumChildWindows(box, KeepVisibleButton, reinterpret_cast<LPARAM>(&buttons));
    record.buttons = buttons.buttons;
    record.owned = GetWindow(box, GW_OWNER) != nullptr;
    return record;
}

void PressOk(HWND box) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}
