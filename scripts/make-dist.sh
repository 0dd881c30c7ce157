#!/usr/bin/env bash
# Packs dist/launcher-<version>.zip from the two shipped programs: launcher.exe (32-bit),
# launcher64.exe (64-bit), launcher-trace.exe and launcher-trace64.exe (the 32- and 64-bit
# tool that prints either one's trace), USAGE.txt and SHA256SUMS. The archive is reproducible: fixed
# file times, order and attributes, so the same programs always give the same bytes.
#   make-dist.sh WIN32_BUILD_DIR WIN64_BUILD_DIR OUTPUT_DIR
#
# Signing, from the environment (make dist passes its variables on): with SIGN_PKCS12 (a
# PKCS#12 file holding the code-signing key and certificate) and SIGN_PASSWORD (its
# password), all four programs are signed with Authenticode by osslsigncode before they are
# summed and packed; SIGN_TIMESTAMP_URL, if given, names an RFC 3161 time-stamp server,
# which has SIGN_TIMEOUT_SECONDS (default 300) to answer for each program.
# When a program cannot be signed (or time-stamped, with that server given), the run stops
# and OUTPUT_DIR holds no archive of this version, not even one from an earlier run.
# The password reaches osslsigncode through a file only its owner can read, removed
# afterwards: it never stands on a command line or in the output.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
win32=$1 win64=$2 output=$3

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win32/CMakeCache.txt")
[[ -n "$version" ]] || { echo "no project version in $win32/CMakeCache.txt" >&2; exit 1; }

signing=false
if [[ -n "${SIGN_PKCS12:-}" ]]; then
    [[ -f "$SIGN_PKCS12" ]] || { echo "SIGN_PKCS12: no such file: $SIGN_PKCS12" >&2; exit 1; }
    [[ -n "${SIGN_PASSWORD+set}" ]] || { echo "SIGN_PKCS12 is set but SIGN_PASSWORD is not" >&2; exit 1; }
    command -v osslsigncode >/dev/null || { echo "signing needs osslsigncode (make deps)" >&2; exit 1; }
    signing=true
elif [[ -n "${SIGN_PASSWORD:-}" || -n "${SIGN_TIMESTAMP_URL:-}" ]]; then
    echo "SIGN_PASSWORD or SIGN_TIMESTAMP_URL is set but SIGN_PKCS12 is not: nothing to sign with" >&2
    exit 1
fi

stage=$(mktemp -d)
cleanup() { rm -rf "$stage"; }
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# Signs $stage/$1 in place. On failure nothing leaves the stage: with a time-stamp server
# given, a program is never shipped signed without the time stamp.
sign() {
    local program=$1
    local timestamp=() from=
    if [[ -n "${SIGN_TIMESTAMP_URL:-}" ]]; then
        timestamp=(-ts "$SIGN_TIMESTAMP_URL")
        from=" with a time stamp from $SIGN_TIMESTAMP_URL"
    fi
    # osslsigncode waits for ever on a server that takes the query and never answers.
    local seconds=${SIGN_TIMEOUT_SECONDS:-300} status=0
    timeout "$seconds" osslsigncode sign -pkcs12 "$SIGN_PKCS12" -readpass "$stage/secret/password" \
        -h sha256 "${timestamp[@]}" -in "$stage/$program" -out "$stage/$program.signed" \
        >/dev/null || status=$?
    if [[ $status -ne 0 ]]; then
        local why=
        [[ $status -ne 124 ]] || why="; the server gave no answer within $seconds seconds"
        echo "osslsigncode could not sign $program$from: the programs were not signed and no archive was made$why" >&2
        exit 1
    fi
    mv "$stage/$program.signed" "$stage/$program"
    echo "signed $program"
}

mkdir -p "$output"
archive="$(cd "$output" && pwd)/launcher-$version.zip"
# An archive from an earlier run would outlive a failure below and pass for this release.
rm -f "$archive"

cp "$win32/launcher.exe" "$stage/launcher.exe"
cp "$win64/launcher.exe" "$stage/launcher64.exe"
cp "$win32/launcher-trace.exe" "$stage/launcher-trace.exe"
cp "$win64/launcher-trace.exe" "$stage/launcher-trace64.exe"
if $signing; then
    # printf is a shell builtin: the password appears in no process's arguments.
    (umask 077 && mkdir "$stage/secret" && printf '%s' "$SIGN_PASSWORD" > "$stage/secret/password")
    sign launcher.exe
    sign launcher64.exe
    sign launcher-trace.exe
    sign launcher-trace64.exe
    rm -rf "$stage/secret"
fi
# Windows line endings for the text a deployer opens in Notepad; without the lines that
# mark its samples of program output for the documentation check.
sed "/^ *<!-- sample: .* -->\$/d; /^ *<!-- end of sample -->\$/d; s/@VERSION@/$version/; s/\$/\r/" \
    "$here/dist-files/USAGE.txt" > "$stage/USAGE.txt"
(cd "$stage" && sha256sum --binary launcher.exe launcher64.exe launcher-trace.exe launcher-trace64.exe USAGE.txt > SHA256SUMS)

files=(launcher.exe launcher64.exe launcher-trace.exe launcher-trace64.exe USAGE.txt SHA256SUMS)
chmod 644 "${files[@]/#/$stage/}"
TZ=UTC touch -d '2000-01-01 00:00:00' "${files[@]/#/$stage/}"
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "${files[@]}")
echo "$archive"
