/*
 * Builds the parameter table from the module name and the command line, then answers lookups by
 * index. Splitting happens once, in MakeParameterTable; the lookups only read the result.
 */
#include "rules/parameter_table.h"

#include <utility>

#include "rules/short_text.h"
#include "rules/split_command_line.h"

ParameterTable MakeParameterTable(std::string moduleFileName, std::string_view commandLine,
                                  const TextEncoding& encoding) {
    return ParameterTable{std::move(moduleFileName), encoding, SplitParameters(commandLine)};
}

int ParameterCountOf(const ParameterTable& table) {
    return static_cast<int>(table.parameters.size());
}

std::string ParameterOf(const ParameterTable& table, int index) {
    if (index == 0) {
        return CutToShortText(table.moduleFileName, table.encoding);
    }
    if (index < 1 || index > ParameterCountOf(table)) {
        return std::string();
    }
    // Entry 0 is not in the vector, so index 1 reads element 0.
    return table.parameters[static_cast<std::size_t>(index - 1)];
}
