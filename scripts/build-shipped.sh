#!/usr/bin/env bash
# Builds the shipped programs (scripts/shipped-programs.sh) from scratch or on an earlier
# build in ROOT: ROOT/win32/launcher.exe (32-bit), ROOT/win64/launcher.exe (64-bit), and
# beside each its trace tool launcher-trace.exe (either one runs either launcher), nothing else.
# The brand comes from the environment (make dist passes its variables on), each setting
# handed over on every run so that none is left from an earlier one:
#   BRAND_ICON         an .ico file, relative to the current directory or absolute
#   BRAND_PRODUCT, BRAND_COMPANY, BRAND_DESCRIPTION   names in the version resource (UTF-8)
# Unset or empty: the launcher's own. Bad input fails the configuration with a message; an
# icon path CMake would take apart (a `;`, `"`, `\` or control character in it) is refused
# before CMake sees it.
#   build-shipped.sh ROOT
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 ROOT" >&2; exit 2; }
root=$1
source "$here/scripts/shipped-programs.sh"

icon=${BRAND_ICON:-}
if [[ -n "$icon" && "$icon" != /* ]]; then
    icon="$PWD/$icon"
fi
# CMake reads `;` as a list's separator and `\` as an escape, a `"` ends its generated
# files' strings, and its cache holds one line a value.
if [[ "$icon" == *[\;\"\\]* || "$icon" =~ [[:cntrl:]] ]]; then
    echo "The brand icon $icon: CMake cannot take a path that holds ;, \", \\ or a control character;" \
        "copy the icon to a path without them" >&2
    exit 1
fi

for arch in win32 win64; do
    targets=()
    for row in "${shipped_programs[@]}"; do
        read -r _ build target _ <<<"$row"
        [[ $build != "$arch" ]] || targets+=("$target")
    done
    cmake --preset "$arch" -B "$root/$arch" -DLAUNCHER_BUILD_TESTS=OFF \
        "-DLAUNCHER_BRAND_ICON=$icon" \
        "-DLAUNCHER_BRAND_PRODUCT=${BRAND_PRODUCT:-}" \
        "-DLAUNCHER_BRAND_COMPANY=${BRAND_COMPANY:-}" \
        "-DLAUNCHER_BRAND_DESCRIPTION=${BRAND_DESCRIPTION:-}" >/dev/null
    cmake --build "$root/$arch" --target "${targets[@]}" -j "${JOBS:-$(nproc)}" >/dev/null
done
