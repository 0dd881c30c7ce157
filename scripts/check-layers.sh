#!/usr/bin/env bash
# Only the Windows layer sees a Windows header: every C++ file of the project outside
# host/windows/ and the Windows programs of the tests, the demo and the bench is run
# through the 64-bit mingw-w64 preprocessor (so is launcher-trace's own code outside its
# windows/ folder), and the check fails when any header it
# reaches, however indirectly, is a Windows header (<windows.h> and the headers every
# part of the Windows API pulls in) or the Windows layer's own way to them.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix

# Rooms of Windows programs, and the Windows-side files of tests/support, which may.
allowed='^(host/windows/|tools/launcher-trace/windows/|tests/windows/|tests/e2e/|demo/|bench/launch_cost\.cpp$|bench/process_run\.|tests/support/probe_target\.cpp$|tests/support/wide_text\.h$)'
windows_header='(^|/)(windows|windef|winnt|winbase|winuser)\.h$|^host/windows/windows_api\.h$|^tools/launcher-trace/windows/windows_calls\.h$'

# The headers that `file` reaches, one a line, as the preprocessor names them.
headers_of() {
    "$compiler" -std=c++20 -I. -M -MG -x c++ "$1" 2>/dev/null |
        tr ' \\' '\n\n' | sed -n 's#^\./##; /\.h$/p'
}

# The check must see what it is there to see: a file that reaches the Windows layer's
# header through another one.
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe"' EXIT
echo '#include "host/windows/dll_search.h"' >"$probe"
if ! grep -Eq "$windows_header" <<<"$(headers_of "$probe")"; then
    echo "check-layers: the preprocessor did not report <windows.h> behind dll_search.h" >&2
    exit 1
fi

failures=0
checked=0
while IFS= read -r file; do
    [[ "$file" =~ $allowed ]] && continue
    checked=$((checked + 1))
    found=$(grep -E -m 1 "$windows_header" <<<"$(headers_of "$file")" || true)
    if [[ -n "$found" ]]; then
        echo "check-layers: $file reaches the Windows header $found; only host/windows/ may" >&2
        failures=$((failures + 1))
    fi
done < <(git ls-files '*.cpp' '*.h')

if [[ $failures -gt 0 ]]; then
    exit 1
fi
echo "check-layers: none of the $checked files outside the Windows layer reaches a Windows header"
