#!/usr/bin/env bash
# Makes the release: builds the shipped programs (scripts/shipped-programs.sh) in
# BUILD_ROOT, signs and verifies them when asked to, and packs OUTPUT_DIR/launcher-<version>.zip
# from them, USAGE.txt and SHA256SUMS. The archive is reproducible: fixed file times, order
# and attributes, so the same programs always give the same bytes.
#   make-dist.sh BUILD_ROOT OUTPUT_DIR
#
# The settings come from the environment (make dist hands its own on exactly as given):
# BRAND_ICON, BRAND_PRODUCT, BRAND_COMPANY, BRAND_DESCRIPTION (scripts/build-shipped.sh);
# SIGN_PKCS12 (a PKCS#12 file holding the code-signing key and certificate) and
# SIGN_PASSWORD (its password), with which every program is signed with Authenticode by
# osslsigncode before it is summed and packed; SIGN_TIMESTAMP_URL, an RFC 3161 time-stamp
# server, which has SIGN_TIMEOUT_SECONDS (default 300) to answer for each program;
# SIGN_CA_FILE, the certificates the signatures and time stamps are verified against
# (default: the system's). Every setting is checked before any work, and a name that looks
# like one but is none stops the run.
#
# What a run promises:
#   - one run at a time for a BUILD_ROOT: a second one is refused and changes nothing;
#   - OUTPUT_DIR holds a release archive only after a run in which every step passed: a
#     run removes every earlier archive and test bundle there first (a bundle holds an
#     earlier release's programs), packs in BUILD_ROOT/stage and moves the archive in last;
#   - the signing certificate is checked before any work (it opens with the password, is
#     valid now and is made for code signing), and each signature is verified before
#     packing: its chain, and the time stamp's hash and authority where one was asked for;
#     any failure names the program and the reason;
#   - the password reaches openssl and osslsigncode through a pipe: it stands in no file,
#     on no command line and in no environment of a program the run starts, and
#     osslsigncode ends with the run, whatever ends it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_ROOT OUTPUT_DIR" >&2; exit 2; }
source "$here/scripts/shipped-programs.sh"
mkdir -p "$1" "$2"
root=$(cd "$1" && pwd) output=$(cd "$2" && pwd)

fail() {
    echo "make dist: $*" >&2
    exit 1
}

# ---- One run at a time --------------------------------------------------------------------
# The lock lasts as long as this script or any program it started runs.
exec 9>>"$root/make-dist.lock"
flock -n 9 || fail "another make dist is running in this tree (it holds $root/make-dist.lock):" \
    "this one stopped and changed nothing; run it again when that one has ended"

# ---- No earlier release outlives this run ----------------------------------------------------
rm -f "$output"/launcher-*.zip "$output"/.launcher-*.zip.part
stage="$root/stage"
signer=
cleanup() {
    [[ -z "$signer" ]] || kill "$signer" 2>/dev/null || true
    rm -rf "$stage"
}
trap cleanup EXIT
trap 'fail "interrupted; no archive was made"' HUP INT TERM
rm -rf "$stage"
mkdir "$stage"

# ---- The settings ------------------------------------------------------------------------------
settings=(BRAND_ICON BRAND_PRODUCT BRAND_COMPANY BRAND_DESCRIPTION
    SIGN_PKCS12 SIGN_PASSWORD SIGN_TIMESTAMP_URL SIGN_TIMEOUT_SECONDS SIGN_CA_FILE)
for name in $(compgen -e); do
    [[ $name == BRAND_* || $name == SIGN_* ]] || continue
    [[ " ${settings[*]} " == *" $name "* ]] \
        || fail "$name is no setting of make dist (misspelt?): the settings are ${settings[*]}"
done

seconds=${SIGN_TIMEOUT_SECONDS:-300}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] \
    || fail "SIGN_TIMEOUT_SECONDS is \"$seconds\": it must be a whole number of seconds from 1 up (300 by default)"

# The password stays in this shell: no program it starts (the build, openssl,
# osslsigncode) has it in its environment, where the user's other processes could read it.
export -n SIGN_PASSWORD

# The password on descriptor 3 of the command that follows, through a pipe (printf is
# a builtin: it appears in no process's arguments), as a line: openssl reads the first
# line there, and an empty one is the empty password (of a file exported without one).
with_password() {
    "$@" 3< <(printf '%s\n' "$SIGN_PASSWORD")
}

