#pragma once
// The wording of every trace line, in the order a run writes them (trace_line.h puts the
// prefix before each and a value after it). The messages the user sees are in
// launcher_texts.h; these are for the people who deploy the launcher, and the table of
// dist-files/USAGE.txt explains each (the documentation check fails without its row).

#include <string_view>

inline constexpr std::string_view kTraceWorkingDirectory = "working directory";
inline constexpr std::string_view kTraceMarkerFound = "marker found";
inline constexpr std::string_view kTraceMarkerMissing = "marker missing";
// A test the system could not answer: followed by ", error <code>", " (<system text>)"
// where there is one, and the path.
inline constexpr std::string_view kTraceMarkerNotTested = "marker could not be tested";
// Where Windows does not honour the UTF-8 setting: "marker not looked for: the folder's
// name holds characters that this Windows' ANSI code page, number <code page>, cannot
// write; Windows 10 1903 or later can". The first message follows.
inline constexpr std::string_view kTraceFolderLacksLead =
    "marker not looked for: the folder's name holds characters that this Windows' ANSI code "
    "page, number ";
inline constexpr std::string_view kTraceFolderLacksEnd =
    ", cannot write; Windows 10 1903 or later can";

inline constexpr std::string_view kTraceCandidateMissing = "candidate missing";
inline constexpr std::string_view kTraceCandidateNotTested = "candidate could not be tested";
inline constexpr std::string_view kTraceCandidateForeign =
    "candidate passed over, a program for a machine this Windows cannot run";
inline constexpr std::string_view kTraceCandidateFound = "candidate found";
inline constexpr std::string_view kTraceDomainNotSet =
    "USERDOMAIN is empty or not set, so the developer candidates are not admitted";
inline constexpr std::string_view kTraceDomainAdmits = "USERDOMAIN admits the developer candidates";
inline constexpr std::string_view kTraceDomainRefuses =
    "USERDOMAIN does not admit the developer candidates";
inline constexpr std::string_view kTraceNoCandidate = "no candidate found";
inline constexpr std::string_view kTraceChosen = "chosen";

inline constexpr std::string_view kTraceShowingMessage = "showing the message";

// "not started: the argument string would be longer than <limit> bytes, more than any
// Windows takes"
inline constexpr std::string_view kTraceTooLongLead =
    "not started: the argument string would be longer than ";
inline constexpr std::string_view kTraceTooLongEnd = " bytes, more than any Windows takes";
// "command line (<length> bytes)", then the line itself
inline constexpr std::string_view kTraceCommandLineLead = "command line (";
inline constexpr std::string_view kTraceCommandLineEnd = " bytes)";
// First of what became of a start whose line is longer than an ANSI call carries: "the
// command line is longer than the <limit> bytes an ANSI call carries, so it is handed to
// Windows in UTF-16, whole"
inline constexpr std::string_view kTraceWideLineLead = "the command line is longer than the ";
inline constexpr std::string_view kTraceWideLineEnd =
    " bytes an ANSI call carries, so it is handed to Windows in UTF-16, whole";
// Then, for one that Windows cannot hold: "not started: in UTF-16 the command line is
// longer than the <limit> units that Windows takes"
inline constexpr std::string_view kTraceLineTooLong =
    "not started: in UTF-16 the command line is longer than the ";
inline constexpr std::string_view kTraceLineTooLongEnd = " units that Windows takes";

// A path longer than every Windows starts a program by: "the path has <length>
// characters, more than the <limit> this Windows starts a program by", then either
// ", so it is started by its short form" and the short form, followed by the command line
// with the short form, the line Windows was handed; or, with "not started: "
// before it, ", and this Windows starts it by neither that nor a short form; a product
// folder of at most <folder limit> characters takes it".
inline constexpr std::string_view kTracePathLengthLead = "the path has ";
inline constexpr std::string_view kTracePathLengthMiddle = " characters, more than the ";
inline constexpr std::string_view kTracePathLengthEnd = " this Windows starts a program by";
inline constexpr std::string_view kTraceShortForm = ", so it is started by its short form";
inline constexpr std::string_view kTraceNoFormLead = "not started: ";
inline constexpr std::string_view kTraceNoFormMiddle =
    ", and this Windows starts it by neither that nor a short form; a product folder of at "
    "most ";
inline constexpr std::string_view kTraceNoFormEnd = " characters takes it";
// After "not started: " and the length: ", and its short form names another file than
// the one tested", then the short form.
inline constexpr std::string_view kTraceShortFormNamesAnother =
    ", and its short form names another file than the one tested";

// Followed by ": error <code>" and the system's text, its "%1" the program's path.
inline constexpr std::string_view kTraceStartFailed = "start failed";
inline constexpr std::string_view kTraceWaitFailed =
    "target started, but waiting for its end failed";
inline constexpr std::string_view kTraceNoProcess =
    "target started, but Windows gave no process to wait for";
// Followed by the exit code.
inline constexpr std::string_view kTraceEnded = "target started and ended with exit code ";

// After "start failed: error 740": the same file started again as administrator, and the
// same outcome lines for that start.
inline constexpr std::string_view kTraceStartingElevated =
    "the target asks for administrator rights: starting it as administrator, through the "
    "Windows prompt";
inline constexpr std::string_view kTraceElevatedStartFailed = "start as administrator failed";
inline constexpr std::string_view kTraceElevatedWaitFailed =
    "target started as administrator, but waiting for its end failed";
inline constexpr std::string_view kTraceElevatedNoProcess =
    "target started as administrator, but Windows gave no process to wait for";
inline constexpr std::string_view kTraceElevatedEnded =
    "target started as administrator and ended with exit code ";
// The start as administrator in a deep folder tries the short form after any refusal of
// the whole path but a declined prompt, and names each refusal: "the shell refused the
// whole path: error <code>" and the system's text, before the line of the short form; and
// where the shell refuses that too, "the shell refused the short form: error <code>" and
// its text, before the line that says this Windows starts it by neither.
inline constexpr std::string_view kTraceShellRefusedWholePath = "the shell refused the whole path";
inline constexpr std::string_view kTraceShellRefusedShortForm = "the shell refused the short form";
