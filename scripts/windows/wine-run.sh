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
    # CTest holds a test open until every process that has its output ends. The
    # server and the services Wine starts for a program in an idle prefix would
    # have it, and stay seconds after the program: 2.4 s more for each test run
    # alone. In the machine's prefix they start here instead, apart from that
    # output, and stay 5 s after the last program, so the tests follow each other
    # in one session. A prefix given by VOPRONIK_WINEPREFIX is the caller's own
    # session (a display's), left to end with its program. Neither keeps the lock.
    if [[ -z ${VOPRONIK_WINEPREFIX:-} ]] && wineserver -p5 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"${WINEPREFIX%/}.lock"
exec wine "$@"
