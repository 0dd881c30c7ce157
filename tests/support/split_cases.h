#pragma once
// The launcher's command-line splitting as a table, shared by the unit tests (the rule
// itself) and the end-to-end suite (the real program under Wine), so both prove the same
// rows. Every row can be delivered through CreateProcessA: none holds a zero byte.

#include <string>
#include <vector>

struct SplitCase {
    std::string commandLine;
    std::vector<std::string> parameters;  // what the splitting yields after the program name
};

inline std::vector<SplitCase> SplitCases() {
    return {
        {"prog", {}},
        {"prog a b", {"a", "b"}},
        {"   prog   a   ", {"a"}},
        {R"("C:\Program Files\App\prog.exe" a b)", {"a", "b"}},
        {R"("C:\a b\prog.exe a b)", {}},
        {R"("" a)", {"a"}},
        {R"(prog "a b" c)", {"a b", "c"}},
        {R"(prog a "" b)", {"a", "", "b"}},
        {R"(prog "" "" "")", {"", "", ""}},
        {R"(prog ")", {""}},
        {R"(prog ab"cd ef"gh)", {"abcd efgh"}},
        {R"(prog "a""b")", {"ab"}},
        {R"(prog a"" b)", {"a", "b"}},
        {R"(prog "a "" b")", {"a  b"}},
        {R"(prog x"y z"" w)", {"xy z w"}},
        {R"(prog """ b c)", {" b c"}},
        {R"(prog """a b""")", {"a b"}},
        {R"(prog "open end)", {"open end"}},
        {R"(prog "C:\dir\" next)", {"C:\\dir\\", "next"}},
        {R"(prog a\"b c)", {"a\\b c"}},
        {"prog\ta\x01" "b", {"a", "b"}},
        {"prog a\r\nb", {"a", "b"}},
        {"prog \"a\tb\"", {"a\tb"}},
        {"prog a\xA0" "b", {"a\xA0" "b"}},
        {"prog 1 2 3 4 5 6 7 8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        // 0x7F is no separator; four quotes make one empty token; control bytes inside
        // quoting stay in the token.
        {"prog a\x7F" "b", {"a\x7F" "b"}},
        {R"(prog """" x)", {"", "x"}},
        {"prog \"\x1F\"", {"\x1F"}},
    };
}
