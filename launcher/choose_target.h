#pragma once
// Picks the program to start: the first regular candidate that exists in the working
// directory; when none does, and only then, USERDOMAIN is read, and a value that holds
// "qrVan" (byte-exact, anywhere) admits the developer candidates in their order.
// Returns the bare file name, or the empty text when nothing was found. Traces each
// path it tests and what it made of USERDOMAIN.

#include <string>

#include "host/host_operations.h"

// `workingDirectory` ends with a backslash; each tested path is it followed by a name.
std::string ChooseTarget(const HostOperations& host, const std::string& workingDirectory);
