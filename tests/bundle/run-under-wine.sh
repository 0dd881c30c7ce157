#!/usr/bin/env bash
# Runs the Windows test bundle under Wine as a deployer runs it on Windows: each archive
# unpacked into a fresh folder outside the build tree, BUNDLE_DEPTH characters deep as
# Windows counts them (200 unless given), whose names hold what cmd would read as syntax
# (& ^ !x! ( ) ; = and a blank), letters outside the ANSI code page, and a command of its
# own ("&mkdir injected&"); its run-tests.cmd is started by Wine's cmd. Fails unless each
# run ends with "N passed, 0 failed, N skipped" and exit code 0, unless its JUnit file
# agrees with that (check-results.py), unless the command in the name ran nowhere, and
# unless the temporary folder holds what it held before. Needs the project's Wine prefix
# and a display (scripts/with-wine-display.sh). With BUNDLE_OUTPUT_DIR set, each
# archive's console output is kept there as NAME.out (the README shows it).
#   run-under-wine.sh ARCHIVE...
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 ARCHIVE..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
depth=${BUNDLE_DEPTH:-200}

# Only Wine needs this, and only from its start: it prefers its own DLLs of these names
# to planted ones, where Windows loads a planted one unless the program keeps it out.
# The README gives the same command.
overrides="version,uxtheme,msimg32,dwmapi=n,b"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
temp=$(winepath -u "$(wine cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')")
before=$(find "$temp" -mindepth 1 2>/dev/null | LC_ALL=C sort)

# The length of a Unix path as Windows counts it, reached through drive Z:.
windows_length() {
    python3 -c 'import sys; print(len(("Z:" + sys.argv[1]).encode("utf-16-le")) // 2)' "$1"
}

# A folder under `base` whose Windows path has exactly `depth` characters: `name`, then
# folders of "d" to make up the rest (a last name of at least 2).
deep_folder() {
    local folder="$1/$2"
    local left=$((depth - $(windows_length "$folder")))
    ((left >= 0 && left != 1 && left != 2)) || { echo "cannot make a folder $depth deep in $1" >&2; exit 2; }
    while ((left > 0)); do
        local part=$((left > 82 ? 80 : left - 1))
        folder="$folder/$(printf 'd%.0s' $(seq "$part"))"
        left=$((left - part - 1))
    done
    echo "$folder"
}

status=0
for archive in "$@"; do
    name=$(basename "$archive" .zip)
    folder=$(deep_folder "$root" "Prüfung Ω x&mkdir injected&y ^z !x! (${name##*-}) ;a =b")
    mkdir -p "$folder"
    unzip -q "$archive" -d "$folder"
    echo "== $name, unpacked in $folder ($(windows_length "$folder") characters)"
    # From inside the folder: the script finds everything beside itself.
    set +e
    started=$SECONDS
    (cd "$folder" && WINEDLLOVERRIDES=$overrides wine cmd /c run-tests.cmd </dev/null 2>&1) |
        tr -d '\r' | tee "$root/$name.out"
    code=${PIPESTATUS[0]}
    set -e
    echo "== $name: run-tests.cmd took $((SECONDS - started)) s"
    if [[ -n ${BUNDLE_OUTPUT_DIR:-} ]]; then
        mkdir -p "$BUNDLE_OUTPUT_DIR"
        cp "$root/$name.out" "$BUNDLE_OUTPUT_DIR/$name.out"
    fi
    last=$(tail -n 1 "$root/$name.out")
    if [[ ! $last =~ ^[0-9]+\ passed,\ 0\ failed,\ [0-9]+\ skipped$ || $code -ne 0 ]]; then
        echo "$name: run-tests.cmd ended with exit code $code and: ${last:-nothing}" >&2
        status=1
    fi
    if ! "$here/check-results.py" "$folder/test-results.xml" "$root/$name.out"; then
        echo "$name: its JUnit file $folder/test-results.xml does not agree" >&2
        status=1
    fi
    if [[ -n ${BUNDLE_RESULTS:-} ]]; then
        cp "$folder/test-results.xml" "$BUNDLE_RESULTS/$name.xml"
    fi
done

injected=$(find "$root" "$WINEPREFIX/drive_c" "$PWD" -maxdepth 12 -name injected 2>/dev/null || true)
if [[ -n $injected ]]; then
    echo "a folder's name ran as a command: it made $injected" >&2
    status=1
fi
after=$(find "$temp" -mindepth 1 2>/dev/null | LC_ALL=C sort)
if [[ "$before" != "$after" ]]; then
    echo "run-tests.cmd left this behind in the temporary folder $temp:" >&2
    comm -13 <(echo "$before") <(echo "$after") >&2
    status=1
fi
exit $status
