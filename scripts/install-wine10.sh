#!/usr/bin/env bash
# Makes the second Wine once: Debian 13's Wine 10 in a chroot beside the machine's own
# Wine 8, from Debian's packages alone, in WINE10_ROOT (/var/cache/launcher-wine10
# unless given), outside any clone, so every clone on the machine shares it. Nothing is
# done when it is there already. A lock keeps two clones from making it at once; a run
# that was stopped halfway leaves only a folder the next run removes and makes again.
# While it installs, /proc, /dev, /dev/pts and /dev/shm are mounted in a mount namespace
# of its own, and every process it started runs in a process namespace of its own: when
# it ends, nothing is mounted and nothing of it runs. Needs root.
#   install-wine10.sh
set -euo pipefail
root=${WINE10_ROOT:-/var/cache/launcher-wine10}
chroot_dir=$root/chroot
# The packages in the chroot, and what scripts/wine10.sh runs there besides Wine.
packages=(wine wine32:i386 wine64 xvfb xauth python3 unzip procps)
# Which chroot this is: a later change of the packages makes it again.
stamp="trixie ${packages[*]}"

if [[ -f $root/ready && $(cat "$root/ready") == "$stamp" ]]; then
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "Wine 10 is not set up in $root: run 'make deps' as root." >&2
    exit 1
fi

mkdir -p "$root"
exec 9>"$root/lock"
flock 9
if [[ -f $root/ready && $(cat "$root/ready") == "$stamp" ]]; then
    exit 0
fi

# The mirror that apt here already uses: the URIs line (the commented snapshot address
# above it is not reachable), or a one-line sources entry.
mirror() {
    local uri
    uri=$(sed -n 's/^URIs:[[:space:]]*\(\S*\/debian\)\/\?[[:space:]]*$/\1/p' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
    if [[ -z $uri ]]; then
        uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\(\S*\/debian\)\/\?[[:space:]].*/\2/p' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n 1)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap ||
        { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap; }
fi

started=$SECONDS
partial=$root/partial
# A run stopped halfway may have left its folder; its mounts ended with its namespace,
# and --one-file-system keeps rm out of anything that is mounted all the same.
if [[ -e $partial ]]; then
    if findmnt -rn -o TARGET | grep -qF "$partial/"; then
        echo "$partial still has something mounted in it; unmount it first." >&2
        exit 1
    fi
    rm -rf --one-file-system "$partial"
fi
rm -f "$root/ready"
if [[ -e $chroot_dir ]]; then
    rm -rf --one-file-system "$chroot_dir"
fi
source_mirror=$(mirror)
echo "Setting up Wine 10 in $chroot_dir (Debian 13 from $source_mirror); this takes a few minutes"
debootstrap --variant=minbase trixie "$partial" "$source_mirror" >"$root/debootstrap.log" 2>&1 ||
    { tail -n 20 "$root/debootstrap.log" >&2; exit 1; }
# No package's service starts inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
chmod +x "$partial/usr/sbin/policy-rc.d"

unshare --mount --pid --fork --propagation private bash -euo pipefail -c '
    dir=$1; shift
    mount -t proc proc "$dir/proc"
    mount --bind /dev "$dir/dev"
    mount --bind /dev/pts "$dir/dev/pts"
    mount --bind /dev/shm "$dir/dev/shm"
    cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -ec "dpkg --add-architecture i386; apt-get update -q; apt-get install -y -q $*; apt-get clean"
' sh "$partial" "${packages[@]}" >"$root/install.log" 2>&1 ||
    { tail -n 30 "$root/install.log" >&2; exit 1; }

mv "$partial" "$chroot_dir"
echo "$stamp" >"$root/ready"
echo "Wine 10 is set up in $chroot_dir: $(du -sh --one-file-system "$chroot_dir" | cut -f1) on disk, $((SECONDS - started)) s"
