#pragma once
// How a test program of the Windows side ends, so that whoever runs it (ctest, or the
// Windows test bundle's run-tests.cmd) can tell three outcomes apart:
//   0   every test that ran passed, at least one of them in full
//   77  every test that ran was skipped, because this Windows lacks what they need; the
//       program has printed one line "skipped: <why>" (the first test's reason)
//   1   a test failed (or none ran)
// ctest counts 77 as a failure, so a suite that ctest runs in a Windows made for it
// cannot pass there by skipping.

constexpr int kSuiteSkipped = 77;

// RUN_ALL_TESTS, then the exit code above. Call after InitGoogleTest.
int RunSuite();
