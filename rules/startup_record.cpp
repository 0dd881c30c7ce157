/*
 * Filters the launcher's start-up record into a fresh, zeroed one, copying a value only together
 * with the flag that gives it meaning.
 */
#include "rules/startup_record.h"

StartupRecord TargetStartupRecord(const StartupRecord& own) {
    StartupRecord target;
    const bool handlesGiven = (own.flags & kStartUseStdHandles) != 0;
    if (own.flags & kStartUseShowWindow) {
        target.flags |= kStartUseShowWindow;
        target.showWindow = own.showWindow;
    }
    target.flags |= own.flags & (kStartForceOnFeedback | kStartForceOffFeedback);
    if (own.flags & (kStartTitleIsLinkName | kStartTitleIsAppId)) {
        target.flags |= own.flags & (kStartTitleIsLinkName | kStartTitleIsAppId);
        // Copies the pointer, not the characters: the launcher's title must outlive the returned
        // record.
        target.title = own.title;
    }
    // With standard handles given, input is a handle and not a hot key.
    if ((own.flags & kStartUseHotKey) && !handlesGiven) {
        target.flags |= kStartUseHotKey;
        target.input = own.input;
    }
    if ((own.flags & kStartUseMonitor) && !handlesGiven) {
        target.flags |= kStartUseMonitor;
        target.output = own.output;
    }
    return target;
}
