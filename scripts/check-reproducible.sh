#!/usr/bin/env bash
# Builds the shipped programs and the release archive twice from scratch, in two
# different folders, and fails unless both rounds give the same bytes. Unbranded and
# unsigned, whatever the environment says: that archive is the one that must reproduce.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root="$here/build/reproducible"
rm -rf "$root"
unset BRAND_ICON BRAND_PRODUCT BRAND_COMPANY BRAND_DESCRIPTION
unset SIGN_PKCS12 SIGN_PASSWORD SIGN_TIMESTAMP_URL

build_round() {
    local round=$1
    "$here/scripts/build-shipped.sh" "$root/$round"
    "$here/scripts/make-dist.sh" "$root/$round/win32" "$root/$round/win64" "$root/$round/dist" >/dev/null
}

build_round first &
first=$!
build_round second-round-in-another-folder
wait "$first"

status=0
for file in win32/launcher.exe win64/launcher.exe win32/launcher-trace.exe win64/launcher-trace.exe; do
    if ! cmp "$root/first/$file" "$root/second-round-in-another-folder/$file"; then
        echo "not reproducible: $file differs between two clean builds" >&2
        status=1
    fi
done
archive=$(cd "$root/first/dist" && ls launcher-*.zip)
if ! cmp "$root/first/dist/$archive" "$root/second-round-in-another-folder/dist/$archive"; then
    echo "not reproducible: $archive differs between two clean builds" >&2
    status=1
fi
[[ $status -ne 0 ]] || echo "reproducible: launcher.exe, launcher64.exe, launcher-trace.exe, launcher-trace64.exe and $archive are byte-identical in two clean builds"
exit $status
