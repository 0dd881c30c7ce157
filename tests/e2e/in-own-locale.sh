#!/usr/bin/env bash
# Runs a Windows program under Wine in a locale of the test run's own, such as
# ja_JP.UTF-8, in which Wine gives every program the ANSI code page of that language
# (932 for Japanese, 936 for simplified Chinese). The locale is made once with localedef
# into build/locales and chosen with LOCPATH and LC_ALL; the machine's own locales stay
# as they are. Its UTF-8 character set keeps the names of Linux files as they are.
#   in-own-locale.sh LOCALE PROGRAM [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
locale=$1
shift
locales=$here/build/locales
mkdir -p "$locales"
exec 9>"$locales/.lock"
flock 9
if [[ ! -d "$locales/$locale" ]]; then
    rm -rf "$locales/$locale.new"
    # localedef reports warnings about the locale sources with a status of 1, and makes
    # the locale all the same; what counts is that it is there.
    localedef -i "${locale%%.*}" -f "${locale#*.}" "$locales/$locale.new" || true
    [[ -f "$locales/$locale.new/LC_CTYPE" ]] || { echo "localedef could not make $locale" >&2; exit 1; }
    mv "$locales/$locale.new" "$locales/$locale"
fi
exec 9>&-
export LOCPATH=$locales LC_ALL=$locale
exec "$here/scripts/wine-run.sh" "$@"
