#!/usr/bin/env bash
# Starts the setup program's wizard on the current X display, goes on to the
# licence page and copies the text it shows through the clipboard: the Russian
# summary as it stands, then the MIT licence word for word.
#   license-page.sh SETUP.exe SUMMARY.txt LICENSE
set -euo pipefail
setup=$1
summary=$2
license=$3

# shellcheck source=x11-windows.sh
source "$(dirname "$0")/x11-windows.sh"

wine "$setup" &
started=$!
trap 'kill "$started" 2>/dev/null || true' EXIT
wait_for 60 shown '^Установка' || { echo "the wizard did not show" >&2; exit 1; }
window=$(visible '^Установка')
xdotool key --window "$window" Return
# The licence text has the focus on its page, so Ctrl+A copies all of it.
shown=
for _ in $(seq 60); do
    xdotool key --window "$window" ctrl+a ctrl+c
    sleep 0.5
    shown=$(xclip -selection clipboard -o 2>/dev/null) || true
    [[ $shown == *"MIT License"* ]] && break
done
SHOWN=$shown python3 - "$summary" "$license" <<'PY'
import os, sys
shown = os.environ["SHOWN"].replace("\r\n", "\n")
summary = open(sys.argv[1], encoding="utf-8").read()
license = open(sys.argv[2], encoding="utf-8").read()
if not shown.startswith(summary):
    sys.exit("FAIL: the licence page does not start with the Russian summary:\n" + shown[:600])
# The page wraps the licence's paragraphs to its own width.
if shown[len(summary):].split() != license.split():
    sys.exit("FAIL: the licence page does not show the MIT text after the summary:\n" + shown)
PY
echo "the licence page shows the summary and the licence"
