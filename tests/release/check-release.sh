#!/usr/bin/env bash
# A release as a deployer makes it with make dist, checked: branded with brand.ico and
# names that need care (umlauts, quotes, a backslash), signed with a throwaway CA and
# code-signing certificate made here by openssl. Then:
#   - both programs verify against that CA, and a copy with one byte of code changed fails;
#   - SHA256SUMS holds the signed programs' sums;
#   - the password stood on no command line (osslsigncode's own arguments are recorded),
#     reached osslsigncode in a file only its owner could read, and is in no output and no
#     file left behind;
#   - both programs pass the shipped-program checks, and show the icon and names they were
#     given (tests/windows/branding_check.cpp, under Wine);
#   - the signed programs run the typical case under Wine (the end-to-end suite's own);
#   - without the signing settings the archive holds the programs as built;
#   - bad brand input (a missing or broken .ico, a name that is not UTF-8) fails the build
#     with a message that names the fault.
# Needs the test builds in build/win32 and build/win64 (make windows).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
root="$here/build/release-check"
rm -rf "$root"
mkdir -p "$root/tmp" "$root/shim"
secrets=$(mktemp -d)
trap 'rm -rf "$secrets"' EXIT
trap 'exit 1' HUP INT TERM

failures=0
fail() {
    echo "release check: $*" >&2
    failures=$((failures + 1))
}

# ---- A throwaway CA and a code-signing certificate it issued, as a PKCS#12 file ---------
make_certificates() {
    (
        umask 077
        cd "$secrets"
        head -c 24 /dev/urandom | base64 | tr -d '\n' > password
        openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
            -subj "/CN=Launcher release check CA" \
            -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign
        openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
            -subj "/CN=Launcher release check signer"
        printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
            extendedKeyUsage=codeSigning > signer.ext
        openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
            -extfile signer.ext -out signer.pem
        openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem \
            -passout file:password -out signer.p12
    ) >/dev/null 2>&1 || { echo "release check: openssl could not make the certificates" >&2; exit 1; }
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
password=$(<"$secrets/password")

"$here/scripts/build-shipped.sh" "$root/build"
PATH="$root/shim:$PATH" TMPDIR="$root/tmp" SIGN_PKCS12="$secrets/signer.p12" \
    SIGN_PASSWORD="$password" \
    "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$root/dist" \
    > "$root/make-dist.log" 2>&1 || { cat "$root/make-dist.log" >&2; fail "signed make-dist failed"; exit 1; }
archive=$(tail -n 1 "$root/make-dist.log")
mkdir "$root/unpacked"
unzip -q "$archive" -d "$root/unpacked"

# ---- The password ------------------------------------------------------------------------
if grep -rqF -- "$password" "$root/make-dist.log" "$root/shim/record"; then
    fail "the password appears in make-dist's output or on osslsigncode's command line"
fi
[[ $(grep -c -- '-readpass' "$root/shim/record") -eq 2 ]] \
    || fail "osslsigncode did not sign both programs with -readpass"
grep '^password file' "$root/shim/record" | grep -qv '^password file: 600, folder: 700$' \
    && fail "the password file was readable by others: $(grep '^password file' "$root/shim/record")"
[[ -z "$(ls -A "$root/tmp")" ]] || fail "make-dist left files behind: $(ls -A "$root/tmp")"

# ---- Signatures and sums -------------------------------------------------------------------
(cd "$root/unpacked" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the archive"
for program in launcher.exe launcher64.exe; do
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

# ---- The shipped-program checks on the signed, branded programs ----------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/win32/CMakeCache.txt")
for row in "launcher.exe win32 i686 pei-i386" "launcher64.exe win64 x86_64 pei-x86-64"; do
    read -r program arch triplet format <<<"$row"
    cmake -DPROGRAM="$root/unpacked/$program" -DOBJDUMP="$triplet-w64-mingw32-objdump" \
        -DFORMAT="$format" -DVERSION="$version" -DSOURCE_DIR="$here" \
        -DBINARY_DIR="$root/build/$arch" -P "$here/tests/windows/check_shipped_program.cmake" \
        > /dev/null || fail "$program fails the shipped-program checks"
done

# ---- Unsigned: the programs as built --------------------------------------------------------
env -u SIGN_PKCS12 -u SIGN_PASSWORD -u SIGN_TIMESTAMP_URL \
    "$here/scripts/make-dist.sh" "$root/build/win32" "$root/build/win64" "$root/unsigned-dist" > /dev/null
mkdir "$root/unsigned"
unzip -q "$root/unsigned-dist/$(basename "$archive")" -d "$root/unsigned"
cmp -s "$root/unsigned/launcher.exe" "$root/build/win32/launcher.exe" \
    && cmp -s "$root/unsigned/launcher64.exe" "$root/build/win64/launcher.exe" \
    || fail "without the signing settings the archive does not hold the programs as built"

# ---- Under Wine: the names and the icon, and the typical case -------------------------------
"$here/scripts/with-wine-display.sh" "$here/tests/release/check-under-wine.sh" \
    "$root/unpacked/launcher.exe" "$root/unpacked/launcher64.exe" \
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
echo "release check: signed and branded launcher.exe and launcher64.exe verify, show their brand and run; bad brand input is refused"
