#!/usr/bin/env bash
# Lays out a product folder with the marker file and the demo target as KXMain.exe,
# starts launcher.exe there under Wine with a few parameters (from another directory's
# program file, as a shortcut would), and shows what the target received.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
"$here/scripts/wine-prefix.sh"

for arch in win32 win64; do
    folder="$here/build/demo/$arch/Product Folder"
    rm -rf "$folder" && mkdir -p "$folder"
    touch "$folder/ImpTrusk.hrb"
    cp "$here/build/$arch/demo_target.exe" "$folder/KXMain.exe"
    echo "== build/$arch/launcher.exe, started in \"build/demo/$arch/Product Folder\" with: 4711 \"Q 2\" C:\\Data\\in.txt"
    status=0
    (cd "$folder" && wine "$here/build/$arch/launcher.exe" 4711 "Q 2" 'C:\Data\in.txt') || status=$?
    echo "launcher exit code: $status"
    echo "the target (KXMain.exe) received:"
    sed 's/^/  /' "$folder/received.txt"
    echo
done
wineserver -k 2>/dev/null || true
