#!/usr/bin/env bash
# Runs a command with Wine 10 in place of the machine's Wine 8: inside the chroot that
# scripts/install-wine10.sh made (WINE10_ROOT, /var/cache/launcher-wine10 unless given),
# with this clone, /tmp and the current folder at the paths they have here, so the
# command, its arguments and the folder it starts in mean what they mean outside. Its
# Wine prefix is build/wine10-prefix of this clone unless WINEPREFIX names another (a
# prefix is made by one Wine, and Wine 8's stays Wine 8's). /proc, /dev, /dev/pts and
# /dev/shm are mounted for it in a mount namespace of its own, and it runs in a process
# namespace of its own: when it ends, nothing it mounted is mounted and nothing it
# started runs on, the Wine server and the X server included. The shared /tmp holds the
# host's X lock files, so xvfb-run -a there picks a display number the host does not use.
# Needs root (the chroot and the mounts).
#   wine10.sh COMMAND [ARG...]
# e.g. scripts/wine10.sh scripts/with-wine-display.sh wine cmd /c run-tests.cmd
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
root=${WINE10_ROOT:-/var/cache/launcher-wine10}
dir=$root/chroot
if [[ ! -f $root/ready ]]; then
    echo "Wine 10 is not set up in $root: run 'make deps' as root (scripts/install-wine10.sh)." >&2
    exit 1
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "$0 needs root: it runs Wine 10 in a chroot." >&2
    exit 1
fi
export WINEPREFIX=${WINEPREFIX:-$here/build/wine10-prefix}
mkdir -p "$WINEPREFIX"

exec unshare --mount --pid --fork --propagation private bash -euo pipefail -c '
    dir=$1 folder=$2; shift 2
    mount -t proc proc "$dir/proc"
    mount --bind /dev "$dir/dev"
    mount --bind /dev/pts "$dir/dev/pts"
    mount --bind /dev/shm "$dir/dev/shm"
    mount --bind /tmp "$dir/tmp"
    # The clone, the prefix and the current folder, wherever they lie outside /tmp.
    mounted=(/tmp)
    for path in "$folder" "$WINEPREFIX" "$PWD"; do
        path=$(realpath "$path")
        inside=false
        for done in "${mounted[@]}"; do
            [[ $path == "$done" || $path == "$done"/* ]] && inside=true
        done
        $inside && continue
        # Never over the folders of the chroot itself (/, /usr, /var and the like): a folder
        # there that is not an empty one left for this belongs to it.
        if [[ -e $dir$path ]] && { [[ ! -d $dir$path ]] || [[ -n $(ls -A "$dir$path") ]]; }; then
            echo "wine10.sh: cannot bring $path into the chroot, which has its own" >&2
            exit 2
        fi
        mkdir -p "$dir$path"
        mount --bind "$path" "$dir$path"
        mounted+=("$path")
    done
    exec chroot "$dir" /usr/bin/env PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        HOME=/root LANG=C.UTF-8 bash -c "cd \"\$1\" && shift && exec \"\$@\"" sh "$PWD" "$@"
' sh "$dir" "$here" "$@"
