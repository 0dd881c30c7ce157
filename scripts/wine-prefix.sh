#!/usr/bin/env bash
# Makes the project's Wine prefix once (it takes 10-20 s); later calls return at once.
# A lock keeps two builds from making it at the same time.
#   wine-prefix.sh [--drawn-frames]
# With --drawn-frames Wine draws window frames and captions itself, as no window manager
# runs on a virtual screen: for pictures of whole message boxes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
started=false
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "Making the Wine prefix $WINEPREFIX"
    # No Mono or Gecko: nothing here needs them, and their installers would ask.
    WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i >/dev/null 2>&1
    started=true
fi
if [[ ${1:-} == --drawn-frames && ! -f "$WINEPREFIX/drawn-frames" ]]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The caption's buttons need the Marlett font.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$WINEPREFIX/drawn-frames"
    started=true
fi
# The administrative share \\localhost\C$ that Windows gives an administrator: the tests
# of programs on a network share use it. Wine finds a share at dosdevices/unc/SERVER/SHARE.
if [[ ! -e "$WINEPREFIX/dosdevices/unc/localhost/c\$" ]]; then
    mkdir -p "$WINEPREFIX/dosdevices/unc/localhost"
    ln -sfn ../../../drive_c "$WINEPREFIX/dosdevices/unc/localhost/c\$"
fi
# Once, after both: the prefix's Wine server gone, a program started later on a virtual
# screen starts Wine's services on that screen.
if $started; then
    wineserver -w
fi
