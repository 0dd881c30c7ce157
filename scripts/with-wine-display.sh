#!/usr/bin/env bash
# Runs a command with the project's Wine prefix ready, a persistent Wine server and a
# virtual screen of WINE_SCREEN (WIDTHxHEIGHT, 24-bit colour; 4000x1000 unless given):
# the tests read message boxes on a screen of any size. Ends that prefix's Wine server
# afterwards.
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
xvfb-run -a -s "-screen 0 ${screen}x24" \
    sh -c 'wine cmd /c exit </dev/null >/dev/null 2>&1; exec "$@"' sh "$@"
