#pragma once
// The message boxes a process shows, seen from outside as a user sees them: visible
// top-level windows of class #32770 that belong to the process. Their texts are read
// through the windows themselves; nothing is pressed or closed.

#include <string>
#include <vector>

#include "tools/launcher-trace/windows/windows_calls.h"

struct ShownBox {
    HWND window = nullptr;
    std::u16string caption;
    std::u16string text;  // the box's static text, control id 0xFFFF
};

// The boxes that process `processId` shows now; none when USER32 could not be loaded.
std::vector<ShownBox> BoxesShownBy(DWORD processId);
