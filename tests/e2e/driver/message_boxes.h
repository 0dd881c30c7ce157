#pragma once
// Message boxes of another process, read from outside the way a user sees them: the
// caption, the text, the icon on the screen, the visible buttons, the owner. A box is a
// visible top-level window of class #32770.

#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/run_outcome.h"

// The visible message boxes of process `processId`.
std::vector<HWND> MessageBoxesOf(DWORD processId);

// Reads what `box` shows. Waits, within a bound, until its icon has been painted. With
// `unicode`, the texts are read with the wide calls and given in UTF-8; otherwise in
// bytes of the ANSI code page.
MessageBoxRecord ReadMessageBox(HWND box, bool unicode);

// Closes `box` as a click on its OK button does.
void PressOk(HWND box);
