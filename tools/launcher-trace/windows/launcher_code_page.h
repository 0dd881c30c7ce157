#pragma once
// The ANSI code page the launcher writes its trace in, found out by the tool itself,
// without asking anything of the launcher: UTF-8 where the launcher's manifest asks for
// it and this Windows honours that setting, the system's ANSI code page elsewhere (which
// may be a double-byte one). The tool's own manifest carries the same setting, so its own
// code page tells whether this Windows honours it.

#include <string>

#include "tools/launcher-trace/tool_lines.h"

struct LauncherCodePageFound {
    unsigned codePage = 65001;
    LauncherCodePage reading;  // how DebugStringShown reads it; `context` points into this
};

// The code page of the launcher at `program`. An image whose manifest cannot be read
// counts as one without the setting.
void FindLauncherCodePage(const std::u16string& program, LauncherCodePageFound& found);
