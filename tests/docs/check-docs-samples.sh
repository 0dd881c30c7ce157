#!/usr/bin/env bash
# The documentation check on small documents of its own: it must pass on samples and
# figures that match their runs, fail on a changed word, a missing run, an unknown run, a
# traced line no table row explains, a trace wording no row holds, a changed size and a
# stale count, and its write mode must mend a changed sample and a changed figure.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
checker=$here/scripts/docs-samples.py
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir -p "$root/build/samples" "$root/build/demo" "$root/launcher"
printf 'unit: passed\nshortcut: passed\n2 passed, 0 failed, 0 skipped\n' >"$root/build/samples/suites.out"
cat >"$root/launcher/trace_texts.h" <<'EOF'
inline constexpr std::string_view kTraceWorkingDirectory = "working directory";
inline constexpr std::string_view kTraceChosen = "chosen";
// A line the demo does not trace: only the row proves it is explained.
inline constexpr std::string_view kTraceNoCandidate = "no candidate found";
EOF
# The release archive of the reproducibility check, and the unit suite's list.
mkdir -p "$root/build/reproducible/first/dist" "$root/stage"
head -c 47616 /dev/zero >"$root/stage/launcher.exe"
printf 'text\n' >"$root/stage/USAGE.txt"
(cd "$root/stage" && zip -q "$root/build/reproducible/first/dist/launcher-1.0.0.zip" launcher.exe USAGE.txt)
printf 'SplitTest.\n  Blanks\n  Quotes\nBuildTest.\n  Empty\n' >"$root/build/samples/unit-tests.txt"
cat >"$root/build/demo/output.txt" <<'EOF'
== C:\Demo\win32\launcher.exe

-- a run
   in C:\Demo\win32\Produkt
   > C:\Demo\win32\launcher-trace.exe 4711
          9 ms  launcher-trace: started C:\Demo\win32\launcher.exe as process 276 in C:\Demo\win32\Produkt
         24 ms  launcher: working directory: C:\Demo\win32\Produkt\
         26 ms  launcher: chosen: C:\Demo\win32\Produkt\KXMain.exe
         55 ms  launcher-trace: the launcher ended with exit code 0 after 55 ms

EOF
cat >"$root/good.md" <<'EOF'
# Fixture

<!-- sample: output suites.out -->
```
unit: passed
shortcut: passed
2 passed, 0 failed, 0 skipped
```

<!-- sample: demo-trace win32 Produkt -->
```
launcher: working directory: C:\Demo\win32\Produkt\
launcher: chosen: C:\Demo\win32\Produkt\KXMain.exe
```

<!-- sample: demo-tool win32 Produkt -->
```
> C:\Demo\win32\launcher-trace.exe 4711
     9 ms  launcher-trace: started C:\Demo\win32\launcher.exe as process 276 in C:\Demo\win32\Produkt
    24 ms  launcher: working directory: C:\Demo\win32\Produkt\
    26 ms  launcher: chosen: C:\Demo\win32\Produkt\KXMain.exe
    55 ms  launcher-trace: the launcher ended with exit code 0 after 55 ms
```

<!-- explains: demo-trace -->
| line | what it means |
|---|---|
| `working directory: …` | the folder |
| `chosen: …` | the program |
| `no candidate found` | the second message |

The program has <!-- figure: size launcher.exe -->47,616<!-- /figure --> bytes; the archive
holds <!-- figure: release-file-count -->2<!-- /figure --> files; the unit suite has
<!-- figure: unit-tests -->3<!-- /figure --> tests in <!-- figure: unit-groups -->2<!-- /figure --> groups.
EOF
cat >"$root/good.txt" <<'EOF'
Plain text:
    <!-- sample: output suites.out -->
    unit: passed
    shortcut: passed
    2 passed, 0 failed, 0 skipped
    <!-- end of sample -->
<!-- explains: demo-trace -->
working directory: ...
    the folder
chosen: ... / no candidate found
    the program, or none
<!-- end of table -->
EOF

