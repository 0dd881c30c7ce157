#pragma once
// The target's arguments: the fixed prefix, then the command template with "%1".."%6"
// replaced by the launcher's parameters 1..6 in ascending order; a placeholder past the
// parameter count is removed. Each round searches the whole text as the earlier rounds
// left it, so a later placeholder inside an inserted value is replaced too. Parameters
// after the sixth are dropped. Nothing is quoted, escaped or cut: every value reaches
// the target whole.
//
// Reads ParameterCount once, then Parameter(i) once for each i from 1 to the smaller of
// 6 and the count, and calls nothing else of the host.

#include <string>

#include "host/host_operations.h"

std::string BuildArgumentString(const HostOperations& host);
