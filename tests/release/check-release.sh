#!/usr/bin/env bash
# A release as a deployer makes it with make dist, checked: branded with brand.ico and
# names that need care (umlauts, quotes, a backslash), signed with a throwaway CA and
# code-signing certificate made here by openssl, and time-stamped by an RFC 3161 time-stamp
# authority of the check's own (openssl ts -reply behind timestamp_authority.py on a free
# loopback port, its certificate from the same CA). Then:
#   - the four programs (both launchers, both trace tools) verify against that CA, and a
#     copy with one byte of code changed fails;
#   - every signature carries a time stamp from that authority, and still verify as of a day
#     after the signing certificate expired; a copy signed without the time stamp does not,
#     nor does the time stamp with an unrelated CA taken as the authority's root;
#   - SHA256SUMS holds the signed programs' sums;
#   - a time-stamp server that answers with an error, one that hangs up without an answer
#     and a port where none listens each stop make dist with a message naming the server,
#     and leave no archive (not even an earlier one) and no program behind;
#   - the password stood on no command line (osslsigncode's own arguments are recorded),
#     reached osslsigncode in a file only its owner could read, and is in no output and no
#     file left behind;
#   - both launchers pass the shipped-program checks, and show the icon and names they were
#     given (tests/windows/branding_check.cpp, under Wine); both trace tools import KERNEL32
#     and msvcrt alone (their imports are printed) and show the brand with their own
#     description;
#   - the signed programs run the typical case under Wine (the end-to-end suite's own), and
#     each trace tool prints the trace of each launcher;
#   - without the signing settings the archive holds the programs as built;
#   - bad brand input (a missing or broken .ico, a name that is not UTF-8) fails the build
#     with a message that names the fault;
#   - the authority is stopped by its process id, and its port listens no more.
# Needs the test builds in build/win32 and build/win64 (make windows).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
root="$here/build/release-check"
rm -rf "$root"
mkdir -p "$root/tmp" "$root/shim"
secrets=$(mktemp -d)
authority_pid=
trap 'stop_timestamp_authority; rm -rf "$secrets"' EXIT
trap 'exit 1' HUP INT TERM

failures=0
fail() {
    echo "release check: $*" >&2
    failures=$((failures + 1))
}

# ---- A throwaway CA with a code-signing certificate (as a PKCS#12 file) and a ------------
# ---- time-stamp certificate it issued; an unrelated CA -------------------------------------
# The signing certificate expires after 30 days, long before the CA and the time-stamp
# certificate: a verification as of day 40 needs the time stamp.
after_expiry=$(($(date +%s) + 40 * 86400))
make_certificates() {
    (
        umask 077
        cd "$secrets"
        head -c 24 /dev/urandom | base64 | tr -d '\n' > password
        for ca in ca other-ca; do
            openssl req -x509 -newkey rsa:2048 -nodes -keyout $ca.key -out $ca.pem -days 365 \
                -subj "/CN=Launcher release check $ca" \
                -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign
        done
        openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
            -subj "/CN=Launcher release check signer"
        printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
            extendedKeyUsage=codeSigning > signer.ext
        openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
            -extfile signer.ext -out signer.pem
        openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem \
            -passout file:password -out signer.p12
        openssl req -newkey rsa:2048 -nodes -keyout tsa.key -out tsa.csr \
            -subj "/CN=Launcher release check time-stamp authority"
        printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
            extendedKeyUsage=critical,timeStamping > tsa.ext
        openssl x509 -req -in tsa.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 \
            -extfile tsa.ext -out tsa.pem
    ) >/dev/null 2>&1 || { echo "release check: openssl could not make the certificates" >&2; exit 1; }
}

# ---- The time-stamp authority: openssl ts -reply behind a small HTTP server ---------------
# Serves /tsa (time stamps), /error (HTTP 500), /silent (hangs up) and /stalled (never
# answers) on a port the system chooses; sets authority_pid and authority_port.
start_timestamp_authority() {
    cat > "$secrets/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = authority
[ authority ]
serial = $secrets/tsa.serial
crypto_device = builtin
signer_cert = $secrets/tsa.pem
certs = $secrets/ca.pem
signer_key = $secrets/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CONFIG
    echo 01 > "$secrets/tsa.serial"
    # Debian's python3, which make deps installs.
    /usr/bin/python3 "$here/tests/release/timestamp_authority.py" "$secrets/tsa.cnf" \
        "$root/authority.port" "$root/authority.log" < /dev/null > "$root/authority.out" 2>&1 &
    authority_pid=$!
    for _ in $(seq 100); do
        [[ ! -s "$root/authority.port" ]] || break
        kill -0 "$authority_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s "$root/authority.port" ]] || {
        cat "$root/authority.out" >&2
        echo "release check: the time-stamp authority did not start" >&2
        exit 1
    }
    authority_port=$(<"$root/authority.port")
}

