#!/usr/bin/env bash
# Packs dist/launcher-<version>.zip from the two shipped programs: launcher.exe (32-bit),
# launcher64.exe (64-bit), USAGE.txt and SHA256SUMS. The archive is reproducible: fixed
# file times, order and attributes, so the same programs always give the same bytes.
#   make-dist.sh WIN32_BUILD_DIR WIN64_BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
win32=$1 win64=$2 output=$3

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win32/CMakeCache.txt")
[[ -n "$version" ]] || { echo "no project version in $win32/CMakeCache.txt" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$win32/launcher.exe" "$stage/launcher.exe"
cp "$win64/launcher.exe" "$stage/launcher64.exe"
# Windows line endings for the text a deployer opens in Notepad.
sed "s/@VERSION@/$version/; s/\$/\r/" "$here/dist-files/USAGE.txt" > "$stage/USAGE.txt"
(cd "$stage" && sha256sum --binary launcher.exe launcher64.exe USAGE.txt > SHA256SUMS)

files=(launcher.exe launcher64.exe USAGE.txt SHA256SUMS)
chmod 644 "${files[@]/#/$stage/}"
TZ=UTC touch -d '2000-01-01 00:00:00' "${files[@]/#/$stage/}"
mkdir -p "$output"
archive="$(cd "$output" && pwd)/launcher-$version.zip"
rm -f "$archive"
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "${files[@]}")
echo "$archive"
