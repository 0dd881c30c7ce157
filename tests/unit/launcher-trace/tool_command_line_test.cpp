// launcher-trace's own command line: options first, then the launcher's arguments handed
// on exactly as typed; a lone shortcut replayed; anything else refused with one line.

#include "tools/launcher-trace/tool_command_line.h"
#include "tools/launcher-trace/utf16_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

// Readable failures: the texts in UTF-8.
void PrintTo(const ToolRequest& request, std::ostream* out) {
    *out << "action " << static_cast<int>(request.action) << ", launcher \""
         << Utf8Of(request.launcher) << "\", folder \"" << Utf8Of(request.folder)
         << "\", shortcut \"" << Utf8Of(request.shortcut) << "\", arguments \""
         << Utf8Of(request.arguments) << "\", error \"" << request.error << "\"";
}

namespace {

struct RequestCase {
    std::u16string line;
    ToolRequest expected;
};

ToolRequest Started(std::u16string launcher, std::u16string folder, std::u16string arguments) {
    return {ToolAction::RunLauncher, launcher, folder, u"", arguments, ""};
}

ToolRequest Shortcut(std::u16string path) {
    return {ToolAction::ReplayShortcut, u"", u"", path, u"", ""};
}

ToolRequest Refusal(std::string error) {
    return {ToolAction::Refuse, u"", u"", u"", u"", error};
}

const ToolRequest kHelp{ToolAction::Help, u"", u"", u"", u"", ""};

TEST(ToolRequestTest, ReadsOptionsAndHandsTheRestOnAsTyped) {
    const std::vector<RequestCase> rows = {
        {u"launcher-trace", Started(u"", u"", u"")},
        {u"launcher-trace   ", Started(u"", u"", u"")},
        // The tail begins at the first argument and keeps every quote and blank.
        {u"launcher-trace 4711 \"Q 2\"", Started(u"", u"", u"4711 \"Q 2\"")},
        {u"\"C:\\Tools\\launcher-trace.exe\"  4711   \"Q  2\" ", Started(u"", u"", u"4711   \"Q  2\" ")},
        {u"launcher-trace \\\"a b\\\\\" c", Started(u"", u"", u"\\\"a b\\\\\" c")},
        {u"launcher-trace --launcher launcher64.exe 1", Started(u"launcher64.exe", u"", u"1")},
        {u"launcher-trace --in \"C:\\Mein Produkt\" --launcher \"D:\\x y\\l.exe\"",
         Started(u"D:\\x y\\l.exe", u"C:\\Mein Produkt", u"")},
        {u"launcher-trace --in \"C:\\\u0141\u00f3d\u017a \u03a9\" a", Started(u"", u"C:\\\u0141\u00f3d\u017a \u03a9", u"a")},
        // Options stop at the first argument that is none; later ones are the launcher's.
        {u"launcher-trace 1 --in x --bogus", Started(u"", u"", u"1 --in x --bogus")},
        {u"launcher-trace -- --help x.lnk", Started(u"", u"", u"--help x.lnk")},
        {u"launcher-trace -x", Started(u"", u"", u"-x")},
        {u"launcher-trace C:\\Links\\Produkt.lnk", Shortcut(u"C:\\Links\\Produkt.lnk")},
        {u"launcher-trace \"C:\\My Links\\Produkt starten.LNK\"", Shortcut(u"C:\\My Links\\Produkt starten.LNK")},
        // A shortcut's name with more after it, or after "--", is an argument.
        {u"launcher-trace a.lnk b", Started(u"", u"", u"a.lnk b")},
        {u"launcher-trace -- a.lnk", Started(u"", u"", u"a.lnk")},
        {u"launcher-trace lnk", Started(u"", u"", u"lnk")},
        {u"launcher-trace --help", kHelp},
        {u"launcher-trace --in x -h", kHelp},
        {u"launcher-trace /?", kHelp},
        {u"launcher-trace --bogus 1",
         Refusal("unknown option --bogus (launcher-trace --help shows the usage; \"--\" hands "
                 "what follows to the launcher)")},
        {u"launcher-trace --launcher", Refusal("--launcher needs a value: --launcher PATH")},
        {u"launcher-trace --launcher x --in", Refusal("--in needs a value: --in FOLDER")},
        {u"launcher-trace --in C:\\ a.lnk",
         Refusal("a shortcut names its own launcher and folder: --launcher and --in do not go "
                 "with it")},
    };
    for (const RequestCase& row : rows) {
        SCOPED_TRACE(std::string(row.line.begin(), row.line.end()));
        EXPECT_EQ(ReadToolRequest(row.line), row.expected);
    }
}

struct SplitCase {
    std::u16string line;
    std::vector<std::u16string> values;
};

// The C runtime's rules for the values; where each argument's text lies is checked by
// the tails above.
TEST(ToolRequestTest, SplitsAsTheCRuntimeDoes) {
    const std::vector<SplitCase> rows = {
        {u"", {u""}},
        {u"\"C:\\Program Files\\t.exe\"x y", {u"C:\\Program Files\\t.exex", u"y"}},
        {u"t a\tb", {u"t", u"a", u"b"}},
        {u"t \"a b\" c\"d e\"f", {u"t", u"a b", u"cd ef"}},
        {u"t a\\\\\\\"b", {u"t", u"a\\\"b"}},     // 3 backslashes, quote: 1 and a quote
        {u"t a\\\\\"b c\"", {u"t", u"a\\b c"}},   // 2 backslashes, quote: 1, quoting toggles
        {u"t a\\b\\\\ c", {u"t", u"a\\b\\\\", u"c"}},  // no quote after: as they are
        {u"t \"a\"\"b\"", {u"t", u"a\"b"}},       // "" inside quotes: a literal quote
        {u"t \"", {u"t", u""}},
        {u"t \"\"", {u"t", u""}},
    };
    for (const SplitCase& row : rows) {
        SCOPED_TRACE(std::string(row.line.begin(), row.line.end()));
        std::vector<std::u16string> values;
        for (const CommandLineArgument& argument : SplitToolCommandLine(row.line)) {
            values.push_back(argument.value);
        }
        EXPECT_EQ(values, row.values);
    }
}

}  // namespace