stop_timestamp_authority() {
    [[ -n "$authority_pid" ]] || return 0
    kill "$authority_pid" 2>/dev/null || true
    wait "$authority_pid" 2>/dev/null || true
    authority_pid=
}

# True while something accepts connections on 127.0.0.1:$1.
listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# ---- An osslsigncode that records its arguments and its password file's permissions ----
install_recording_osslsigncode() {
    local real
    real=$(command -v osslsigncode) || { echo "release check: no osslsigncode (make deps)" >&2; exit 1; }
    cat > "$root/shim/osslsigncode" <<EOF
#!/usr/bin/env bash
set -euo pipefail
printf 'arguments: %s\n' "\$*" >> "$root/shim/record"
previous=
for argument in "\$@"; do
    if [[ "\$previous" == -readpass ]]; then
        printf 'password file: %s, folder: %s\n' "\$(stat -c %a "\$argument")" \
            "\$(stat -c %a "\$(dirname "\$argument")")" >> "$root/shim/record"
    fi
    previous=\$argument
done
exec "$real" "\$@"
EOF
    chmod +x "$root/shim/osslsigncode"
}

export BRAND_ICON="$here/tests/release/brand.ico"
export BRAND_PRODUCT='Prüfstand "Nord"'
export BRAND_COMPANY='Müller & Söhne GmbH'
export BRAND_DESCRIPTION='Startet das Prüfprogramm aus C:\Prüf'

make_certificates
install_recording_osslsigncode
start_timestamp_authority
password=$(<"$secrets/password")
timestamp_url="http://127.0.0.1:$authority_port/tsa"

# make dist as a deployer runs it (its two steps, into folders of the check's own).
"$here/scripts/build-shipped.sh" "$root/build"
PATH="$root/shim:$PATH" TMPDIR="$root/tmp" SIGN_PKCS12="$secrets/signer.p12" \
    SIGN_PASSWORD="$password" SIGN_TIMESTAMP_URL="$timestamp_url" \
    "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$root/dist" \
    > "$root/make-dist.log" 2>&1 || { cat "$root/make-dist.log" >&2; fail "signed make-dist failed"; exit 1; }
archive=$(tail -n 1 "$root/make-dist.log")
mkdir "$root/unpacked"
unzip -q "$archive" -d "$root/unpacked"
# The same release signed without a time stamp, to show what the time stamp is for.
TMPDIR="$root/tmp" SIGN_PKCS12="$secrets/signer.p12" SIGN_PASSWORD="$password" \
    "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$root/untimestamped-dist" \
    > "$root/make-dist-untimestamped.log" 2>&1 \
    || { cat "$root/make-dist-untimestamped.log" >&2; fail "make-dist without a time stamp failed"; exit 1; }
mkdir "$root/untimestamped"
unzip -q "$root/untimestamped-dist/$(basename "$archive")" -d "$root/untimestamped"

# ---- The password ------------------------------------------------------------------------
if grep -rqF -- "$password" "$root/make-dist.log" "$root/shim/record"; then
    fail "the password appears in make-dist's output or on osslsigncode's command line"
fi
[[ $(grep -c -- '-readpass' "$root/shim/record") -eq 4 ]] \
    || fail "osslsigncode did not sign all four programs with -readpass"
grep '^password file' "$root/shim/record" | grep -qv '^password file: 600, folder: 700$' \
    && fail "the password file was readable by others: $(grep '^password file' "$root/shim/record")"
[[ -z "$(ls -A "$root/tmp")" ]] || fail "make-dist left files behind: $(ls -A "$root/tmp")"

