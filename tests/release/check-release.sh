#!/usr/bin/env bash
# A release as a deployer makes it with make dist, checked: branded with brand.ico and
# names that need care (umlauts, quotes, a backslash), signed with a throwaway CA and
# code-signing certificate made here by openssl, and time-stamped by an RFC 3161 time-stamp
# authority of the check's own (openssl ts -reply behind timestamp_authority.py on a free
# loopback port, its certificate from the same CA). Then:
#   - every shipped program verifies against that CA, and a copy with one byte of code
#     changed fails;
#   - each signature carries a time stamp from that authority, and still verifies as of a
#     day after the signing certificate expired; a copy signed without the time stamp does
#     not, nor does the time stamp with an unrelated CA taken as the authority's root;
#   - SHA256SUMS holds the signed programs' sums; the run removed the earlier archives and
#     test bundles in dist/;
#   - the password stood on no command line (osslsigncode's own arguments are recorded)
#     and in no environment of osslsigncode's, reached it through a pipe, and is in no
#     output and no file left behind; a PKCS#12 file without a password signs too;
#   - the shipped programs pass the shipped-program checks, and show the icon and names
#     they were given (tests/windows/branding_check.cpp, under Wine);
#   - the signed programs run the typical case under Wine (the end-to-end suite's own);
#   - without the signing settings the archive holds the programs as built, and the run
#     says the release is unsigned; without the time stamp, it says so;
#   - a table of settings that must stop make dist (a certificate expired, not yet valid or
#     not for code signing, a replayed time stamp, a missing icon, a time limit of 0, a
#     version of 1.2, ...): each stops it with a message naming the cause, and leaves no
#     archive or bundle in dist/, though a good run left them there before;
#   - time-stamp servers that answer with an error, hang up or do not listen stop make dist
#     the same way, with a message naming the server;
#   - a run killed, or interrupted, while it waits for a stalled server ends at once with
#     its osslsigncode, and leaves the password in no file;
#   - of two make dist at once in one tree, the second is refused, and the first one's
#     archive is left whole;
#   - settings given on make's command line reach the version resource and osslsigncode
#     exactly, `$` and `$(shell ...)` included;
#   - a version of four numbers reaches FILEVERSION whole; a test bundle is not made around
#     a release of another version;
#   - bad brand input (a missing or broken .ico, a name that is not UTF-8) fails the build
#     with a message that names the fault;
#   - the authority is stopped by its process id, and its port listens no more.
# Needs the test builds in build/win32 and build/win64 (make windows).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/scripts/shipped-programs.sh"
shipped=()
for row in "${shipped_programs[@]}"; do
    read -r program _ <<<"$row"
    shipped+=("$program")
done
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

# ---- A throwaway CA with code-signing certificates (as PKCS#12 files) and a time-stamp ---
# ---- certificate it issued; an unrelated CA --------------------------------------------------
# The signing certificate expires after 30 days, long before the CA and the time-stamp
# certificate: a verification as of day 40 needs the time stamp. The others are each wrong
# in one way: expired, not yet valid, made for TLS servers instead of code signing.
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
        # openssl ca sets any dates; its database is this folder's.
        mkdir ca-database
        : > ca-database/index
        echo 1000 > ca-database/serial
        printf '%s\n' '[ ca ]' 'default_ca = check' '[ check ]' 'database = ca-database/index' \
            'serial = ca-database/serial' 'new_certs_dir = ca-database' 'certificate = ca.pem' \
            'private_key = ca.key' 'default_md = sha256' 'policy = any_name' 'unique_subject = no' \
            '[ any_name ]' 'commonName = supplied' > ca.cnf
        # name|extended key usage|valid from|valid until
        for row in "expired|codeSigning|20200101000000Z|20200201000000Z" \
            "not-yet-valid|codeSigning|20300101000000Z|20300201000000Z" \
            "tls-server|serverAuth|$(date -u +%Y%m%d000000Z)|$(date -u -d '+30 days' +%Y%m%d000000Z)"; do
            IFS='|' read -r name usage from until <<<"$row"
            openssl req -newkey rsa:2048 -nodes -keyout $name.key -out $name.csr \
                -subj "/CN=Launcher release check $name"
            printf '%s\n' '[ leaf ]' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
                "extendedKeyUsage=$usage" > $name.ext
            openssl ca -batch -config ca.cnf -extfile $name.ext -extensions leaf \
                -startdate "$from" -enddate "$until" -in $name.csr -out $name.pem
            openssl pkcs12 -export -in $name.pem -inkey $name.key -certfile ca.pem \
                -passout file:password -out $name.p12
        done
    ) >/dev/null 2>&1 || { echo "release check: openssl could not make the certificates" >&2; exit 1; }
}

