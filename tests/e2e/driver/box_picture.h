#pragma once
// A picture of a window as the screen shows it, frame and all, written as a BMP file
// (32 bits per pixel, top row first), for pictures of the launcher's messages.

#include <string>

#include "host/windows/windows_api.h"

// False when the window has no area on the screen or the file cannot be written.
bool SaveBoxPicture(HWND window, const std::string& path);
