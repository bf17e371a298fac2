#!/usr/bin/env bash
# With the installed program open on the current X display, runs the setup
# program over it. Silently, it must stop with error level 2 and leave every
# installed file as it was. With the wizard, it must ask in Russian to close the
# program, and Retry, once it is closed, must go on to the wizard. Then, with the
# program closed, silent setup must install again. (The uninstaller's cases are
# uninstall-cases.sh.)
#   while-running.sh SETUP.exe PROGRAM_FOLDER
# A silent run that waited for an answer would hang: each gets two minutes.
set -euo pipefail
setup=$1
program=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

started=()
trap 'kill "${started[@]}" 2>/dev/null || true' EXIT
# shellcheck source=x11-windows.sh
source "$(dirname "$0")/x11-windows.sh"

# Every file with its size, time and content. Setup gives each file it writes
# the time it was built with, so the files are dated back first: a file setup
# rewrote then shows.
find "$program" -type f -exec touch -d '2001-01-01 00:00' {} +
snapshot() {
    (cd "$program" && find . -type f -printf '%p %s %T@ ' -exec md5sum {} \; | LC_ALL=C sort)
}
before=$(snapshot)
unchanged() { [[ $(snapshot) == "$before" ]] || fail "$1 changed the program folder: $(diff <(echo "$before") <(snapshot))"; }

wine "$program/vopronik.exe" &
program_process=$!
started+=("$program_process")
wait_for 120 shown '^  Выбор$' || fail "the program's window did not show"

echo "silent setup while the program runs"
status=0
timeout 120 wine "$setup" /S || status=$?
[[ $status == 2 ]] || fail "silent setup ended with $status, not 2"
unchanged "silent setup"

echo "setup with the wizard while the program runs"
trace=$(mktemp)
WINEDEBUG=-all,trace+msgbox wine "$setup" 2>"$trace" &
started+=($!)
asked=$(question_in_trace "$trace") || fail "setup asked nothing"
grep -qF 'Вопроник сейчас открыт. Пока он работает, установить его нельзя.' <<<"$asked" ||
    fail "setup asked: $asked"
wait_for 30 shown '^Установка' || fail "setup's question did not show"

echo "closing the program, then Retry"
wine taskkill /IM vopronik.exe >/dev/null 2>&1
wait_for 60 eval '! kill -0 "$program_process" 2>/dev/null' || fail "the program did not close"
# Wine 10 names more windows so, some of them gone by now: Enter goes to each
# one still there, the question's among them.
shown '^Установка' || fail "setup's question went away with the program"
for window in $(xdotool search --onlyvisible --name '^Установка' 2>/dev/null); do
    xdotool key --window "$window" Return 2>/dev/null || true
done
wait_for 60 wizard_shown '^Установка' || fail "Retry did not go on to the wizard"
[[ $(grep -c 'MSGBOX_OnInit' "$trace") == 1 ]] || fail "setup asked again with the program closed"
rm -f "$trace"
kill "${started[@]}" 2>/dev/null || true
started=()
wineserver --wait

echo "silent setup with the program closed"
timeout 120 wine "$setup" /S || fail "silent setup failed with the program closed"
[[ $(stat -c %Y "$program/vopronik.exe") != $(date -d '2001-01-01 00:00' +%s) ]] ||
    fail "setup did not write the program"
echo "setup waited for the program"
