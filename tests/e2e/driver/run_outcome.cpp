#include "tests/e2e/driver/run_outcome.h"

#include <algorithm>
#include <cstdio>

bool operator==(const ProbeRecord& a, const ProbeRecord& b) {
    return a.found == b.found && a.commandLine == b.commandLine &&
           a.currentDirectory == b.currentDirectory && a.mark == b.mark &&
           a.startup == b.startup && a.inheritedHandle == b.inheritedHandle;
}

std::string Escaped(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
            out += hex;
        }
    }
    return out + "\" (" + std::to_string(bytes.size()) + " bytes)";
}

bool RunOutcome::operator==(const RunOutcome& other) const {
    return ended == other.ended && exitCode == other.exitCode && boxes == other.boxes &&
           target == other.target;
}

void PrintTo(BoxIcon icon, std::ostream* out) {
    static const char* const kNames[] = {"no icon",     "error icon", "warning icon",
                                         "information icon", "question icon",
                                         "an icon of no known kind"};
    *out << kNames[static_cast<int>(icon)];
}

void PrintTo(const BoxButton& button, std::ostream* out) {
    *out << "button " << button.id << " " << Escaped(button.text);
}

void PrintTo(const MessageBoxRecord& box, std::ostream* out) {
    *out << "\n    box: caption " << Escaped(box.caption) << "\n         text " << Escaped(box.text)
         << "\n         ";
    PrintTo(box.icon, out);
    *out << ", " << (box.owned ? "with an owner" : "no owner") << ",";
    for (const BoxButton& button : box.buttons) {
        *out << " ";
        PrintTo(button, out);
    }
    if (box.buttons.empty()) {
        *out << " no button";
    }
}

void PrintTo(const ProbeRecord& record, std::ostream* out) {
    if (!record.found) {
        *out << "\n    no target started";
        return;
    }
    *out << "\n    target command line " << Escaped(record.commandLine)
         << "\n    target current directory " << Escaped(record.currentDirectory)
         << "\n    target PROBE_MARK " << Escaped(record.mark);
    PrintTo(record.startup, out);
    if (!record.inheritedHandle.empty()) {
        *out << "\n    target's handed handle " << Escaped(record.inheritedHandle);
    }
}

void PrintTo(const ProbeStartup& startup, std::ostream* out) {
    *out << "\n    target start-up: flags " << startup.flags << ", show window "
         << Escaped(startup.showWindow) << ", title " << Escaped(startup.title) << ", hot key "
         << Escaped(startup.hotKey) << ", monitor " << Escaped(startup.monitor)
         << ", nCmdShow " << startup.showCommand << ", window "
         << Escaped(startup.windowState);
}

void PrintTo(const RunOutcome& outcome, std::ostream* out) {
    if (outcome.ended) {
        *out << "\n    ended with exit code " << outcome.exitCode;
    } else {
        *out << "\n    did not end by itself (stopped at the time or memory bound)";
    }
    *out << ", " << outcome.boxes.size() << " message box(es)";
    for (const MessageBoxRecord& box : outcome.boxes) {
        PrintTo(box, out);
    }
    PrintTo(outcome.target, out);
    if (outcome.programsStarted >= 0) {
        *out << "\n    programs it started: " << outcome.programsStarted;
    }
    if (!outcome.trace.empty()) {
        *out << "\n    its trace:";
    }
    // Each line without the line end every trace line has; one of many thousand bytes (a
    // long command line) says what it is by its start.
    constexpr std::size_t kShownBytes = 600;
    for (const std::string& line : outcome.trace) {
        const std::size_t length = line.size() - (!line.empty() && line.back() == '\n' ? 1 : 0);
        *out << "\n      " << Escaped(line.substr(0, std::min(length, kShownBytes)));
        if (length > kShownBytes) {
            *out << " and more: " << length << " bytes in all";
        }
    }
    *out << "\n";
}
