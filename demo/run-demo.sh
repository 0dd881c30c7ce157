#!/usr/bin/env bash
# make demo: builds the two launchers, launcher-trace, the demo target and the demo's
# observer (no test suite), lays out four folders for each program and runs the launcher
# in each through launcher-trace under Wine on a virtual screen:
#   Produkt Łódź Ω          ImpTrusk.hrb and the demo target as KXMain.exe: it starts (a
#                           Polish and a Greek letter: no ANSI code page holds both)
#   Other Folder            nothing: the first message
#   Folder Without Program  ImpTrusk.hrb only: the second message
#   Damaged Program         ImpTrusk.hrb and a KXMain.exe that is a text file: the start
#                           fails, silently
# For each run it shows what launcher-trace prints (the trace as it arrives, each box the
# launcher waits on, the exit code), what the user sees of each message box, read back
# from the screen by the observer, who closes it, and what the target received; a
# picture of each box goes to build/demo/<arch>/message-*.png, and the whole output to
# build/demo/output.txt as well (the documents' samples of the trace are taken from it).
#
# The demo has a Wine prefix of its own (build/demo/wine-prefix), in which Wine draws the
# boxes' frames; it is made while the programs build. The launcher and launcher-trace lie
# side by side on its drive C:, as C:\Demo\win32\ and C:\Demo\win64\, with the folders
# below them, so every path a run shows is the same in any checkout. JOBS sets the
# build's parallelism.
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

# The four runs of each program in a folder of its own: title, folder, the launcher's
# arguments, the picture of its box (or -), each ended with a zero.
runs_of() {
    local place=$WINEPREFIX/drive_c/Demo/$1 pictures=$demo/$1
    printf '%s\0' \
        "the product folder: the target starts" "$place/Produkt Łódź Ω" '4711 "Q 2" C:\Data\in.txt' - \
        "another folder, as from a shortcut without \"Start in\": the first message" \
        "$place/Other Folder" "" "$pictures/message-marker-missing.png" \
        "ImpTrusk.hrb but no program: the second message" "$place/Folder Without Program" "" \
        "$pictures/message-no-target.png" \
        "KXMain.exe is no program: the start fails, silently, and the trace says why" \
        "$place/Damaged Program" "4711" -
}

# The Windows path of a folder below the prefix's drive C:.
drive_c_path() {
    local path=${1#"$WINEPREFIX/drive_c"}
    path=${path//\//\\}
    echo "C:$path"
}

# Runs launcher-trace in the run's folder, as a deployer does in a command prompt there,
# the tool beside the launcher it runs, with the observer at the screen when a box comes.
# The line goes through a batch file, so that the launcher's arguments reach it exactly as
# typed.
show_run() {
    local arch=$1 title=$2 folder=$3 arguments=$4 picture=$5 observer=
    local line batch=$demo/$arch/run.cmd
    line="\"C:\\Demo\\$arch\\launcher-trace.exe\"${arguments:+ $arguments}"
    echo "-- $title"
    echo "   in $(drive_c_path "$folder")"
    echo "   > C:\\Demo\\$arch\\launcher-trace.exe${arguments:+ $arguments}"
    printf '@%s\r\n' "$line" >"$batch"
    rm -f "$folder/received.txt"
    if [[ $picture != - ]]; then
        wine "$here/build/win64/demo/demo_observer.exe" "$(windows_path "$picture")" &
        observer=$!
    fi
    local status=0
    (cd "$folder" && wine cmd /c "$(windows_path "$batch")") | sed -u 's/\r$//; s/^/     /' || status=$?
    [[ -z $observer ]] || wait $observer || status=$?
    if [[ -f "$folder/received.txt" ]]; then
        echo "   the target (KXMain.exe) received:"
        sed 's/^/     /' "$folder/received.txt"
    fi
    echo
    return $status
}

# On the virtual screen: each run in turn.
if [[ ${1:-} == --on-screen ]]; then
    wine cmd /c exit </dev/null >/dev/null 2>&1  # Wine's services start on this screen
    take_pictures &
    pictures=$!
    status=0
    for arch in win32 win64; do
        echo "== C:\\Demo\\$arch\\launcher.exe"
        echo
        mapfile -d '' runs < <(runs_of $arch)
        for ((i = 0; i < ${#runs[@]}; i += 4)); do
            show_run $arch "${runs[@]:i:4}" || status=1
        done
    done
    kill $pictures
    exit $status
fi

mkdir -p "$demo"
"$here/scripts/wine-prefix.sh" --drawn-frames >"$demo/wine-prefix.log" 2>&1 &
prefix=$!
# The 64-bit observer sees both programs' boxes; the 32-bit launcher-trace, as shipped,
# traces both.
for arch in win32 win64; do
    targets=(launcher demo_target)
    [[ $arch == win64 ]] && targets+=(demo_observer)
    [[ $arch == win32 ]] && targets+=(launcher-trace)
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
    cp "$here/build/$arch/launcher.exe" "$here/build/win32/launcher-trace.exe" "$place/"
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
