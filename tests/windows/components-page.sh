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

wine "$setup" &
started=$!
trap 'kill "$started" 2>/dev/null || true' EXIT
wait_for 60 shown '^Установка' || { echo "the wizard did not show" >&2; exit 1; }
window=$(visible '^Установка')
# Welcome; then, once the licence shows (its text can be copied), «Принимаю».
xdotool key --window "$window" Return
licence_shown() {
    xdotool key --window "$window" ctrl+a ctrl+c
    sleep 0.5
    [[ $(xclip -selection clipboard -o 2>/dev/null) == *"MIT License"* ]]
}
wait_for 60 licence_shown || { echo "the licence page did not show" >&2; exit 1; }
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
