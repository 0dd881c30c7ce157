#!/usr/bin/env bash
# The documentation check on small documents of its own: it must pass on samples that
# match their runs, fail on a changed word, a missing run, an unknown run and a traced
# line no table row explains, and its write mode must mend a changed sample.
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
EOF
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
EOF
cat >"$root/good.txt" <<'EOF'
Plain text:
    <!-- sample: output suites.out -->
    unit: passed
    shortcut: passed
    2 passed, 0 failed, 0 skipped
    <!-- end of sample -->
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

expect PASS "matching samples" "4 samples match" "$root/good.md" "$root/good.txt"

# launcher-trace's times and the process id vary from run to run; its words do not.
sed 's/    24 ms/   131 ms/; s/as process 276/as process 1044/; s/after 55 ms/after 8 ms/' \
    "$root/good.md" >"$root/other-times.md"
expect PASS "other times and process id" "3 samples match" "$root/other-times.md"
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

cp "$root/changed.md" "$root/mended.md"
"$checker" write --root "$root" "$root/mended.md" >/dev/null
expect PASS "a sample rewritten from its run" "3 samples match" "$root/mended.md"

if [[ $failures -ne 0 ]]; then
    echo "the documentation check failed $failures of its own cases" >&2
    exit 1
fi
echo "docs check: passes matching samples, fails changed, missing and unknown ones"
