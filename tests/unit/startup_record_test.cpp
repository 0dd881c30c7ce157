// What the target gets of the launcher's own start-up information: how to show the
// program, with the value each flag carries, and nothing else.

#include "rules/startup_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One constant serves a row's own and expected title, so both hold the same address and the
// comparison by pointer can hold.
constexpr const char* kLinkName = "C:\\Users\\Public\\Desktop\\Produkt.lnk";
constexpr std::uintptr_t kHotKey = 0x0641;  // Ctrl+Alt+A
// The hot key, the monitor and the plain handle have different values, so one that lands in the
// wrong field shows up.
constexpr std::uintptr_t kMonitor = 0x10001;
constexpr std::uintptr_t kHandle = 0x44;

// The members of STARTUPINFOA that a flag below names and the record leaves out.
constexpr std::uint32_t kUseSize = 0x2;
constexpr std::uint32_t kUsePosition = 0x4;
constexpr std::uint32_t kUseCountChars = 0x8;
constexpr std::uint32_t kUseFillAttribute = 0x10;
constexpr std::uint32_t kRunFullScreen = 0x20;
constexpr std::uint32_t kPreventPinning = 0x2000;
constexpr std::uint32_t kUntrustedSource = 0x8000;

// Rows list flags, show state, title, input and output in that order; members left off are zero or
// null. Input carries the hot key and output the monitor when their flags are set, otherwise both
// may hold standard handles.
struct PassCase {
    std::string name;
    StartupRecord own;
    StartupRecord target;
};

TEST(StartupRecordTest, PassesOnHowToShowTheProgramAndNothingElse) {
    // A value passes only with its flag, and a flag only if it is one of the seven known ones, so
    // an unknown bit such as 0x80000000 is dropped. With the standard-handles flag set, input and
    // output are handles; passing 0x44 on as a hot key would misread it, so both fields and their
    // flags go. The last row therefore sets all bits but that one: with it, the hot key and
    // monitor would vanish from the result.
    const std::vector<PassCase> rows = {
        {"a zeroed record stays zeroed", {}, {}},
        {"values without their flags are not passed on", {0, 3, kLinkName, kHotKey, kMonitor},
         {}},
        {"Run: Maximized", {kStartUseShowWindow, 3, nullptr, kHandle, kHandle},
         {kStartUseShowWindow, 3, nullptr, 0, 0}},
        {"Run: Minimized", {kStartUseShowWindow, 7}, {kStartUseShowWindow, 7}},
        {"a show state of 0 (hidden) is passed on as given", {kStartUseShowWindow, 0},
         {kStartUseShowWindow, 0}},
        {"the shortcut's link name",
         {kStartUseShowWindow | kStartTitleIsLinkName, 1, kLinkName},
         {kStartUseShowWindow | kStartTitleIsLinkName, 1, kLinkName}},
        {"an application id", {kStartTitleIsAppId, 0, "Vendor.Produkt"},
         {kStartTitleIsAppId, 0, "Vendor.Produkt"}},
        {"a title without its flag is not passed on", {kStartUseShowWindow, 1, kLinkName},
         {kStartUseShowWindow, 1}},
        {"the hot key", {kStartUseHotKey, 0, nullptr, kHotKey, kHandle},
         {kStartUseHotKey, 0, nullptr, kHotKey, 0}},
        {"the monitor", {kStartUseMonitor, 0, nullptr, kHandle, kMonitor},
         {kStartUseMonitor, 0, nullptr, 0, kMonitor}},
        {"the start feedback, on", {kStartForceOnFeedback}, {kStartForceOnFeedback}},
        {"the start feedback, off", {kStartForceOffFeedback}, {kStartForceOffFeedback}},
        {"standard handles are never passed on",
         {kStartUseStdHandles, 0, nullptr, kHandle, kHandle}, {}},
        {"beside standard handles, the hot key and the monitor are handles",
         {kStartUseStdHandles | kStartUseHotKey | kStartUseMonitor | kStartUseShowWindow, 3,
          nullptr, kHandle, kHandle},
         {kStartUseShowWindow, 3}},
        {"position, size, console settings and the rest are not passed on",
         {kUseSize | kUsePosition | kUseCountChars | kUseFillAttribute | kRunFullScreen |
              kPreventPinning | kUntrustedSource | 0x80000000u,
          5, kLinkName, kHotKey, kMonitor},
         {}},
        {"everything at once",
         {0xFFFFFFFFu & ~kStartUseStdHandles, 2, kLinkName, kHotKey, kMonitor},
         {kStartUseShowWindow | kStartForceOnFeedback | kStartForceOffFeedback | kStartUseHotKey |
              kStartUseMonitor | kStartTitleIsLinkName | kStartTitleIsAppId,
          2, kLinkName, kHotKey, kMonitor}},
    };
    for (const PassCase& row : rows) {
        SCOPED_TRACE(row.name);
        const StartupRecord target = TargetStartupRecord(row.own);
        // The flags are compared as well as the values, since a show state of 0 with its flag
        // means hidden, while 0 without it means nothing was asked.
        EXPECT_EQ(target.flags, row.target.flags);
        EXPECT_EQ(target.showWindow, row.target.showWindow);
        EXPECT_EQ(target.title, row.target.title);  // the same text, not a copy
        // Where no hot key is passed on, this must be 0 and not the launcher's own handle.
        EXPECT_EQ(target.input, row.target.input);
        EXPECT_EQ(target.output, row.target.output);
    }
}

}  // namespace