failures=0
# expect PASS|FAIL WHAT TEXT-IN-OUTPUT FILE...
expect() {
    local want=$1 what=$2 needle=$3
    shift 3
    local status=0
    "$checker" check --root "$root" "$@" >"$root/out" 2>&1 || status=$?
    if [[ $want == PASS && $status -ne 0 || $want == FAIL && $status -eq 0 ]] ||
        ! grep -qF -- "$needle" "$root/out"; then
        echo "docs check, $what: expected $want with \"$needle\", got exit code $status:" >&2
        cat "$root/out" >&2
        failures=$((failures + 1))
    fi
}

expect PASS "matching samples and figures" "4 samples and 4 figures match" "$root/good.md" "$root/good.txt"

# launcher-trace's times and the process id vary from run to run; its words do not.
sed 's/    24 ms/   131 ms/; s/as process 276/as process 1044/; s/after 55 ms/after 8 ms/' \
    "$root/good.md" >"$root/other-times.md"
expect PASS "other times and process id" "3 samples and 4 figures match" "$root/other-times.md"
sed 's/ms  launcher: chosen/ms  launcher: picked/' "$root/good.md" >"$root/tool-word.md"
expect FAIL "a changed word in launcher-trace's lines, its diff without the times" "+N ms  launcher: chosen" \
    "$root/tool-word.md"

sed 's/shortcut: passed/shortcut: pased/' "$root/good.md" >"$root/changed.md"
expect FAIL "a changed word" "+shortcut: passed" "$root/changed.md"
sed 's/    shortcut: passed/    shortcut: failed/' "$root/good.txt" >"$root/changed.txt"
expect FAIL "a changed word in plain text" "-    shortcut: failed" "$root/changed.txt"

sed 's/output suites.out/output gone.out/' "$root/good.md" >"$root/missing.md"
expect FAIL "a sample with no run" "build/samples/gone.out is missing" "$root/missing.md"
sed 's/sample: output/sample: guessed/' "$root/good.md" >"$root/unknown.md"
expect FAIL "a sample of an unknown run" "no run is known as 'guessed'" "$root/unknown.md"

grep -v '^| `chosen' "$root/good.md" >"$root/unexplained.md"
expect FAIL "a traced line without a row" "explains the traced line 'launcher: chosen:" \
    "$root/unexplained.md"
sed 's/^| `chosen: …`/| `picked: …` | x |\n| `chosen: …`/' "$root/good.md" >"$root/unknown-row.md"
expect FAIL "a row the trace does not hold" "no line that begins 'picked'" "$root/unknown-row.md"

grep -v '^| `no candidate' "$root/good.md" >"$root/no-row.md"
expect FAIL "a trace wording without a row" "no row of the table holds the trace's wording 'no candidate found'" \
    "$root/no-row.md"
sed 's| / no candidate found||' "$root/good.txt" >"$root/no-row.txt"
expect FAIL "a trace wording without a row in plain text" "holds the trace's wording 'no candidate found'" \
    "$root/no-row.txt"
grep -v '^<!-- end of table' "$root/good.txt" >"$root/open-table.txt"
expect FAIL "a plain-text table without its end" "the table has no line" "$root/open-table.txt"

sed 's/-->47,616</-->48,128</' "$root/good.md" >"$root/size.md"
expect FAIL "a changed size" "reads '48,128', this run gives '47,616'" "$root/size.md"
sed 's/unit-tests -->3</unit-tests -->2</' "$root/good.md" >"$root/count.md"
expect FAIL "a stale count" "figure 'unit-tests' reads '2', this run gives '3'" "$root/count.md"
sed 's/size launcher.exe/size launcher64.exe/' "$root/good.md" >"$root/no-program.md"
expect FAIL "the size of a program the release lacks" "the release archive holds no launcher64.exe" \
    "$root/no-program.md"
printf 'Ships: <!-- figure: unit-tests -->3<!-- /figure -->\n' >"$root/figure.txt"
expect FAIL "a figure marker in plain text" "no figure markers" "$root/figure.txt"

