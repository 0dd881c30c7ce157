// The lines that wait for the tool's output: kept in their order within the bound, and
// past it counted, the count in the place of the lines it stands for.

#include "tools/launcher-trace/trace_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

QueuedTrace Line(std::uint64_t milliseconds, const std::string& bytes) {
    return QueuedTrace{milliseconds, bytes, 0, 0};
}

QueuedTrace Lost(std::uint64_t first, std::uint64_t last, std::uint64_t count) {
    return QueuedTrace{first, "", count, last};
}

TEST(TraceQueueTest, KeepsEveryLineInItsOrderWithinTheBound) {
    TraceQueue queue;
    queue.limit = 10;
    EXPECT_TRUE(AddTrace(queue, 1, "abcd"));
    EXPECT_TRUE(AddTrace(queue, 2, ""));
    EXPECT_TRUE(AddTrace(queue, 3, "efghij"));  // exactly to the bound
    EXPECT_EQ(TakeAllTraces(queue),
              (std::deque<QueuedTrace>{Line(1, "abcd"), Line(2, ""), Line(3, "efghij")}));
    EXPECT_EQ(queue.bytes, 0u);
    EXPECT_TRUE(AddTrace(queue, 4, "0123456789")) << "taken out, the lines free their room";
}

TEST(TraceQueueTest, CountsTheLinesPastTheBoundInTheirPlace) {
    TraceQueue queue;
    queue.limit = 10;
    EXPECT_TRUE(AddTrace(queue, 1, "12345678"));
    EXPECT_FALSE(AddTrace(queue, 2, "abc"));
    EXPECT_FALSE(AddTrace(queue, 5, "d"
                                    "efghijklmn"));
    EXPECT_TRUE(AddTrace(queue, 6, "xy")) << "a line that fits is kept, after the count";
    EXPECT_FALSE(AddTrace(queue, 7, "z"));
    EXPECT_EQ(TakeAllTraces(queue),
              (std::deque<QueuedTrace>{Line(1, "12345678"), Lost(2, 5, 2), Line(6, "xy"),
                                       Lost(7, 7, 1)}));
}

TEST(TraceQueueTest, TheCountSaysHowManyAndWhen) {
    EXPECT_EQ(LostLinesLine(Lost(1520, 3400, 12)),
              "launcher-trace: lost 12 trace lines, sent between 1520 ms and 3400 ms, while the "
              "output took nothing and the tool's memory for waiting lines was full");
    EXPECT_EQ(LostLinesLine(Lost(7, 7, 1)),
              "launcher-trace: lost 1 trace line, sent at 7 ms, while the output took nothing "
              "and the tool's memory for waiting lines was full");
}

}  // namespace