# Fails unless the certificate that goes with the key in SIGN_PKCS12 opens with the
# password, is valid now and is made for code signing (an extended key usage, where it
# names any, that includes code signing), as Windows requires of a signature it trusts.
check_signing_certificate() {
    local log="$stage/openssl.log" certificate=
    local read=(openssl pkcs12 -in "$SIGN_PKCS12" -passin fd:3 -nokeys -clcerts)
    # A file from an older Windows may need the algorithms OpenSSL 3 calls legacy.
    certificate=$(with_password "${read[@]}" 2>"$log") \
        || certificate=$(with_password "${read[@]}" -legacy 2>/dev/null) \
        || fail "SIGN_PKCS12 $SIGN_PKCS12 does not open with SIGN_PASSWORD (a wrong password, or no PKCS#12 file);" \
            "openssl says: $(head -n 1 "$log")"
    local subject from until now usage
    subject=$(openssl x509 -noout -subject -nameopt oneline <<<"$certificate" | sed 's/^subject= *//') || true
    from=$(openssl x509 -noout -startdate <<<"$certificate" | sed 's/^notBefore=//') || true
    until=$(openssl x509 -noout -enddate <<<"$certificate" | sed 's/^notAfter=//') || true
    [[ -n "$subject" && -n "$from" && -n "$until" ]] \
        || fail "SIGN_PKCS12 $SIGN_PKCS12 holds no certificate for its key"
    local lead="the signing certificate in SIGN_PKCS12 $SIGN_PKCS12 ($subject)"
    local distrust="Windows would not trust its signatures"
    now=$(date +%s)
    (( $(date -d "$from" +%s) <= now )) || fail "$lead is not valid before $from: $distrust"
    openssl x509 -noout -checkend 0 <<<"$certificate" >/dev/null || fail "$lead expired on $until: $distrust"
    usage=$(openssl x509 -noout -ext extendedKeyUsage <<<"$certificate" 2>/dev/null | sed '1d; s/^ *//')
    [[ -z "$usage" || ", $usage," == *", Code Signing,"* ]] \
        || fail "$lead is not made for code signing (its extended key usage: $usage): $distrust"
}

signing=false
if [[ -n "${SIGN_PKCS12+set}" ]]; then
    [[ -n "$SIGN_PKCS12" ]] \
        || fail "SIGN_PKCS12 is empty: name the PKCS#12 file, or leave it unset for an unsigned release"
    [[ -f "$SIGN_PKCS12" ]] || fail "SIGN_PKCS12: no such file: $SIGN_PKCS12"
    [[ -n "${SIGN_PASSWORD+set}" ]] || fail "SIGN_PKCS12 is set but SIGN_PASSWORD is not"
    [[ -z "${SIGN_CA_FILE:-}" || -f "$SIGN_CA_FILE" ]] || fail "SIGN_CA_FILE: no such file: $SIGN_CA_FILE"
    command -v osslsigncode >/dev/null || fail "signing needs osslsigncode (make deps)"
    check_signing_certificate
    signing=true
elif [[ -n "${SIGN_PASSWORD:-}" || -n "${SIGN_TIMESTAMP_URL:-}" || -n "${SIGN_CA_FILE:-}" ]]; then
    fail "SIGN_PASSWORD, SIGN_TIMESTAMP_URL or SIGN_CA_FILE is set but SIGN_PKCS12 is not: nothing to sign with"
fi

# ---- Build ---------------------------------------------------------------------------------------
"$here/scripts/build-shipped.sh" "$root"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/win32/CMakeCache.txt")
[[ -n "$version" ]] || fail "no project version in $root/win32/CMakeCache.txt"

programs=()
for row in "${shipped_programs[@]}"; do
    read -r program build target _ <<<"$row"
    cp "$root/$build/$target.exe" "$stage/$program"
    programs+=("$program")
done

# ---- Sign and verify -------------------------------------------------------------------------
# osslsigncode's own words from its log, indented, for a message.
osslsigncode_says() {
    grep -v -e '^[[:space:]]*$' -e '^Failed$' "$1" | sed 's/^[[:space:]]*/    /' || true
}

