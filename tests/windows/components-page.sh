#!/usr/bin/env bash
# Starts the setup program's wizard on the current X display, goes on past the
# licence to the components page, takes a screenshot of the screen and measures
# the components list there with COMPONENTS_FIT.exe: it prints each name's
# text width against the list's and whether the list shows a horizontal scroll
# bar, and succeeds only when every name fits.
#   components-page.sh SETUP.exe COMPONENTS_FIT.exe SCREENSHOT.png
set -euo pipefail
setup=$1
measure=$2
screenshot=$3

# shellcheck source=x11-windows.sh
source "$(dirname "$0")/x11-windows.sh"

open_licence_page "$setup"
# «Принимаю», on to the components.
xdotool key --window "$window" Return
# 2 while the list is not there yet.
status=2
for _ in $(seq 120); do
    status=0
    measured=$(wine "$measure" "Установка" 2>/dev/null) || status=$?
    ((status != 2)) && break
    sleep 0.5
done
import -window root "$screenshot"
echo "$measured"
exit "$status"
