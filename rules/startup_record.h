#pragma once
// What the launcher hands on of its own start-up information to the program it starts:
// what says how to show that program, so that a shortcut's "Run" setting (normal,
// minimized, maximized), the shortcut it was started from (which ties the program's
// taskbar button to the pinned shortcut) or an application id, the shortcut's hot key,
// the monitor to open on and the start feedback reach the target as in a direct start.
// Never the standard handles (the target inherits no handle), the desktop, the window's
// position and size, the console settings or the reserved fields: without a flag passed
// on, the target's record is all zero. Pure; the members mirror STARTUPINFOA's.

#include <cstdint>

inline constexpr std::uint32_t kStartUseShowWindow = 0x00000001;     // STARTF_USESHOWWINDOW
inline constexpr std::uint32_t kStartForceOnFeedback = 0x00000040;   // STARTF_FORCEONFEEDBACK
inline constexpr std::uint32_t kStartForceOffFeedback = 0x00000080;  // STARTF_FORCEOFFFEEDBACK
inline constexpr std::uint32_t kStartUseStdHandles = 0x00000100;     // STARTF_USESTDHANDLES
inline constexpr std::uint32_t kStartUseHotKey = 0x00000200;         // STARTF_USEHOTKEY
inline constexpr std::uint32_t kStartUseMonitor = 0x00000400;        // STARTF_USEMONITOR
inline constexpr std::uint32_t kStartTitleIsLinkName = 0x00000800;   // STARTF_TITLEISLINKNAME
inline constexpr std::uint32_t kStartTitleIsAppId = 0x00001000;      // STARTF_TITLEISAPPID

struct StartupRecord {
    std::uint32_t flags = 0;       // dwFlags
    std::uint16_t showWindow = 0;  // wShowWindow, under kStartUseShowWindow
    const char* title = nullptr;   // lpTitle, the link name or the application id
    std::uintptr_t input = 0;      // hStdInput: the hot key under kStartUseHotKey
    std::uintptr_t output = 0;     // hStdOutput: the monitor under kStartUseMonitor

    bool operator==(const StartupRecord&) const = default;
};

// The target's record, from the launcher's own: each flag above that is passed on, with
// the value it carries; every other flag and value zero. The hot key and the monitor
// share their members with the standard handles, so beside kStartUseStdHandles those
// members hold handles, and neither is passed on.
StartupRecord TargetStartupRecord(const StartupRecord& own);
