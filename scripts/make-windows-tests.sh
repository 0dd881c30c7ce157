#!/usr/bin/env bash
# Packs the Windows test bundle, one archive per machine, from the test builds and the
# release archive: OUTPUT_DIR/launcher-tests-<version>-win32.zip and -win64.zip, each with
# the shipped programs exactly as the release archive holds them (the bundles column of
# scripts/shipped-programs.sh: launcher.exe in the 32-bit one, launcher64.exe in the 64-bit
# one, the trace tool of the same machine beside it; checked byte for byte after packing),
# every test program of the Windows side that runs there, and run-tests.cmd at the top.
# Reproducible as the release archive is: fixed file times, order and attributes.
#   make-windows-tests.sh WIN32_BUILD_DIR WIN64_BUILD_DIR RELEASE OUTPUT_DIR
# RELEASE is the release archive, or the folder that holds launcher-<version>.zip; its
# version (USAGE.txt's first line) must be the test builds' own. The bundles are packed
# apart and moved into OUTPUT_DIR together at the end: a failed run leaves none there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 4 ]] || { echo "usage: $0 WIN32_BUILD_DIR WIN64_BUILD_DIR RELEASE OUTPUT_DIR" >&2; exit 2; }
win32=$1 win64=$2 release=$3 output=$4
source "$here/scripts/shipped-programs.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win32/CMakeCache.txt")
[[ -n "$version" ]] || { echo "no project version in $win32/CMakeCache.txt" >&2; exit 1; }
mkdir -p "$output"
output=$(cd "$output" && pwd)
rm -f "$output/launcher-tests-$version-win32.zip" "$output/launcher-tests-$version-win64.zip"
[[ ! -d "$release" ]] || release="$release/launcher-$version.zip"
[[ -f "$release" ]] || { echo "no release archive: $release (make dist)" >&2; exit 1; }
release_version=$(unzip -p "$release" USAGE.txt 2>/dev/null \
    | sed -n '1s/^launcher \([^[:space:]]*\)\r\{0,1\}$/\1/p') || true
[[ "$release_version" == "$version" ]] || {
    echo "$release is the release of version ${release_version:-(none: no USAGE.txt of a release)}," \
        "the test builds are of version $version: a bundle holds the programs of one version" >&2
    exit 1
}

# The test programs, by their place in a test build.
programs=(
    tests/launcher_unit_tests.exe
    tests/windows/host_operations_tests.exe
    tests/windows/deep_path_tests.exe
    tests/windows/dll_search_fallback_tests.exe
    tests/windows/junit_report.exe
    tests/windows/short_form_start.exe
    tests/windows/probe_target.exe
    tests/windows/probe_target_require_administrator.exe
    tests/windows/probe_target_i386.exe
    tests/windows/probe_target_amd64.exe
    tests/e2e/e2e_tests.exe
    tests/e2e/launcher_trace_tests.exe
    tests/e2e/e2e_launcher_trace_small_queue.exe
    tests/e2e/e2e_crash_program.exe
    tests/e2e/e2e_crash_program_default_dll_search.exe
    tests/e2e/e2e_launcher_default_dll_search.exe
    tests/e2e/e2e_launcher_without_default_dll_directories.exe
    tests/e2e/e2e_launcher_without_utf8.exe
    tests/e2e/e2e_launcher_elevation_required.exe
    tests/e2e/e2e_launcher_elevation_required_default_dll_search.exe
    tests/e2e/e2e_launcher_elevation_required_without_default_dll_directories.exe
    tests/e2e/planted_library.dll
)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for arch in win32 win64; do
    build=$win32
    [[ $arch == win32 ]] || build=$win64
    archive="$stage/launcher-tests-$version-$arch.zip"
    shipped=()
    for row in "${shipped_programs[@]}"; do
        read -r program _ _ bundles <<<"$row"
        [[ ",$bundles," != *",$arch,"* ]] || shipped+=("$program")
    done
    folder="$stage/$arch"
    mkdir -p "$folder"
    unzip -q -o "$release" "${shipped[@]}" -d "$folder"
    for program in "${programs[@]}"; do
        [[ -f "$build/$program" ]] || { echo "missing in $build: $program (make windows)" >&2; exit 1; }
        cp "$build/$program" "$folder/"
    done
    # Windows line endings: cmd.exe reads the script's lines by them.
    sed 's/$/\r/' "$here/tests/bundle/run-tests.cmd" > "$folder/run-tests.cmd"

    files=()
    while IFS= read -r file; do files+=("$file"); done < <(cd "$folder" && ls | LC_ALL=C sort)
    chmod 644 "${files[@]/#/$folder/}"
    TZ=UTC touch -d '2000-01-01 00:00:00' "${files[@]/#/$folder/}"
    (cd "$folder" && TZ=UTC zip -q -X -D "$archive" "${files[@]}")

    for program in "${shipped[@]}"; do
        if ! cmp <(unzip -p "$archive" "$program") <(unzip -p "$release" "$program"); then
            echo "$(basename "$archive"): its $program differs from the release archive's" >&2
            exit 1
        fi
    done
done
for arch in win32 win64; do
    name="launcher-tests-$version-$arch.zip"
    cp "$stage/$name" "$output/.$name.part"
    mv -f "$output/.$name.part" "$output/$name"
    echo "$output/$name"
done