# Signs $stage/$1 in place. On failure nothing leaves the stage: with a time-stamp server
# given, a program is never shipped signed without the time stamp.
sign() {
    local program=$1 log="$stage/osslsigncode.log"
    local timestamp=() from= password=(-readpass /dev/fd/3)
    # osslsigncode reads no empty password from a file: a file without one opens without it.
    [[ -n "$SIGN_PASSWORD" ]] || password=()
    if [[ -n "${SIGN_TIMESTAMP_URL:-}" ]]; then
        timestamp=(-ts "$SIGN_TIMESTAMP_URL")
        from=" with a time stamp from $SIGN_TIMESTAMP_URL"
    fi
    # osslsigncode waits for ever on a server that takes the query and never answers:
    # timeout ends it, and each of the two ends with its parent (an interrupt or a kill of
    # this script). Waited for in the background, so that a signal ends the wait at once;
    # started by this shell itself (no function), so that this shell is timeout's parent.
    local status=0
    setpriv --pdeathsig KILL timeout --foreground "$seconds" setpriv --pdeathsig KILL \
        osslsigncode sign -pkcs12 "$SIGN_PKCS12" "${password[@]}" -h sha256 "${timestamp[@]}" \
        -in "$stage/$program" -out "$stage/$program.signed" \
        3< <(printf '%s' "$SIGN_PASSWORD") > "$log" 2>&1 &
    signer=$!
    wait "$signer" || status=$?
    signer=
    if [[ $status -eq 124 ]]; then
        fail "osslsigncode could not sign $program$from: the server gave no answer within $seconds seconds;" \
            "the programs were not signed and no archive was made"
    elif [[ $status -ne 0 ]]; then
        fail "osslsigncode could not sign $program$from; the programs were not signed and no archive was made." \
            $'osslsigncode says:\n'"$(osslsigncode_says "$log")"
    fi
    mv "$stage/$program.signed" "$stage/$program"
}

# Fails unless the signature on $stage/$1 verifies: its chain against SIGN_CA_FILE (or the
# system's certificates), and, with a time-stamp server given, a time stamp of this
# signature's hash from an authority that file holds. osslsigncode reports a stamp that
# fails in its output alone, not in its exit status.
verify() {
    local program=$1 log="$stage/verify.log" status=0
    local trust=()
    [[ -z "${SIGN_CA_FILE:-}" ]] || trust=(-CAfile "$SIGN_CA_FILE" -TSA-CAfile "$SIGN_CA_FILE")
    osslsigncode verify "${trust[@]}" -in "$stage/$program" > "$log" 2>&1 || status=$?
    local what=
    if [[ -n "${SIGN_TIMESTAMP_URL:-}" ]] && ! grep -qx 'Timestamp Server Signature verification: ok' "$log"; then
        what="its time stamp from $SIGN_TIMESTAMP_URL does not verify (a stamp for another hash,"
        what+=" or from an authority not among the trusted certificates)"
    elif [[ $status -ne 0 ]] || ! grep -qx 'Signature verification: ok' "$log"; then
        what="its signature does not verify"
    elif grep -q -e 'verification: failed' -e 'Hash value mismatch' "$log"; then
        what="a part of its signature does not verify"
    fi
    [[ -z "$what" ]] && return 0
    local trusted=${SIGN_CA_FILE:-}
    [[ -n "$trusted" ]] || trusted="the system's certificates (SIGN_CA_FILE names others)"
    fail "$program was signed, but $what against $trusted; no archive was made." \
        $'osslsigncode verify says:\n'"$(grep -i -e 'error' -e 'mismatch' -e 'failed' -e 'unsupported' "$log" \
            | grep -v '^Number of' | sed 's/^[[:space:]]*/    /')"
}

if $signing; then
    for program in "${programs[@]}"; do
        sign "$program"
        verify "$program"
        echo "signed $program"
    done
    [[ -n "${SIGN_TIMESTAMP_URL:-}" ]] || echo "make dist: the release is signed without a time stamp" \
        "(no SIGN_TIMESTAMP_URL): Windows stops trusting its signatures the day the certificate expires" >&2
else
    echo "make dist: the release is not signed (no SIGN_PKCS12)" >&2
fi

# ---- Pack -------------------------------------------------------------------------------------
# Windows line endings for the text a deployer opens in Notepad; without the lines that
# mark its samples and its table for the documentation check.
sed "/^ *<!-- .* -->\$/d; s/@VERSION@/$version/; s/\$/\r/" \
    "$here/dist-files/USAGE.txt" > "$stage/USAGE.txt"
(cd "$stage" && sha256sum --binary "${programs[@]}" USAGE.txt > SHA256SUMS)

files=("${programs[@]}" USAGE.txt SHA256SUMS)
name="launcher-$version.zip"
chmod 644 "${files[@]/#/$stage/}"
TZ=UTC touch -d '2000-01-01 00:00:00' "${files[@]/#/$stage/}"
(cd "$stage" && TZ=UTC zip -q -X -D "$name" "${files[@]}")
# Into OUTPUT_DIR whole or not at all: a copy beside it, renamed in one step.
cp "$stage/$name" "$output/.$name.part"
mv -f "$output/.$name.part" "$output/$name"
echo "$output/$name"
