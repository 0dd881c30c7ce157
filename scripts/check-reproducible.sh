#!/usr/bin/env bash
# Builds the release archive and the Windows test bundles twice from scratch, in two
# different folders, and fails unless both rounds give the same bytes: each shipped
# program, the archive, and each bundle with every program in it. Unbranded and unsigned,
# whatever the environment says: that archive is the one that must reproduce. The two
# rounds run at once, but as if years apart (SOURCE_DATE_EPOCH, which the linker takes
# for the time it would write), in two time zones and with two umasks.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root="$here/build/reproducible"
rm -rf "$root"
# Every setting of make dist, and every name it would take for a misspelt one.
unset $(compgen -e | grep -E '^(BRAND|SIGN)_' || true)
source "$here/scripts/shipped-programs.sh"

build_round() {
    local round=$1
    export SOURCE_DATE_EPOCH=$2 TZ=$3
    umask "$4"
    "$here/scripts/make-dist.sh" "$root/$round" "$root/$round/dist" >/dev/null 2>&1 \
        || { echo "make-dist failed in $root/$round" >&2; return 1; }
    for arch in win32 win64; do
        cmake --preset "$arch" -B "$root/$round/tests-$arch" >/dev/null
        cmake --build "$root/$round/tests-$arch" -j "${JOBS:-$(nproc)}" >/dev/null
    done
    "$here/scripts/make-windows-tests.sh" "$root/$round/tests-win32" "$root/$round/tests-win64" \
        "$root/$round/dist" "$root/$round/dist" >/dev/null
}

(build_round first 946684800 UTC 022) &
first=$!
status=0
(build_round second-round-in-another-folder 1262304000 Pacific/Kiritimati 077) || status=1
wait "$first" || status=1
[[ $status -eq 0 ]] || exit 1

other="$root/second-round-in-another-folder"
for row in "${shipped_programs[@]}"; do
    read -r _ build target _ <<<"$row"
    file="$build/$target.exe"
    if ! cmp "$root/first/$file" "$other/$file"; then
        echo "not reproducible: $file differs between two clean builds" >&2
        status=1
    fi
done
archives=()
for archive in $(cd "$root/first/dist" && ls launcher-*.zip); do
    archives+=("$archive")
    cmp -s "$root/first/dist/$archive" "$other/dist/$archive" && continue
    echo "not reproducible: $archive differs between two clean builds" >&2
    status=1
    # Which of its files: the programs that need a look.
    mkdir -p "$root/unpacked/first/$archive" "$root/unpacked/other/$archive"
    unzip -q "$root/first/dist/$archive" -d "$root/unpacked/first/$archive"
    unzip -q "$other/dist/$archive" -d "$root/unpacked/other/$archive"
    diff -rq "$root/unpacked/first/$archive" "$root/unpacked/other/$archive" >&2 || true
done
[[ $status -ne 0 ]] || echo "reproducible: the shipped programs, ${archives[*]} are byte-identical in two clean builds"
exit $status