# ---- Signatures and sums -------------------------------------------------------------------
(cd "$root/unpacked" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the archive"
for program in launcher.exe launcher64.exe launcher-trace.exe launcher-trace64.exe; do
    osslsigncode verify -CAfile "$secrets/ca.pem" -in "$root/unpacked/$program" > "$root/verify-$program.log" 2>&1 \
        || fail "$program does not verify against the CA: see $root/verify-$program.log"
    # One byte of the code section changed.
    tampered="$root/tampered-$program"
    cp "$root/unpacked/$program" "$tampered"
    text_offset=$(x86_64-w64-mingw32-objdump -h "$tampered" | awk '$2 == ".text" { print $6 }')
    offset=$((16#$text_offset + 64))
    byte=$(od -An -tu1 -j "$offset" -N1 "$tampered" | tr -d ' ')
    printf "$(printf '\\%03o' $((byte ^ 0xFF)))" | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
    if osslsigncode verify -CAfile "$secrets/ca.pem" -in "$tampered" > "$root/verify-tampered-$program.log" 2>&1; then
        fail "$program with one byte changed still verifies"
    fi
done

# ---- The time stamp --------------------------------------------------------------------------
grep -- '^arguments:' "$root/shim/record" | grep -vqF -- "-ts $timestamp_url " \
    && fail "a program was signed without -ts $timestamp_url: $(grep '^arguments:' "$root/shim/record")"
[[ $(grep -c ': time stamp$' "$root/authority.log") -eq 4 ]] \
    || fail "the time-stamp authority did not answer one query for each program: $(cat "$root/authority.log")"
authority_serial=$(openssl x509 -in "$secrets/tsa.pem" -noout -serial | sed 's/^serial=//')
# folder|as of (unix time; empty: now)|the authority's root|verifies or fails|what it is
expiry_rows=(
    "unpacked||ca.pem|verifies|time-stamped, today"
    "unpacked|$after_expiry|ca.pem|verifies|time-stamped, after the signing certificate expired"
    "unpacked|$after_expiry|other-ca.pem|fails|time-stamped, after expiry, with an unrelated CA as the authority's root"
    "untimestamped||ca.pem|verifies|signed without a time stamp, today"
    "untimestamped|$after_expiry|ca.pem|fails|signed without a time stamp, after the signing certificate expired"
)
for program in launcher.exe launcher64.exe launcher-trace.exe launcher-trace64.exe; do
    for row in "${expiry_rows[@]}"; do
        IFS='|' read -r folder when root_ca expected what <<<"$row"
        as_of=()
        [[ -z "$when" ]] || as_of=(-time "$when")
        as_of_name=today
        [[ -z "$when" ]] || as_of_name=after-expiry
        log="$root/verify-$folder-$as_of_name-${root_ca%.pem}-$program.log"
        if osslsigncode verify -CAfile "$secrets/ca.pem" -TSA-CAfile "$secrets/$root_ca" "${as_of[@]}" \
            -in "$root/$folder/$program" > "$log" 2>&1; then
            outcome=verifies
        else
            outcome=fails
        fi
        [[ $outcome == "$expected" ]] || fail "$program $what: $outcome, expected: $expected (see $log)"
    done
    # The time stamp is the authority's: its certificate's serial, its signature checked.
    log="$root/verify-unpacked-today-ca-$program.log"
    grep -qF -- "$authority_serial" "$log" && grep -q '^Timestamp Server Signature verification: ok' "$log" \
        || fail "$program carries no time stamp of the check's authority (see $log)"
done

# ---- The shipped-program checks on the signed, branded programs ----------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/win32/CMakeCache.txt")
for row in "launcher.exe win32 i686 pei-i386" "launcher64.exe win64 x86_64 pei-x86-64"; do
    read -r program arch triplet format <<<"$row"
    cmake -DPROGRAM="$root/unpacked/$program" -DOBJDUMP="$triplet-w64-mingw32-objdump" \
        -DFORMAT="$format" -DVERSION="$version" -DSOURCE_DIR="$here" \
        -DBINARY_DIR="$root/build/$arch" -P "$here/tests/windows/check_shipped_program.cmake" \
        > /dev/null || fail "$program fails the shipped-program checks"
done
# The trace tools lie beside the launchers, in folders others may write to: like them, they
# import KERNEL32 and the C runtime alone and load the rest from System32 when needed.
for row in "launcher-trace.exe i686" "launcher-trace64.exe x86_64"; do
    read -r program triplet <<<"$row"
    imports=$("$triplet-w64-mingw32-objdump" -p "$root/unpacked/$program" |
        sed -n 's/^[[:space:]]*DLL Name: //p' | paste -sd ' ')
    echo "release check: $program imports at start: $imports"
    [[ "${imports,,}" == "kernel32.dll msvcrt.dll" ]] \
        || fail "$program imports $imports at start (expected KERNEL32.dll and msvcrt.dll only)"
done

# ---- Unsigned: the programs as built --------------------------------------------------------
env -u SIGN_PKCS12 -u SIGN_PASSWORD -u SIGN_TIMESTAMP_URL \
    "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$root/unsigned-dist" > /dev/null
mkdir "$root/unsigned"
unzip -q "$root/unsigned-dist/$(basename "$archive")" -d "$root/unsigned"
cmp -s "$root/unsigned/launcher.exe" "$root/build/win32/launcher.exe" \
    && cmp -s "$root/unsigned/launcher64.exe" "$root/build/win64/launcher.exe" \
    && cmp -s "$root/unsigned/launcher-trace.exe" "$root/build/win32/launcher-trace.exe" \
    && cmp -s "$root/unsigned/launcher-trace64.exe" "$root/build/win64/launcher-trace.exe" \
    || fail "without the signing settings the archive does not hold the programs as built"

# ---- Time-stamp servers that fail ------------------------------------------------------------
# Each run finds the archive of an earlier make dist in its folder, as a deployer's dist/
# would hold it: it must not outlive the failure.
refused_timestamp() {
    local url=$1 what=$2
    local output="$root/failed-dist" log="$root/make-dist-failed.log"
    rm -rf "$output"
    mkdir "$output"
    cp "$root/unsigned-dist/$(basename "$archive")" "$output/"
    if TMPDIR="$root/tmp" SIGN_PKCS12="$secrets/signer.p12" SIGN_PASSWORD="$password" \
        SIGN_TIMESTAMP_URL="$url" SIGN_TIMEOUT_SECONDS=5 \
        timeout 60 "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$output" > "$log" 2>&1; then
        fail "make-dist went on with a time-stamp server that $what"
    elif ! grep -qF -- "with a time stamp from $url: the programs were not signed" "$log"; then
        fail "make-dist stopped at a time-stamp server that $what without naming it and saying the programs were not signed:"
        cat "$log" >&2
    fi
    if [[ -n "$(ls -A "$output")" ]]; then
        fail "make-dist left $(ls -A "$output") behind at a time-stamp server that $what"
    fi
    if [[ -n "$(ls -A "$root/tmp")" ]]; then
        fail "make-dist left $(ls -A "$root/tmp") behind at a time-stamp server that $what"
    fi
}
refused_timestamp "http://127.0.0.1:$authority_port/error" "answers with an error"
refused_timestamp "http://127.0.0.1:$authority_port/silent" "hangs up without an answer"
refused_timestamp "http://127.0.0.1:$authority_port/stalled" "takes the query and never answers"

stopped_pid=$authority_pid
stop_timestamp_authority
if kill -0 "$stopped_pid" 2>/dev/null; then
    fail "the time-stamp authority (process $stopped_pid) still runs after it was stopped"
fi
if listening "$authority_port"; then
    fail "port $authority_port still listens after the time-stamp authority stopped"
fi
refused_timestamp "http://127.0.0.1:$authority_port/tsa" "does not listen"

# ---- Under Wine: the names and the icon, and the typical case -------------------------------
"$here/scripts/with-wine-display.sh" "$here/tests/release/check-under-wine.sh" \
    "$root/unpacked/launcher.exe" "$root/unpacked/launcher64.exe" "$root/unpacked/launcher-trace.exe" \
    "$root/unpacked/launcher-trace64.exe" \
    || fail "the signed, branded programs fail under Wine"

# ---- Bad brand input -------------------------------------------------------------------------
printf 'This file is no icon.\r\n' > "$root/not-an-icon.ico"
head -c 100 "$BRAND_ICON" > "$root/cut-icon.ico"
bad_rows=(
    "BRAND_ICON=$root/missing.ico|does not exist"
    "BRAND_ICON=$root/not-an-icon.ico|is not an .ico file: its header is not that of an icon"
    "BRAND_ICON=$root/cut-icon.ico|lies outside the file"
    "BRAND_PRODUCT=$(printf 'M\xfcller')|is not UTF-8 text"
)
for row in "${bad_rows[@]}"; do
    setting=${row%%|*} message=${row#*|}
    if env -u BRAND_ICON -u BRAND_PRODUCT -u BRAND_COMPANY -u BRAND_DESCRIPTION "$setting" \
        "$here/scripts/build-shipped.sh" "$root/bad-input" > "$root/bad-input.log" 2>&1; then
        fail "the build took $setting"
    elif ! tr -d '\n' < "$root/bad-input.log" | tr -s ' ' | grep -qF -- "$message"; then
        fail "the build refused $setting without saying \"$message\":"
        cat "$root/bad-input.log" >&2
    fi
    rm -rf "$root/bad-input"
done

if [[ $failures -ne 0 ]]; then
    echo "release check: $failures failure(s)" >&2
    exit 1
fi
echo "release check: signed, time-stamped and branded launcher.exe, launcher64.exe, launcher-trace.exe and launcher-trace64.exe verify, also after the certificate expired, show their brand and run; failing time-stamp servers and bad brand input are refused"
