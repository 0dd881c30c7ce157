#pragma once
// The parameter table: entry 0 is the launcher's module file name, entries 1 and on are
// the command-line tokens after the program-name token, each whole. It is built once at
// start-up and only read afterwards; every answer is a copy.

#include <string>
#include <string_view>
#include <vector>

#include "rules/text_encoding.h"

struct ParameterTable {
    std::string moduleFileName;
    TextEncoding encoding;  // of the module file name, for its cut
    std::vector<std::string> parameters;  // parameter i is parameters[i - 1]
};

// Splits `commandLine` by the launcher's rules and drops its program-name token.
ParameterTable MakeParameterTable(std::string moduleFileName, std::string_view commandLine,
                                  const TextEncoding& encoding);

// The number of parameters after the program name; 0 when the line holds no token at all.
int ParameterCountOf(const ParameterTable& table);

// Index 0: the module file name cut to 255 characters. 1..count: that parameter, whole.
// Any other index: the empty text.
std::string ParameterOf(const ParameterTable& table, int index);
