#pragma once
// Ends the process at once with `exitCode`; nothing after the call runs.

[[noreturn]] void EndProcess(unsigned exitCode);
