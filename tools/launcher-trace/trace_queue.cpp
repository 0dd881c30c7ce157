/*
 * Keeps arriving lines and runs of lost ones in a single deque, so a loss is reported at the place
 * where it happened. Adding charges a line's size against the limit, and taking hands over the
 * whole deque and resets the charge.
 */
#include "tools/launcher-trace/trace_queue.h"

#include <utility>

#include "tools/launcher-trace/tool_lines.h"

bool AddTrace(TraceQueue& queue, std::uint64_t milliseconds, std::string bytes) {
    // Subtracting cannot wrap, as `bytes` never passes `limit` here, whereas a sum could overflow.
    // With 10 bytes left, a line of 10 is kept and one of 11 is counted; a shorter line may still
    // fit later and ends the run of losses.
    if (bytes.size() > queue.limit - queue.bytes) {
        // Lines lost one after the other are one entry, however many they are.
        if (queue.entries.empty() || queue.entries.back().lost == 0) {
            queue.entries.push_back(QueuedTrace{milliseconds, {}, 0, 0});
        }
        QueuedTrace& lost = queue.entries.back();
        ++lost.lost;
        lost.lastLostMilliseconds = milliseconds;
        return false;
    }
    queue.bytes += bytes.size();
    queue.entries.push_back(QueuedTrace{milliseconds, std::move(bytes), 0, 0});
    return true;
}

std::deque<QueuedTrace> TakeAllTraces(TraceQueue& queue) {
    std::deque<QueuedTrace> taken;
    taken.swap(queue.entries);
    // Without this reset the emptied queue would go on counting the taken lines as held.
    queue.bytes = 0;
    return taken;
}

std::string LostLinesLine(const QueuedTrace& lost) {
    return ToolLine("lost " + std::to_string(lost.lost) +
                    (lost.lost == 1 ? " trace line, sent" : " trace lines, sent between ") +
                    (lost.lost == 1 ? " at " + std::to_string(lost.milliseconds) + " ms"
                                    : std::to_string(lost.milliseconds) + " ms and " +
                                          std::to_string(lost.lastLostMilliseconds) + " ms") +
                    ", while the output took nothing and the tool's memory for waiting lines "
                    "was full");
}
