#pragma once
// A shortcut (.lnk) as the shell reads it, through its own shortcut interface
// (IShellLinkW over IPersistFile): what a start from it is made of.

#include <cstdint>
#include <string>

struct ShortcutStart {
    std::u16string target;     // the program, as the shell resolves it from its item list
    std::u16string arguments;  // as the shortcut holds them
    std::u16string startIn;    // environment variables expanded; empty when not given
    int showCommand = 1;       // the Run setting, an SW_ value
    std::uint16_t hotKey = 0;  // 0: none; else the virtual key, the modifiers above
};

// Reads the shortcut at `path`, in a COM apartment of its own on this thread; OLE32 and
// SHELL32 are loaded from System32 for it. Empty `error` when it was read; otherwise the
// call that failed and its result, as one line.
ShortcutStart ReadShortcut(const std::u16string& path, std::string& error);