# The words beside a launch-cost sample say whether its own figures met their targets.
cat >"$root/bench.md" <<'EOF'
```
Launch cost under Wine, 32-bit: 20 rounds
  b/a: time 2.34, peak working set 0.935   (targets: time at most 2.15, working set at most 1.05)
```
The launcher <!-- figure: bench-targets win32 -->met<!-- /figure --> its targets.
EOF
expect FAIL "a missed target called met" "reads 'met', this run gives 'missed'" "$root/bench.md"
sed 's/-->met</-->missed</' "$root/bench.md" >"$root/bench-said.md"
expect PASS "a missed target said" "0 samples and 1 figures match" "$root/bench-said.md"
cat >"$root/goal.md" <<'EOF'
```
Launch cost under Wine, 64-bit: 20 rounds
  f/b: time 1.63, the launcher through launcher-trace against the launcher alone   (goal: at most 1.6)
```
Through the tool it <!-- figure: bench-goal win64 -->met<!-- /figure --> its goal.
EOF
expect FAIL "a missed goal called met" "reads 'met', this run gives 'missed'" "$root/goal.md"

# make test's own time: compared only inside make test, which gives its start.
printf 'make test takes <!-- figure: make-test-minutes -->5 to 9<!-- /figure --> minutes.\n' >"$root/time.md"
LAUNCHER_TEST_STARTED=$(($(date +%s) - 420)) expect PASS "make test's time in its range" "took 7.0 min" "$root/time.md"
LAUNCHER_TEST_STARTED=$(($(date +%s) - 720)) expect PASS "make test's time outside its range, said" \
    "note: this make test took 12.0 min, outside the 5 to 9 min the text gives" "$root/time.md"
printf 'make test takes <!-- figure: make-test-minutes -->about 7<!-- /figure --> minutes.\n' >"$root/time-unread.md"
LAUNCHER_TEST_STARTED=$(date +%s) expect FAIL "make test's time not written as a range" \
    "must read 'A to B'" "$root/time-unread.md"

# The launch cost: its words, sizes and imports are compared; its date, the machine's
# processors and load, and every measured figure vary from run to run.
cat >"$root/build/samples/launch-cost.txt" <<'EOF'
make bench ROUNDS=20, 2027-01-03 11:19 UTC, wine-8.0 (Debian 8.0~repack-4), 2 processors, load average 1.48 2.80 4.22 at the start
  (b)  launcher.exe                 77.0 ms    60.2 ..   78.4    58.8 ..   79.5        6.69 MiB
  launcher.exe imports at start: KERNEL32.dll msvcrt.dll
EOF
cat >"$root/cost.md" <<'EOF'
<!-- sample: launch-cost -->
```
make bench ROUNDS=20, 2026-12-30 09:02 UTC, wine-8.0 (Debian 8.0~repack-4), 15 processors, load average 0.31 0.52 1.01 at the start
  (b)  launcher.exe                 57.1 ms    56.0 ..   74.6    55.7 ..   77.5        6.91 MiB
  launcher.exe imports at start: KERNEL32.dll msvcrt.dll
```
<!-- end of sample -->
EOF
expect PASS "the launch cost of another day, machine and load" "1 samples and 0 figures match" "$root/cost.md"
sed 's/KERNEL32.dll msvcrt.dll/KERNEL32.dll USER32.dll msvcrt.dll/' "$root/cost.md" >"$root/cost-imports.md"
expect FAIL "the launch cost with other imports" "+ launcher.exe imports at start: KERNEL32.dll msvcrt.dll" \
    "$root/cost-imports.md"

cp "$root/changed.md" "$root/mended.md"
sed -i 's/-->47,616</-->48,128</' "$root/mended.md"
"$checker" write --root "$root" "$root/mended.md" >/dev/null
expect PASS "a sample and a figure rewritten from their runs" "3 samples and 4 figures match" "$root/mended.md"

if [[ $failures -ne 0 ]]; then
    echo "the documentation check failed $failures of its own cases" >&2
    exit 1
fi
echo "docs check: passes matching samples and figures, fails changed, missing and unknown ones"
