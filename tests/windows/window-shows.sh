#!/usr/bin/env bash
# Starts a Windows program under Wine on the current X display and waits up to
# two minutes for a window of exactly the given title; then ends it.
#   window-shows.sh PROGRAM.exe TITLE
set -euo pipefail
wine "$1" &
started=$!
trap 'kill "$started" 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
for _ in $(seq 240); do
    if xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; then
        echo "window \"$2\" is shown"
        exit 0
    fi
    kill -0 "$started" 2>/dev/null || { echo "the program ended" >&2; exit 1; }
    sleep 0.5
done
echo "windows shown:" >&2
xdotool search --name . 2>/dev/null | while read -r window; do xdotool getwindowname "$window"; done >&2
exit 1
