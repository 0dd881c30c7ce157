#!/usr/bin/env bash
# Takes screenshots of the launcher's two messages and of the fatal failure report from a
# virtual screen, as PNG files for the README:
#   capture-screenshots.sh BUILD_DIR OUT_DIR
# BUILD_DIR is a Windows build tree (build/win32); OUT_DIR receives
# message-marker-missing.png, message-no-target.png and fatal-failure.png.
#
# It uses a Wine prefix of its own (SCREENSHOT_WINEPREFIX, default BUILD_DIR/screenshot-
# prefix) in which Wine draws the window frames itself, since no window manager runs on
# the virtual screen; the product folder is C:\Produkt there. Each box is cut out of the
# screen, which is black around it, and the files carry no time stamps.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
export WINEPREFIX=${SCREENSHOT_WINEPREFIX:-$build/screenshot-prefix}
export WINEDEBUG=-all

if [[ -z ${CAPTURE_ON_SCREEN:-} ]]; then
    "$here/scripts/wine-prefix.sh" --drawn-frames
    trap 'wineserver -k 2>/dev/null || true' EXIT
    CAPTURE_ON_SCREEN=1 xvfb-run -a -s "-screen 0 1600x900x24 -br" "$0" "$@"
    exit
fi

product="$WINEPREFIX/drive_c/Produkt"
rm -rf "$product"
mkdir -p "$product"
screen=$(mktemp --suffix=.png)

# Starts the program in C:\Produkt, waits until its box stands still on the screen,
# cuts it out into OUT_DIR/NAME.png, then ends the prefix's processes.
shoot() {
    local name=$1
    shift
    (cd "$product" && exec wine "$@") &
    local previous="" geometry=""
    for _ in $(seq 100); do
        sleep 0.2
        import -window root "$screen"
        geometry=$(convert "$screen" -trim -format '%wx%h%X%Y' info: 2>/dev/null)
        if [[ $geometry != 1x1* && $geometry == "$previous" ]]; then
            break
        fi
        previous=$geometry
    done
    if [[ $geometry == 1x1* || $geometry != "$previous" ]]; then
        echo "no box appeared for $name" >&2
        exit 1
    fi
    convert "$screen" -trim +repage -strip -define png:exclude-chunks=date,time "$out/$name.png"
    echo "$out/$name.png: ${geometry%%[+-]*}"
    wineserver -k
    wait || true
}

shoot message-marker-missing "$build/launcher.exe"
touch "$product/ImpTrusk.hrb"
shoot message-no-target "$build/launcher.exe"
shoot fatal-failure "$build/tests/e2e/e2e_crash_program.exe" access
rm -f "$screen"
