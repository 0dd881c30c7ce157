#!/usr/bin/env bash
# Runs a command with the project's Wine prefix ready, a persistent Wine server and a
# virtual screen of WINE_SCREEN (WIDTHxHEIGHT, 24-bit colour; 4000x1000 unless given):
# the tests read message boxes on a screen of any size. Ends that prefix's Wine server
# afterwards. Runs side by side with others, each with a prefix of its own (WINEPREFIX):
# each takes a display number that no X server here uses and no other run holds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
"$here/scripts/wine-prefix.sh"
# A server already running for the prefix (left by an earlier run) serves as well.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start the prefix's background services now, detached from any test's output: a
# service started by a test would inherit that test's pipes and keep ctest waiting.
# Inside the display: Wine's desktop starts with them and keeps the display it saw, so
# without one there no later program could show a window.
screen=${WINE_SCREEN:-4000x1000}
[[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "WINE_SCREEN must be WIDTHxHEIGHT, not $screen" >&2; exit 2; }
# A display number no X server has (no lock file, no socket: the abstract ones are shared
# with every chroot, whose lock files may lie elsewhere), held by a lock of this run's
# until it ends: xvfb-run -a alone lets two runs that start at once take the same one.
# Above the numbers xvfb-run -a tries first, which other programs use.
displays=/tmp/.launcher-displays
mkdir -p "$displays"
display=
for number in $(seq 200 999); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix && continue
    exec 8>"$displays/$number.lock"
    if flock -n 8; then
        display=$number
        break
    fi
    exec 8>&-
done
[[ -n $display ]] || { echo "no free X display number from 200 to 999" >&2; exit 1; }
xvfb-run -n "$display" -s "-screen 0 ${screen}x24" \
    sh -c 'wine cmd /c exit </dev/null >/dev/null 2>&1; exec "$@"' sh "$@"
