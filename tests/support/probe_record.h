#pragma once
// The exit code of the probe target (probe_target.cpp) when it cannot write its record:
// the run then says so through the exit code the launcher traces, rather than looking
// like a target that was never started. 0x7E57; no test tells the probe to end with it.
inline constexpr unsigned long kProbeCannotRecord = 0x7E57;
