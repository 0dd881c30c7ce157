#!/usr/bin/env bash
# make demo: builds the two launchers, the demo target and the demo's observer (no test
# suite), lays out four folders for each program and runs the launcher in each under
# Wine on a virtual screen, from its own program file as a shortcut would:
#   Produkt Łódź Ω          ImpTrusk.hrb and the demo target as KXMain.exe: it starts (a
#                           Polish and a Greek letter: no ANSI code page holds both)
#   Other Folder            nothing: the first message
#   Folder Without Program  ImpTrusk.hrb only: the second message
#   Damaged Program         ImpTrusk.hrb and a KXMain.exe that is a text file: the start
#                           fails, silently
# For each run it shows the trace the launcher sent (read as its debugger), each message
# box as read back from the screen, the exit code and what the target received; a
# picture of each box goes to build/demo/<arch>/message-*.png, and the whole output to
# build/demo/output.txt as well (the README's samples of the trace are taken from it).
#
# The demo has a Wine prefix of its own (build/demo/wine-prefix), in which Wine draws the
# boxes' frames; it is made while the programs build. The folders lie on its drive C:, as
# C:\Demo\win32\... and C:\Demo\win64\..., so every path a run shows is the same in any
# checkout. JOBS sets the build's parallelism.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
demo=$here/build/demo
export WINEPREFIX=${DEMO_WINEPREFIX:-$demo/wine-prefix}
export WINEDEBUG=-all

# The Windows path of a Linux path: Wine's drive Z: is the Linux root.
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# Takes the pictures the observers ask for: NAME.png.wanted holds the place of a box on
# the screen; the picture goes to NAME.png, then the request is removed.
take_pictures() {
    while :; do
        for wanted in "$demo"/win*/*.wanted; do
            [[ -f $wanted ]] || continue
            import -window root -crop "$(cat "$wanted")" +repage -strip \
                -define png:exclude-chunks=date,time "${wanted%.wanted}"
            rm "$wanted"
        done
        sleep 0.05
    done
}

# The four runs of each program in a folder of its own, as the observer takes them.
runs_of() {
    local launcher place pictures
    launcher=$(windows_path "$here/build/$1/launcher.exe")
    place="C:\\Demo\\$1"
    pictures=$demo/$1
    printf '%s\0' \
        "$launcher" "the product folder: the target starts" "$place\\Produkt Łódź Ω" \
        'launcher.exe 4711 "Q 2" C:\Data\in.txt' - \
        "$launcher" "another folder, as from a shortcut without \"Start in\": the first message" \
        "$place\\Other Folder" "launcher.exe" \
        "$(windows_path "$pictures/message-marker-missing.png")" \
        "$launcher" "ImpTrusk.hrb but no program: the second message" \
        "$place\\Folder Without Program" "launcher.exe" \
        "$(windows_path "$pictures/message-no-target.png")" \
        "$launcher" "KXMain.exe is no program: the start fails, silently, and the trace says why" \
        "$place\\Damaged Program" "launcher.exe 4711" -
}

# On the virtual screen: the observer runs all eight at once.
if [[ ${1:-} == --on-screen ]]; then
    wine cmd /c exit </dev/null >/dev/null 2>&1  # Wine's services start on this screen
    mapfile -d '' runs < <(runs_of win32; runs_of win64)
    take_pictures &
    pictures=$!
    status=0
    wine "$here/build/win64/demo/demo_observer.exe" "${runs[@]}" || status=$?
    kill $pictures
    exit $status
fi

mkdir -p "$demo"
"$here/scripts/wine-prefix.sh" --drawn-frames >"$demo/wine-prefix.log" 2>&1 &
prefix=$!
# The 64-bit observer watches both programs.
for arch in win32 win64; do
    targets=(launcher demo_target)
    [[ $arch == win64 ]] && targets+=(demo_observer)
    cmake --preset "$arch" >"$demo/cmake-$arch.log"
    cmake --build --preset "$arch" -j "${JOBS:-$(nproc)}" --target "${targets[@]}" \
        >>"$demo/cmake-$arch.log"
done

if ! wait $prefix; then
    cat "$demo/wine-prefix.log" >&2
    exit 1
fi
# On the prefix's drive C:, once the prefix is made.
for arch in win32 win64; do
    rm -rf "${demo:?}/$arch" && mkdir -p "$demo/$arch"
    place=$WINEPREFIX/drive_c/Demo/$arch
    rm -rf "$place" && mkdir -p "$place"
    mkdir "$place/Produkt Łódź Ω" "$place/Other Folder" "$place/Folder Without Program" \
        "$place/Damaged Program"
    touch "$place/Produkt Łódź Ω/ImpTrusk.hrb" "$place/Folder Without Program/ImpTrusk.hrb" \
        "$place/Damaged Program/ImpTrusk.hrb"
    cp "$here/build/$arch/demo_target.exe" "$place/Produkt Łódź Ω/KXMain.exe"
    echo "This file is no program." >"$place/Damaged Program/KXMain.exe"
done
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0
xvfb-run -a -s "-screen 0 1600x900x24" "$0" --on-screen | tee "$demo/output.txt" || status=$?

echo "Pictures of the messages:"
ls "$demo"/win*/*.png | sed "s|^$here/|  |"
exit $status
