#include "rules/build_command_line.h"

std::string BuildCommandLine(std::string_view path, std::string_view arguments) {
    const bool alreadyQuoted = path.find('"') != std::string_view::npos;
    std::string line;
    line.reserve(path.size() + arguments.size() + 4);
    if (alreadyQuoted) {
        line.append(path);
    } else {
        line.append(1, '"').append(path).append(1, '"');
    }
    line.append("  ").append(arguments);
    return line;
}
