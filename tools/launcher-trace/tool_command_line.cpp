/*
 * Splits the tool's command line by the Windows quoting rules and decides from it whether to show
 * help, refuse, replay a shortcut or pass arguments to the launcher. SplitToolCommandLine records
 * where each later argument begins in the raw line. ReadToolRequest uses the unquoted values to
 * recognise options, then cuts the launcher's arguments out of the raw line at such a position, so
 * their quotes and spacing arrive unchanged.
 */
#include "tools/launcher-trace/tool_command_line.h"

#include "tools/launcher-trace/utf16_text.h"

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::size_t SkipBlanks(std::u16string_view line, std::size_t at) {
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return at;
}

// The program name follows simpler rules than the arguments: a backslash is an ordinary character
// and a quote matters only at the very start. An unclosed quote takes the rest of the line.
CommandLineArgument ProgramName(std::u16string_view line) {
    CommandLineArgument name;
    std::size_t at = 0;
    if (!line.empty() && line[0] == u'"') {
        const std::size_t close = line.find(u'"', 1);
        const std::size_t valueEnd = close == std::u16string_view::npos ? line.size() : close;
        name.value = line.substr(1, valueEnd - 1);
        at = close == std::u16string_view::npos ? line.size() : close + 1;
    }
    // Text right behind the closing quote still belongs to the name: "a b"c gives a bc.
    while (at < line.size() && !IsBlank(line[at])) {
        name.value.push_back(line[at++]);
    }
    name.end = at;
    return name;
}

// Must begin on a character that is not blank; that way at least one is consumed and the splitting
// loop moves on.
CommandLineArgument ArgumentAt(std::u16string_view line, std::size_t begin) {
    CommandLineArgument argument;
    argument.begin = begin;
    bool quoted = false;
    std::size_t at = begin;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == u'\\') {
            ++backslashes;
            ++at;
        }
        if (at < line.size() && line[at] == u'"') {
            // Backslashes before a quote count in pairs: two give one backslash and leave the
            // quote to open or close, three give one backslash and a literal quote.
            argument.value.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 1) {
                argument.value.push_back(u'"');
            } else if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                // Inside quotes a doubled quote stands for one and the quoting goes on, so "a""b"
                // gives a"b.
                argument.value.push_back(u'"');
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            // Without a quote behind them backslashes are literal, as in C:\dir\file. The check
            // below is needed because they may have ended the line or the argument.
            argument.value.append(backslashes, u'\\');
            if (at < line.size() && (quoted || !IsBlank(line[at]))) {
                argument.value.push_back(line[at++]);
            }
        }
    }
    argument.end = at;
    return argument;
}

bool EndsWithLnk(std::u16string_view value) {
    if (value.size() < 4) {
        return false;
    }
    std::u16string_view end = value.substr(value.size() - 4);
    const char16_t* lnk = u".lnk";
    for (std::size_t i = 0; i < 4; ++i) {
        // Folds ASCII capitals only, so .LNK and .Lnk match whatever the locale.
        const char16_t c = end[i] >= u'A' && end[i] <= u'Z' ? end[i] + (u'a' - u'A') : end[i];
        if (c != lnk[i]) {
            return false;
        }
    }
    return true;
}

ToolRequest Refused(std::string error) {
    // Starts from a fresh request, so options already read do not go along with the error.
    ToolRequest request;
    request.action = ToolAction::Refuse;
    request.error = std::move(error);
    return request;
}

}  // namespace

std::vector<CommandLineArgument> SplitToolCommandLine(std::u16string_view line) {
    std::vector<CommandLineArgument> arguments{ProgramName(line)};
    for (std::size_t at = SkipBlanks(line, arguments[0].end); at < line.size();
         at = SkipBlanks(line, arguments.back().end)) {
        arguments.push_back(ArgumentAt(line, at));
    }
    return arguments;
}

ToolRequest ReadToolRequest(std::u16string_view line) {
    const std::vector<CommandLineArgument> arguments = SplitToolCommandLine(line);
    ToolRequest request;
    // Index 0 is the program name.
    std::size_t next = 1;
    bool endOfOptions = false;
    for (; next < arguments.size() && !endOfOptions; ++next) {
        const std::u16string& value = arguments[next].value;
        if (value == u"--help" || value == u"-h" || value == u"/?") {
            ToolRequest help;
            help.action = ToolAction::Help;
            return help;
        }
        if (value == u"--") {
            // The loop still steps past this argument before it stops, so next lands on the first
            // one behind it.
            endOfOptions = true;
        } else if (value == u"--launcher" || value == u"--in") {
            if (next + 1 == arguments.size()) {
                return Refused(Utf8Of(value) + " needs a value: " +
                               (value == u"--in" ? "--in FOLDER" : "--launcher PATH"));
            }
            (value == u"--in" ? request.folder : request.launcher) = arguments[++next].value;
        } else if (value.size() > 1 && value[0] == u'-' && value[1] == u'-') {
            return Refused("unknown option " + Utf8Of(value) + " (launcher-trace --help "
                           "shows the usage; \"--\" hands what follows to the launcher)");
        } else {
            // The first argument that is no option ends the options, even one with a single dash
            // such as -x; what follows belongs to the launcher.
            break;
        }
    }
    if (next == arguments.size()) {
        return request;
    }
    // A shortcut has to be the last argument and the first after the options. With "--" before it,
    // or more arguments behind it, a .lnk name is passed to the launcher as text.
    if (!endOfOptions && next + 1 == arguments.size() && EndsWithLnk(arguments[next].value)) {
        if (!request.launcher.empty() || !request.folder.empty()) {
            return Refused("a shortcut names its own launcher and folder: --launcher and --in "
                           "do not go with it");
        }
        request.action = ToolAction::ReplayShortcut;
        request.shortcut = arguments[next].value;
        return request;
    }
    // From --in C:\w one "two  three" this takes one "two  three", quotes and both blanks
    // included.
    request.arguments = line.substr(arguments[next].begin);
    return request;
}
