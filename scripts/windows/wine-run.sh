#!/usr/bin/env bash
# Runs a Windows program under Wine in this machine's test prefix, made on
# first use: CTest's emulator for the cross-built tests. Wine hands the
# programs no QT_* variable of the Linux environment, so the prefix's own
# environment selects the offscreen platform and Qt's logging to stderr.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A new prefix whenever the script that makes it changes.
key=$(sha256sum <"$here/wine-prefix.sh" | cut -c1-12)
export WINEPREFIX=${VOPRONIK_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vopronik/wine-tests-$key}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
(
    flock 9
    [[ -f $WINEPREFIX/.ready ]] || "$here/wine-prefix.sh" "$WINEPREFIX" offscreen
) 9>"${WINEPREFIX%/}.lock"
exec wine "$@"
