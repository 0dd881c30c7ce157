#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix (build/wine-prefix unless
# WINEPREFIX is set), quietly. Used as the cross builds' test emulator.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    "$here/scripts/wine-prefix.sh"
fi
exec wine "$@"
