#!/usr/bin/env bash
# Runs launch_cost.exe for the 32- and 64-bit programs in the project's Wine prefix, one
# Wine server kept up for the whole run, and shows each launcher.exe's size and the DLLs
# it imports at start. No display is needed: a launcher that showed a box would fail the
# bench's check round. The trace tool's imports at start are shown the same way.
# Arguments go to launch_cost.exe (e.g. --rounds 40).
# LAUNCHER_BUILD_ROOT names the build tree (default build/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${LAUNCHER_BUILD_ROOT:-$here/build}
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
"$here/scripts/wine-prefix.sh"
wineserver -p 2>/dev/null || true  # already up when another run holds it
trap 'wineserver -k 2>/dev/null || true' EXIT

for arch in win32 win64; do
    case $arch in
        win32) objdump=i686-w64-mingw32-objdump ;;
        win64) objdump=x86_64-w64-mingw32-objdump ;;
    esac
    (cd "$root/$arch" && wine bench/launch_cost.exe "$@" </dev/null)
    for program in launcher.exe launcher-trace.exe; do
        imports=$("$objdump" -p "$root/$arch/$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | paste -sd ' ')
        echo "  $program imports at start: $imports"
    done
    echo
done
