#pragma once
// How a test program of the Windows side ends, so that whoever runs it (ctest, or the
// Windows test bundle's run-tests.cmd) can tell three outcomes apart:
//   0   every test that ran passed, at least one of them in full
//   77  every test that ran was skipped, because this Windows lacks what they need; the
//       program has printed one line "skipped: <why>" (the first test's reason)
//   1   a test failed (or none ran)
// ctest counts 77 as a failure, so a suite that ctest runs in a Windows made for it
// cannot pass there by skipping.

#include <string>
#include <vector>

constexpr int kSuiteSkipped = 77;

// InitGoogleTest on this program's command line as Windows holds it, in UTF-8 (paths in
// any script reach it whole); returns the arguments GoogleTest left, the program first.
std::vector<std::string> InitSuite();

// RUN_ALL_TESTS, then the exit code above. Call after InitGoogleTest.
int RunSuite();
