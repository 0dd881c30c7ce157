#!/usr/bin/env bash
# Runs the Windows test bundle under Wine as a deployer runs it on Windows: each archive
# unpacked into a fresh folder outside the build tree whose name holds a blank, brackets
# and characters outside the ANSI code page, and its run-tests.cmd started there by Wine's
# cmd. Fails unless each run ends with "N passed, 0 failed, N skipped" and exit code 0,
# and unless the temporary folder holds what it held before. Needs the project's Wine
# prefix and a display (scripts/with-wine-display.sh). With BUNDLE_OUTPUT_DIR set, each
# archive's console output is kept there as NAME.out (the README shows it).
#   run-under-wine.sh ARCHIVE...
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 ARCHIVE..." >&2; exit 2; }

# Only Wine needs this: it prefers its own DLLs of these names to planted ones, where
# Windows loads a planted one unless the program keeps it out. Wine hands its overrides
# on to every program started below.
export WINEDLLOVERRIDES="version,uxtheme,msimg32,dwmapi=n,b"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
temp=$(winepath -u "$(wine cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')")
before=$(find "$temp" -mindepth 1 2>/dev/null | LC_ALL=C sort)

status=0
for archive in "$@"; do
    name=$(basename "$archive" .zip)
    folder="$root/Prüfung Ω (${name##*-})"
    mkdir -p "$folder"
    unzip -q "$archive" -d "$folder"
    echo "== $name, unpacked in $folder"
    # From inside the folder: the script finds everything beside itself.
    set +e
    started=$SECONDS
    (cd "$folder" && wine cmd /c run-tests.cmd </dev/null 2>&1) | tr -d '\r' | tee "$root/$name.out"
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
done

after=$(find "$temp" -mindepth 1 2>/dev/null | LC_ALL=C sort)
if [[ "$before" != "$after" ]]; then
    echo "run-tests.cmd left this behind in the temporary folder $temp:" >&2
    comm -13 <(echo "$before") <(echo "$after") >&2
    status=1
fi
exit $status
