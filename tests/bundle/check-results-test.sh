#!/usr/bin/env bash
# The check of the bundle's JUnit file against its console, on a run with a suite made to
# fail: the archive's host_operations_tests.exe replaced by the probe, which ends with exit
# code 3 and writes no report; deep_path_tests.exe told it runs on Windows 10 1809 (build
# 17763), which ignores the UTF-8 setting, so that it skips; no display, so that every
# end-to-end suite skips. The run must say so, line by line and in its closing line, and
# exit with 1; check-results.py must find the file agreeing with it and fail for the failed
# suite (exit code 1); and it must find a file that hides the failure, or a closing line
# that does not count it, disagreeing (exit code 2). Needs the project's Wine prefix
# (scripts/with-wine-display.sh).
#   check-results-test.sh ARCHIVE
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 ARCHIVE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
folder="$root/crafted bundle"
mkdir -p "$folder"
unzip -q "$1" -d "$folder"
cp "$folder/probe_target.exe" "$folder/host_operations_tests.exe"

set +e
(cd "$folder" && env -u DISPLAY PROBE_EXIT_CODE=3 PROBE_RECORD="Z:$root/record.txt" \
     LAUNCHER_TESTS_WINDOWS_BUILD=17763 wine cmd /c run-tests.cmd "Z:$root/results.xml" \
     </dev/null 2>&1) | tr -d '\r' > "$root/console"
code=${PIPESTATUS[0]}
set -e
failures=0
fail() {
    echo "check-results-test: $*" >&2
    failures=$((failures + 1))
}
expect_line() {
    grep -qxE "$1" "$root/console" || fail "no line like '$1' in the run's output"
}
expect_line 'host-operations: FAILED, exit code 3'
expect_line 'deep-paths: skipped: needs the UTF-8 code page, .*this Windows is build 17763, which ignores a program manifest.s activeCodePage setting.*'
expect_line 'launch: skipped: no X display .*'
[[ $(tail -n 1 "$root/console") =~ ^1\ passed,\ 1\ failed,\ [0-9]+\ skipped$ ]] ||
    fail "closing line: $(tail -n 1 "$root/console")"
[[ $code -eq 1 ]] || fail "run-tests.cmd ended with exit code $code, not 1"

check() {  # EXPECTED RESULTS CONSOLE WHAT
    set +e
    "$here/check-results.py" "$2" "$3" 2>"$root/check.err"
    local got=$?
    set -e
    [[ $got -eq $1 ]] || fail "$4: check-results.py ended with $got, not $1: $(cat "$root/check.err")"
}
check 1 "$root/results.xml" "$root/console" "the run with a failed suite"
sed 's/<failure /<skipped /; s#</failure>#</skipped>#' "$root/results.xml" >"$root/hidden.xml"
check 2 "$root/hidden.xml" "$root/console" "a file that hides the failure"
sed '$ s/1 failed/0 failed/' "$root/console" >"$root/miscounted"
check 2 "$root/results.xml" "$root/miscounted" "a closing line that does not count it"

if ((failures > 0)); then
    echo "--- the run's output:" >&2
    cat "$root/console" >&2
    exit 1
fi
echo "check-results-test: the failed suite is reported alike in the JUnit file and on the console, and the check fails for it"
