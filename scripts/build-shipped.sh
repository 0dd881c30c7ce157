#!/usr/bin/env bash
# Builds the two shipped programs from scratch or on an earlier build in ROOT:
# ROOT/win32/launcher.exe (32-bit) and ROOT/win64/launcher.exe (64-bit), and beside each
# its trace tool launcher-trace.exe (either one runs either launcher), nothing else.
# The brand comes from the environment (make dist passes its variables on), each setting
# handed over on every run so that none is left from an earlier one:
#   BRAND_ICON         an .ico file, relative to the current directory or absolute
#   BRAND_PRODUCT, BRAND_COMPANY, BRAND_DESCRIPTION   names in the version resource (UTF-8)
# Unset or empty: the launcher's own. Bad input fails the configuration with a message.
#   build-shipped.sh ROOT
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 ROOT" >&2; exit 2; }
root=$1

icon=${BRAND_ICON:-}
if [[ -n "$icon" && "$icon" != /* ]]; then
    icon="$PWD/$icon"
fi

for arch in win32 win64; do
    targets=(launcher launcher-trace)
    cmake --preset "$arch" -B "$root/$arch" -DLAUNCHER_BUILD_TESTS=OFF \
        "-DLAUNCHER_BRAND_ICON=$icon" \
        "-DLAUNCHER_BRAND_PRODUCT=${BRAND_PRODUCT:-}" \
        "-DLAUNCHER_BRAND_COMPANY=${BRAND_COMPANY:-}" \
        "-DLAUNCHER_BRAND_DESCRIPTION=${BRAND_DESCRIPTION:-}" >/dev/null
    cmake --build "$root/$arch" --target "${targets[@]}" -j "${JOBS:-$(nproc)}" >/dev/null
done