# ---- The time-stamp authority: openssl ts -reply behind a small HTTP server ---------------
# Serves /tsa (time stamps), /replay (the first stamp again), /error (HTTP 500), /silent
# (hangs up) and /stalled (never answers) on a port the system chooses; sets authority_pid
# and authority_port.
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

# True while process $1 runs (one that ended but is not yet reaped does not).
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

# True while something accepts connections on 127.0.0.1:$1.
listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# ---- An osslsigncode that records its arguments, its process and where its password -----
# ---- comes from ------------------------------------------------------------------------------
install_recording_osslsigncode() {
    local real
    real=$(command -v osslsigncode) || { echo "release check: no osslsigncode (make deps)" >&2; exit 1; }
    cat > "$root/shim/osslsigncode" <<EOF
#!/usr/bin/env bash
set -euo pipefail
echo \$\$ >> "$root/shim/processes"
printf 'arguments: %s\n' "\$*" >> "$root/shim/record"
[[ -z "\${SIGN_PASSWORD+set}" ]] || echo 'SIGN_PASSWORD in its environment' >> "$root/shim/record"
previous=
for argument in "\$@"; do
    if [[ "\$previous" == -readpass ]]; then
        printf 'password from: %s, a %s\n' "\$argument" "\$(stat -L -c %F "\$argument")" >> "$root/shim/record"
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
export PATH="$root/shim:$PATH" TMPDIR="$root/tmp"

make_certificates
install_recording_osslsigncode
start_timestamp_authority
password=$(<"$secrets/password")
timestamp_url="http://127.0.0.1:$authority_port/tsa"
signing=(SIGN_PKCS12="$secrets/signer.p12" SIGN_PASSWORD="$password" SIGN_CA_FILE="$secrets/ca.pem")

# make dist as a deployer runs it, into folders of the check's own:
#   make_dist OUTPUT_DIR [ENV_ARGUMENT...] [-- MAKE_ARGUMENT...]
# with env's arguments (--unset=NAME first, then NAME=VALUE) for the settings in the
# environment, and make's own after `--`.
make_dist() {
    local output=$1 settings=()
    shift
    while [[ $# -gt 0 && $1 != -- ]]; do
        settings+=("$1")
        shift
    done
    [[ $# -eq 0 ]] || shift
    env "${settings[@]}" make -C "$here" --no-print-directory dist DIST_BUILD_DIR="$root/build" \
        DIST_DIR="$output" "$@"
}

# The state a good run leaves in dist/ (an archive and the test bundles made around it),
# laid out in $1 for a run that must remove it.
version=$(sed -n 's/^project(launcher VERSION \([^ ]*\) .*/\1/p' "$here/CMakeLists.txt")
earlier_release() {
    rm -rf "$1"
    mkdir -p "$1"
    cp "$root/earlier/release.zip" "$1/launcher-$version.zip"
    cp "$root/earlier/release.zip" "$1/launcher-tests-$version-win32.zip"
    cp "$root/earlier/release.zip" "$1/launcher-tests-$version-win64.zip"
}

# True if program $1 holds the text $2 in UTF-16, as a version resource holds it.
holds_text() {
    /usr/bin/python3 -c 'import sys
sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$1" "$2"
}

# ---- The signed release, made over an earlier one ---------------------------------------------
mkdir -p "$root/earlier"
printf 'an earlier release\n' > "$root/earlier/release.zip"
earlier_release "$root/dist"
make_dist "$root/dist" "${signing[@]}" SIGN_TIMESTAMP_URL="$timestamp_url" > "$root/make-dist.log" 2>&1 \
    || { cat "$root/make-dist.log" >&2; fail "signed make dist failed"; exit 1; }
archive=$(tail -n 1 "$root/make-dist.log")
mkdir "$root/unpacked"
unzip -q "$archive" -d "$root/unpacked"
[[ "$(ls -A "$root/dist")" == "$(basename "$archive")" ]] \
    || fail "make dist left beside its archive what an earlier run made: $(ls -A "$root/dist")"
cp "$archive" "$root/earlier/release.zip"
# The same release signed without a time stamp, to show what the time stamp is for.
make_dist "$root/untimestamped-dist" "${signing[@]}" > "$root/make-dist-untimestamped.log" 2>&1 \
    || { cat "$root/make-dist-untimestamped.log" >&2; fail "make dist without a time stamp failed"; exit 1; }
grep -qF 'the release is signed without a time stamp' "$root/make-dist-untimestamped.log" \
    || fail "make dist without a time stamp did not say so: $(cat "$root/make-dist-untimestamped.log")"
mkdir "$root/untimestamped"
unzip -q "$root/untimestamped-dist/$(basename "$archive")" -d "$root/untimestamped"

# ---- The password ------------------------------------------------------------------------
if grep -rqF -- "$password" "$root/make-dist.log" "$root/shim/record"; then
    fail "the password appears in make dist's output or on osslsigncode's command line"
fi
[[ $(grep -c -- '^arguments: sign .*-readpass' "$root/shim/record") -eq $((2 * ${#shipped[@]})) ]] \
    || fail "osslsigncode did not sign all ${#shipped[@]} programs in both runs with -readpass"
grep '^password from' "$root/shim/record" | grep -qv '^password from: /dev/fd/[0-9]*, a fifo$' \
    && fail "the password reached osslsigncode in a file: $(grep '^password from' "$root/shim/record")"
grep -q '^SIGN_PASSWORD in its environment$' "$root/shim/record" \
    && fail "osslsigncode had the password in its environment (SIGN_PASSWORD), where the user's other processes can read it"
[[ -z "$(ls -A "$root/tmp")" ]] || fail "make dist left files behind: $(ls -A "$root/tmp")"

# ---- Signatures and sums -------------------------------------------------------------------
(cd "$root/unpacked" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the archive"
for program in "${shipped[@]}"; do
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
grep -- '^arguments: sign' "$root/shim/record" | head -n "${#shipped[@]}" | grep -vqF -- "-ts $timestamp_url " \
    && fail "a program was signed without -ts $timestamp_url: $(grep '^arguments: sign' "$root/shim/record")"
[[ $(grep -c ': time stamp$' "$root/authority.log") -eq ${#shipped[@]} ]] \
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
for program in "${shipped[@]}"; do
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
for row in "launcher.exe win32 i686 pei-i386" "launcher64.exe win64 x86_64 pei-x86-64"; do
    read -r program arch triplet format <<<"$row"
    cmake -DPROGRAM="$root/unpacked/$program" -DOBJDUMP="$triplet-w64-mingw32-objdump" \
        -DFORMAT="$format" -DVERSION="$version" -DSOURCE_DIR="$here" \
        -DBINARY_DIR="$root/build/$arch" -P "$here/tests/windows/check_shipped_program.cmake" \
        > /dev/null || fail "$program fails the shipped-program checks"
    holds_text "$root/unpacked/$program" "$program" || fail "$program does not name itself in its version resource"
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
make_dist "$root/unsigned-dist" > "$root/make-dist-unsigned.log" 2>&1 \
    || { cat "$root/make-dist-unsigned.log" >&2; fail "unsigned make dist failed"; }
grep -qF 'the release is not signed' "$root/make-dist-unsigned.log" \
    || fail "unsigned make dist did not say so: $(cat "$root/make-dist-unsigned.log")"
mkdir "$root/unsigned"
unzip -q "$root/unsigned-dist/$(basename "$archive")" -d "$root/unsigned"
for row in "${shipped_programs[@]}"; do
    read -r program build target _ <<<"$row"
    cmp -s "$root/unsigned/$program" "$root/build/$build/$target.exe" \
        || fail "without the signing settings the archive's $program is not the program as built"
done

# ---- Settings that must stop make dist -------------------------------------------------------
# Each row runs make dist where a good run left its archive and bundles: the run must fail,
# say why, and leave none of them.
# $1: what the row is; $2: what the message must say; the rest: env's arguments (settings
# over those of the signed run, --unset=NAME to take one away).
refused_run() {
    local what=$1 message=$2
    shift 2
    local output="$root/refused-dist" log="$root/make-dist-refused.log"
    local unset=() settings=() base=() argument
    for argument in "$@"; do
        if [[ $argument == --unset=* ]]; then
            unset+=("${argument#--unset=}")
        else
            settings+=("$argument")
        fi
    done
    for argument in "${signing[@]}" SIGN_TIMESTAMP_URL="$timestamp_url"; do
        [[ " ${unset[*]} " == *" ${argument%%=*} "* ]] || base+=("$argument")
    done
    earlier_release "$output"
    if env "${unset[@]/#/--unset=}" "${base[@]}" "${settings[@]}" \
        timeout 120 make -C "$here" --no-print-directory dist DIST_BUILD_DIR="${row_build:-$root/build}" \
        DIST_DIR="$output" > "$log" 2>&1; then
        fail "make dist went on with $what"
    elif ! tr -d '\n' < "$log" | tr -s ' ' | grep -qF -- "$message"; then
        fail "make dist stopped at $what without saying \"$message\":"
        cat "$log" >&2
    fi
    [[ -z "$(ls -A "$output")" ]] || fail "make dist left $(ls -A "$output" | tr '\n' ' ')in dist/ after $what"
    [[ -z "$(ls -A "$root/tmp")" ]] || fail "make dist left $(ls -A "$root/tmp") behind after $what"
    # What each row said, in one file to read.
    { echo "---- $what"; cat "$log"; } >> "$root/refused-runs.log"
}
long_description=$(printf 'Startet%.0s' $(seq 5000))
refused_run "an expired certificate" "($(openssl x509 -in "$secrets/expired.pem" -noout -subject -nameopt oneline \
    | sed 's/^subject= *//')) expired on Feb 1 00:00:00 2020 GMT" SIGN_PKCS12="$secrets/expired.p12"
refused_run "a certificate not yet valid" "is not valid before Jan 1 00:00:00 2030 GMT" \
    SIGN_PKCS12="$secrets/not-yet-valid.p12"
refused_run "a certificate not made for code signing" \
    "is not made for code signing (its extended key usage: TLS Web Server Authentication)" \
    SIGN_PKCS12="$secrets/tls-server.p12"
refused_run "a replayed time stamp" \
    "launcher64.exe was signed, but its time stamp from http://127.0.0.1:$authority_port/replay does not verify" \
    SIGN_TIMESTAMP_URL="http://127.0.0.1:$authority_port/replay"
refused_run "a missing icon" "The brand icon $root/missing.ico does not exist" BRAND_ICON="$root/missing.ico"
for icon in 'brand;copy.ico' 'brand "copy".ico'; do
    refused_run "an icon path CMake cannot take ($icon)" "The brand icon $root/$icon: CMake cannot take a path" \
        BRAND_ICON="$root/$icon"
done
refused_run "a time limit of 0" 'SIGN_TIMEOUT_SECONDS is "0"' SIGN_TIMEOUT_SECONDS=0
refused_run "a time limit that is no number" 'SIGN_TIMEOUT_SECONDS is "abc"' SIGN_TIMEOUT_SECONDS=abc
refused_run "a wrong password" "does not open with SIGN_PASSWORD" SIGN_PASSWORD="not $password"
refused_run "a misspelt SIGN_PKCS12" "SIGN_PKSC12 is no setting of make dist" --unset=SIGN_PKCS12 \
    --unset=SIGN_PASSWORD --unset=SIGN_TIMESTAMP_URL --unset=SIGN_CA_FILE SIGN_PKSC12="$secrets/signer.p12"
refused_run "a description too long for a version resource" "longer than a version resource holds" \
    BRAND_DESCRIPTION="$long_description"
refused_run "a product name of 10,001 characters in 20,002 bytes" \
    "The brand's product is longer than a version resource holds" BRAND_PRODUCT="$(printf 'Ü%.0s' $(seq 10001))"

# The project version is the source's: a copy of the source with another one.
# $1: the version; sets row_build and leaves the copy in $root/source-$1.
source_of_version() {
    local copy="$root/source-$1"
    mkdir -p "$copy"
    tar -C "$here" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$copy" -xf -
    sed -i "s/^project(launcher VERSION [^ ]* /project(launcher VERSION $1 /" "$copy/CMakeLists.txt"
    row_build="$root/build-$1"
}
for row in "1.2|it must be three or four whole numbers" "70000.1.2|70000 is more than 65535"; do
    IFS='|' read -r row_version message <<<"$row"
    source_of_version "$row_version"
    here="$root/source-$row_version" refused_run "a version of $row_version" \
        "The project version $row_version cannot stand in a version resource: $message"
    unset row_build
done
# Four numbers reach FILEVERSION and the manifest whole.
source_of_version 1.0.0.7
(cd "$root/source-1.0.0.7" && cmake --preset win32 -B "$row_build" -DLAUNCHER_BUILD_TESTS=OFF > /dev/null) \
    || fail "the build does not configure with version 1.0.0.7"
for script in program/launcher-resources/launcher.rc tools/launcher-trace/windows/resources/launcher-trace.rc; do
    grep -qx 'FILEVERSION     1,0,0,7' "$row_build/$script" \
        || fail "$script: version 1.0.0.7 is not FILEVERSION 1,0,0,7"
done
grep -qF 'version="1.0.0.7"' "$row_build/program/launcher-resources/launcher.manifest" \
    || fail "the manifest does not give version 1.0.0.7"
unset row_build
# A test bundle holds the programs of one version.
mkdir -p "$root/other-version"
printf 'launcher 1.0.0.7\r\n' > "$root/other-version/USAGE.txt"
(cd "$root/other-version" && zip -q release.zip USAGE.txt)
earlier_release "$root/bundle-dist"
if "$here/scripts/make-windows-tests.sh" "$here/build/win32" "$here/build/win64" \
    "$root/other-version/release.zip" "$root/bundle-dist" > "$root/bundle.log" 2>&1; then
    fail "make windows-tests made a bundle of version $version around a release of 1.0.0.7"
elif ! grep -qF "is the release of version 1.0.0.7, the test builds are of version $version" "$root/bundle.log"; then
    fail "make windows-tests refused a release of another version without saying so: $(cat "$root/bundle.log")"
fi
ls "$root/bundle-dist" | grep -q '^launcher-tests' \
    && fail "make windows-tests refused a release of another version, but left the bundles of an earlier run"

# ---- Time-stamp servers that fail ------------------------------------------------------------
refused_timestamp() {
    local url=$1 what=$2
    refused_run "a time-stamp server that $what" "could not sign launcher.exe with a time stamp from $url" \
        SIGN_TIMESTAMP_URL="$url" SIGN_TIMEOUT_SECONDS=5
    tr -d '\n' < "$root/make-dist-refused.log" | grep -qF "the programs were not signed" \
        || fail "make dist stopped at a time-stamp server that $what without saying the programs were not signed"
}
refused_timestamp "http://127.0.0.1:$authority_port/error" "answers with an error"
refused_timestamp "http://127.0.0.1:$authority_port/silent" "hangs up without an answer"
refused_timestamp "http://127.0.0.1:$authority_port/stalled" "takes the query and never answers"

# ---- A run killed or interrupted while it waits for a stalled server -------------------------
# $1: the signal, sent to the run's whole process group (as a cancelled CI job, the
# out-of-memory killer or Ctrl-C sends it).
stopped_while_stalled() {
    local signal=$1 output="$root/stopped-dist" log="$root/make-dist-stopped.log"
    earlier_release "$output"
    : > "$root/shim/processes"
    local queries
    queries=$(grep -c '^/stalled' "$root/authority.log" || true)
    # In a process group of its own, with SIGINT as a terminal's foreground job has it (a
    # job this script starts in the background would ignore it).
    env "${signing[@]}" SIGN_TIMESTAMP_URL="http://127.0.0.1:$authority_port/stalled" SIGN_TIMEOUT_SECONDS=300 \
        /usr/bin/python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])' make -C "$here" --no-print-directory dist DIST_BUILD_DIR="$root/build" \
        DIST_DIR="$output" > "$log" 2>&1 &
    local run=$!
    for _ in $(seq 600); do
        (( $(grep -c '^/stalled' "$root/authority.log" || true) > queries )) && break
        sleep 0.1
    done
    kill -"$signal" -- -"$run"
    local ended=false
    for _ in $(seq 100); do
        kill -0 "$run" 2>/dev/null || { ended=true; break; }
        sleep 0.1
    done
    if ! $ended; then
        fail "make dist ran on for 10 seconds after SIG$signal while it waited for a stalled server"
        kill -KILL -- -"$run" 2>/dev/null || true
    elif [[ $signal == INT ]] && ! grep -qF 'make dist: interrupted; no archive was made' "$log"; then
        fail "make dist ended by SIGINT without saying so: $(cat "$log")"
    fi
    wait "$run" 2>/dev/null || true
    local signer
    for signer in $(cat "$root/shim/processes"); do
        for _ in $(seq 50); do
            running "$signer" || break
            sleep 0.1
        done
        if running "$signer"; then
            fail "osslsigncode (process $signer) runs on after make dist ended by SIG$signal"
            kill -KILL "$signer" 2>/dev/null || true
        fi
    done
    grep -rlF -- "$password" "$root" 2>/dev/null | sed 's/^/    /' > "$root/password-files" || true
    [[ ! -s "$root/password-files" ]] \
        || fail "after SIG$signal while signing, the password stands in files:"$'\n'"$(cat "$root/password-files")"
    [[ -z "$(ls -A "$output")" ]] || fail "make dist left $(ls -A "$output" | tr '\n' ' ')in dist/ after SIG$signal"
    [[ -z "$(ls -A "$root/tmp")" ]] \
        || fail "make dist left $(ls -A "$root/tmp") in its temporary folder after SIG$signal"
}
stopped_while_stalled KILL
stopped_while_stalled INT

stopped_pid=$authority_pid
stop_timestamp_authority
if kill -0 "$stopped_pid" 2>/dev/null; then
    fail "the time-stamp authority (process $stopped_pid) still runs after it was stopped"
fi
if listening "$authority_port"; then
    fail "port $authority_port still listens after the time-stamp authority stopped"
fi
refused_timestamp "http://127.0.0.1:$authority_port/tsa" "does not listen"

# ---- Settings on make's command line, and two runs at once -----------------------------------
# Names and a password that make would take apart, expanding `$` and running `$(shell ...)`;
# signed without a time stamp, unbranded but for the names.
product='Preis$Wert 5$' company='AT&T $(shell id -un)' dollar_password='Pass$word $(shell id -un)'
(cd "$secrets" && openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem \
    -passout fd:3 -out dollar.p12 3< <(printf '%s' "$dollar_password"))
make_dist "$root/dollar-dist" --unset=BRAND_ICON --unset=BRAND_PRODUCT --unset=BRAND_COMPANY \
    -- BRAND_PRODUCT="$product" BRAND_COMPANY="$company" SIGN_PKCS12="$secrets/dollar.p12" \
    SIGN_PASSWORD="$dollar_password" SIGN_CA_FILE="$secrets/ca.pem" > "$root/make-dist-dollar.log" 2>&1 \
    || { cat "$root/make-dist-dollar.log" >&2; fail "make dist with \$ on its command line failed"; }
mkdir "$root/dollar"
unzip -q "$root/dollar-dist/$(basename "$archive")" -d "$root/dollar" 2>/dev/null || true
for program in "${shipped[@]}"; do
    holds_text "$root/dollar/$program" "$product" && holds_text "$root/dollar/$program" "$company" \
        || fail "$program does not hold the names given on make's command line, \"$product\" and \"$company\""
done

# A PKCS#12 file exported without a password (SIGN_PASSWORD empty) signs as one with a
# password does; unbranded, without a time stamp.
(cd "$secrets" && openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem \
    -passout pass: -out no-password.p12)
make_dist "$root/no-password-dist" --unset=BRAND_ICON --unset=BRAND_PRODUCT --unset=BRAND_COMPANY \
    --unset=BRAND_DESCRIPTION SIGN_PKCS12="$secrets/no-password.p12" SIGN_PASSWORD= \
    SIGN_CA_FILE="$secrets/ca.pem" > "$root/make-dist-no-password.log" 2>&1 \
    || { cat "$root/make-dist-no-password.log" >&2; fail "make dist with a PKCS#12 file without a password failed"; }
mkdir "$root/no-password"
unzip -q "$root/no-password-dist/$(basename "$archive")" -d "$root/no-password" 2>/dev/null || true
for program in "${shipped[@]}"; do
    osslsigncode verify -CAfile "$secrets/ca.pem" -in "$root/no-password/$program" > /dev/null 2>&1 \
        || fail "$program, signed with a PKCS#12 file without a password, does not verify against the CA"
done

# Two make dist at once in one tree: the one for Beta starts while the one for Alpha
# builds. Beta is refused and says why; Alpha's archive is left whole, its programs
# Alpha's alone, its sums theirs.
concurrent_dist() {
    local brand=$1 status=0
    make_dist "$root/concurrent-dist" BRAND_PRODUCT="$brand" > "$root/make-dist-$brand.log" 2>&1 || status=$?
    echo $status > "$root/make-dist-$brand.status"
}
concurrent_dist Alpha &
alpha=$!
# make prints the recipe when its prerequisites are done and the script starts.
for _ in $(seq 300); do
    grep -q 'scripts/' "$root/make-dist-Alpha.log" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5
if kill -0 "$alpha" 2>/dev/null; then
    concurrent_dist Beta
    wait "$alpha"
    if [[ $(<"$root/make-dist-Beta.status") -eq 0 ]]; then
        fail "a make dist started while another one ran in the same tree ran too (exit 0)"
    elif ! grep -qF 'another make dist is running in this tree' "$root/make-dist-Beta.log"; then
        fail "a make dist started while another one ran failed without saying another one runs:"
        cat "$root/make-dist-Beta.log" >&2
    fi
    [[ $(<"$root/make-dist-Alpha.status") -eq 0 ]] \
        || fail "a make dist failed when a second one started while it ran: $(cat "$root/make-dist-Alpha.log")"
    mkdir "$root/concurrent"
    if unzip -q "$root/concurrent-dist/$(basename "$archive")" -d "$root/concurrent"; then
        (cd "$root/concurrent" && sha256sum --check --quiet SHA256SUMS) \
            || fail "of two make dist at once, the archive's SHA256SUMS does not match its files"
        for program in "${shipped[@]}"; do
            holds_text "$root/concurrent/$program" Alpha && ! holds_text "$root/concurrent/$program" Beta \
                || fail "of two make dist at once, the archive's $program is not the first run's, branded Alpha alone"
        done
    else
        fail "of two make dist at once, the first one's archive is not left"
    fi
else
    wait "$alpha" || true
    fail "make dist for Alpha ended before a second one could start beside it: $(cat "$root/make-dist-Alpha.log")"
fi

# ---- Under Wine: the names and the icon, and the typical case -------------------------------
"$here/scripts/with-wine-display.sh" "$here/tests/release/check-under-wine.sh" \
    "$root/unpacked/launcher.exe" "$root/unpacked/launcher64.exe" "$root/unpacked/launcher-trace.exe" \
    "$root/unpacked/launcher-trace64.exe" || fail "the signed, branded programs fail under Wine"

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
echo "release check: signed, time-stamped and branded ${shipped[*]} verify, also after the certificate expired, show their brand and run; bad certificates, time stamps, settings and time-stamp servers, a kill and an interrupt while signing leave no archive; a second run at once is refused"
