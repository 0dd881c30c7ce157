#pragma once
// The trace lines that wait for the tool's output, in bounded memory. The launcher's
// debug strings are copied in as they come, whatever the output does, so that no program
// waits for the tool; the output takes them out in their order when it can. While the
// output takes nothing for so long that the bound is reached, further lines are counted
// instead of kept, and the count takes their place in the order. Pure functions: no
// platform call; the tool's windows/ half holds the lock around them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// What the lines may hold in all: 256 of the longest a debug string can be, far more
// than a launcher's run writes.
inline constexpr std::size_t kTraceQueueBytes = 1u << 20;

// One debug string with the milliseconds it came at, or, where `lost` is not zero, the
// lines that did not fit: how many, and when the first and the last of them came.
struct QueuedTrace {
    std::uint64_t milliseconds = 0;
    std::string bytes;
    std::uint64_t lost = 0;
    std::uint64_t lastLostMilliseconds = 0;

    bool operator==(const QueuedTrace&) const = default;
};

struct TraceQueue {
    std::deque<QueuedTrace> entries;
    std::size_t bytes = 0;  // of the lines it holds
    std::size_t limit = kTraceQueueBytes;
};

// Keeps `bytes`, or, when they would take the queue past its limit, counts them as lost.
// False when they were counted.
bool AddTrace(TraceQueue& queue, std::uint64_t milliseconds, std::string bytes);

// Takes every entry out, in its order, and leaves the queue empty.
std::deque<QueuedTrace> TakeAllTraces(TraceQueue& queue);

// "launcher-trace: lost N trace line(s), sent between F ms and L ms, while the output
// took nothing and the tool's memory for waiting lines was full"
std::string LostLinesLine(const QueuedTrace& lost);
