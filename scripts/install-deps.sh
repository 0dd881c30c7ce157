#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, once: nothing is done when
# every package is there already. Installing needs root; without it, the missing
# packages are named and the script fails. Then the second Wine, Wine 10 in a chroot
# that every clone on the machine shares (scripts/install-wine10.sh), also once.
set -euo pipefail

packages=(
    cmake make g++ clang libclang-rt-14-dev
    googletest libbenchmark-dev
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine wine64 wine32:i386
    xvfb xauth zip unzip imagemagick locales
    osslsigncode openssl python3
    debootstrap
)
# Node.js and npm lint the workflows (mk/workflows.mk). Debian's packages only where no
# npm is there: one that came with another Node.js build stays.
if ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exec "$(dirname "$0")/install-wine10.sh"
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run 'make deps' as root (or: sudo apt-get install ${missing[*]})," >&2
    echo "after 'dpkg --add-architecture i386 && apt-get update' for wine32:i386." >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
exec "$(dirname "$0")/install-wine10.sh"
