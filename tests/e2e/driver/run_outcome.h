#pragma once
// What one run of a program under test came to, as the end-to-end tests compare it:
// its exit code, every message box it showed (read as a user sees it), and what the
// probe target recorded when the run started one. No Windows header here.

#include <ostream>
#include <string>
#include <vector>

#include "tests/windows/windows_test_support.h"

// Which icon a box shows, told apart by its pixels on the screen.
enum class BoxIcon { None, Error, Warning, Information, Question, Unrecognised };

struct BoxButton {
    int id = 0;
    std::string text;

    bool operator==(const BoxButton&) const = default;
};

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    std::vector<BoxButton> buttons;  // the visible ones, in the box's own order
    bool owned = false;              // whether the box has an owner window

    bool operator==(const MessageBoxRecord&) const = default;
};

struct RunOutcome {
    bool ended = false;  // the program ended by itself within the time and memory bounds
    unsigned long exitCode = 0;
    std::vector<MessageBoxRecord> boxes;  // in the order they appeared
    ProbeRecord target;                   // `found` is false when no probe ran
    // How many programs the run started beside the program itself, as its job counted
    // them; -1 where not counted. Shown in a failure message, since it tells a start that
    // never happened from a target that ran and wrote no record; never compared.
    long programsStarted = -1;
    // The program's trace, each debug string as its debugger read it; empty when the run
    // did not read it. Shown in a failure message, since it says why the run came to what
    // it did; never compared.
    std::vector<std::string> trace = {};

    bool operator==(const RunOutcome& other) const;
};

bool operator==(const ProbeRecord& a, const ProbeRecord& b);

// Byte-exact printing for failure messages: every byte outside printable ASCII as \xNN,
// and each text's length, so a missing blank or a cut path shows at a glance.
std::string Escaped(const std::string& bytes);
void PrintTo(BoxIcon icon, std::ostream* out);
void PrintTo(const BoxButton& button, std::ostream* out);
void PrintTo(const MessageBoxRecord& box, std::ostream* out);
void PrintTo(const ProbeRecord& record, std::ostream* out);
void PrintTo(const ProbeStartup& startup, std::ostream* out);
void PrintTo(const RunOutcome& outcome, std::ostream* out);
