#pragma once
// Which standard icon a message box shows, told apart by its pixels on the screen: icon
// handles do not cross processes under Wine, so the 32x32 pixels of the box's icon
// control are copied from the screen and compared with the system's own icons drawn on
// the dialog face colour. A box whose icon lies off the screen (a box larger than the
// screen) is moved onto it first, so any screen size serves.

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/run_outcome.h"

// None when the box has no visible icon control, when the control holds no icon, or
// when it shows only the face colour; Unrecognised when its pixels settle on no
// standard icon within a bound.
BoxIcon IconShownBy(HWND box);
