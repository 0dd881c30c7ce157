#pragma once
// Picks the program to start: the first regular candidate that exists in the working
// directory and that this Windows can run; when none does, and only then, USERDOMAIN is
// read, and a value that holds "qrVan" (byte-exact, anywhere) admits the developer
// candidates in their order. A candidate whose image is for a machine this Windows
// cannot run (a 64-bit program on 32-bit Windows) is passed over as if it were absent,
// so a folder that holds both builds starts the one that runs; names decide nothing of
// this. Returns the bare file name, or the empty text when nothing was found. Traces
// each path it tests, what became of it, and what it made of USERDOMAIN.

#include <string>

#include "host/host_operations.h"

// `workingDirectory` ends with a backslash; each tested path is it followed by a name.
std::string ChooseTarget(const HostOperations& host, const std::string& workingDirectory);
