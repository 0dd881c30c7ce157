#pragma once
// The trace line of a tested path that is not taken: "<missing>: <path>" when nothing is
// there (or a directory is), and, when the system could not tell, "<not tested>, error N
// (<system text>): <path>", the text's "%1" filled with the path, so that a denied access
// or a network path that is gone is not read as a missing file.

#include <string>
#include <string_view>

#include "host/host_operations.h"

// `missing` and `notTested` are the marker's or a candidate's wording (trace_texts.h);
// `test` is what RegularFileExists answered for `path`, with `exists` false.
void TraceNotTaken(const HostOperations& host, std::string_view missing,
                   std::string_view notTested, const FileTest& test, const std::string& path);
