#!/usr/bin/env bash
# Runs a Windows program under Wine as on a 32-bit Windows: in a 32-bit-only prefix
# (WINEARCH=win32), made once under build/ and kept for later runs, with its background
# services started inside the current display. Ends that prefix's Wine server afterwards.
#   on-32-bit-windows.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=$here/build/wine-prefix-win32
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
"$here/scripts/wine-prefix.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
# Detached from the test's output, which the services would otherwise keep open.
wine cmd /c exit </dev/null >/dev/null 2>&1
wine "$@"
