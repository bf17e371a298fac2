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

open_licence_page "$setup"
SHOWN=$licence_text python3 - "$summary" "$license" <<'PY'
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
