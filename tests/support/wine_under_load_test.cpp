// The failures a run of the launcher may be run again for: only those its trace shows
// Wine made (error 1359 at a start, a target that ended before it wrote its record with a
// code the probe does not end with, a launcher ended by a system status before its first
// trace line). Whatever the launcher
// decided, traced as it does, is its own and never run again. The trace lines are the
// launcher's own wording.

#include "tests/support/wine_under_load.h"

#include <gtest/gtest.h>

namespace {

const std::string kChosen = "launcher: chosen: C:\\p\\KXMain.exe\n";

TEST(WineUnderLoadTest, OnlyWhatTheTraceShowsOfWineIsRunAgain) {
    struct Row {
        std::string name;
        TracedRun run;
        std::string quoted;  // the trace line the reason must quote; empty: no reason
    };
    const std::string internal = "launcher: start failed: error 1359: Internal error.\n";
    const std::string elevatedInternal =
        "launcher: start as administrator failed: error 1359: Internal error.\n";
    const std::string endedBySystem =
        "launcher: target started and ended with exit code 3221225794 (0xC0000142)\n";
    const std::string elevatedEndedBySystem =
        "launcher: target started as administrator and ended with exit code 3221225477 "
        "(0xC0000005)\n";
    const std::string endedByItself = "launcher: target started and ended with exit code 3\n";
    const std::string lostItsServer = "launcher: target started and ended with exit code 1\n";
    const std::string cannotRecord = "launcher: target started and ended with exit code 32343\n";
    // The run's trace, whether it was read, the launcher's exit code, whether the probe
    // recorded, whether the target chosen is the probe, the probe's told exit code.
    const Row rows[] = {
        {"error 1359 at the start", {{kChosen, internal}, true, 0, false, true}, internal},
        {"error 1359 at the start as administrator",
         {{kChosen, elevatedInternal}, true, 0, false, true}, elevatedInternal},
        {"error 1359 at the start of a target that is no probe",
         {{kChosen, internal}, true, 0, false, false}, internal},
        {"a probe ended by the system before its record",
         {{kChosen, endedBySystem}, true, 0, false, true}, endedBySystem},
        {"the same as administrator", {{kChosen, elevatedEndedBySystem}, true, 0, false, true},
         elevatedEndedBySystem},
        {"a probe that lost its Wine server (exit code 1) before its record",
         {{kChosen, lostItsServer}, true, 0, false, true}, lostItsServer},
        {"a probe that could not write its record", {{kChosen, cannotRecord}, true, 0, false, true},
         cannotRecord},
        {"a probe ended by the system after its record: the probe's own",
         {{kChosen, endedBySystem}, true, 0, true, true}, ""},
        {"a probe told to end with 3 that ended with 3 without a record: the launcher's",
         {{kChosen, endedByItself}, true, 0, false, true, 3}, ""},
        {"a probe that ended as the probe does without a record: the launcher's",
         {{kChosen, "launcher: target started and ended with exit code 0\n"}, true, 0, false,
          true},
         ""},
        {"a probe told to end with a system status that did so without a record",
         {{kChosen, endedBySystem}, true, 0, false, true, 0xC0000142}, ""},
        {"a target that is no probe (winevdm's exit code on a damaged image)",
         {{kChosen, "launcher: target started and ended with exit code 21\n"}, true, 0, false,
          false},
         ""},
        {"another start error",
         {{kChosen, "launcher: start failed: error 2: File not found.\n"}, true, 0, false, true},
         ""},
        {"error 1359 in a path, not as the start's error",
         {{"launcher: chosen: C:\\error 1359\\KXMain.exe\n"}, true, 0, false, true}, ""},
        {"the launcher's own message, traced",
         {{"launcher: showing the message\n"}, true, 0, false, true}, ""},
        {"a launcher that ended by the system after tracing",
         {{kChosen}, true, 0xC0000005, false, true}, ""},
        {"a launcher ended by the system, its trace unread", {{}, false, 0xC0000354, false}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string why = WineFailureUnderLoad(row.run);
        if (row.quoted.empty()) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find("\"" + row.quoted.substr(0, row.quoted.size() - 1) + "\""),
                      std::string::npos)
                << why;
        }
    }
    // Before its first line: nothing to quote, the status named.
    EXPECT_EQ(WineFailureUnderLoad({{}, true, 0xC0000354, false}),
              "the launcher ended with the system's status 3221226324 before its first line "
              "ran: it traced nothing");
}

TEST(WineUnderLoadTest, TheChosenTargetIsTheOneTheTraceNames) {
    EXPECT_EQ(ChosenTarget({"launcher: candidate found: C:\\p\\KXMain.exe\n", kChosen,
                            "launcher: chosen: C:\\q\\KXServer64.exe\n"}),
              "C:\\p\\KXMain.exe");
    EXPECT_EQ(ChosenTarget({"launcher: marker found: C:\\p\\ImpTrusk.hrb\n"}), "");
}

}  // namespace
