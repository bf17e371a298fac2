#!/usr/bin/env bash
# The uninstall command (uninstall.exe) on its own under Wine, with a stand-in
# for the uninstaller beside it (STUBTOOL.exe as uninstaller.exe):
#   a %TEMP% longer than MAX_PATH: the command still runs the uninstaller and
#     ends with its exit code;
#   a %TEMP% on another drive: its scratch folder goes beside the program folder,
#     on the drive its file can be renamed on;
#   nothing removed, everything removed, and the command killed while the
#     uninstaller runs, each under a watcher (STUBTOOL.exe watch) that notes
#     every name coming or going in the program folder and looks at it again
#     and again: the folder names a working uninstall command, uninstall.exe
#     beside uninstaller.exe, for as long as the uninstaller is there; killed,
#     the command leaves the same file, which works again.
#   uninstall-stub.sh UNINSTALL.exe STUBTOOL.exe WORK_FOLDER
set -euo pipefail
stub=$1
stubtool=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/windows/wine-run.sh
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
wait_for() {
    local seconds=$1
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

rm -rf "$work"
program=$work/program
other_drive=
# A failed case's held uninstaller goes on by itself.
trap 'rm -f "$program/hold"; [[ -z $other_drive ]] || rm -rf "$other_drive"' EXIT
mkdir -p "$work/temp"
install_program() {
    mkdir -p "$program"
    cp "$stub" "$program/uninstall.exe"
    cp "$stubtool" "$program/uninstaller.exe"
}
install_program
tool=$work/stubtool.exe
cp "$stubtool" "$tool"
original=$(md5sum <"$stub")
win() { winepath -w "$1" 2>/dev/null; }
# STUBTOOL TEMP, then the uninstall command with its arguments; its exit code.
run_command() {
    local temp=$1
    shift
    local status=0
    timeout 120 "$wine_run" "$tool" "$(win "$temp")" "$(win "$program/uninstall.exe")" "$@" ||
        status=$?
    echo "$status"
}
program_files() { (cd "$program" && find . -type f | LC_ALL=C sort | tr '\n' ' '); }
as_installed='./uninstall.exe ./uninstaller.exe '
# What the command leaves beside the program folder goes within seconds of its end.
nothing_beside() { [[ -z $(find "$work" -maxdepth 1 -name 'vopronik-uninstall-*') ]]; }
# %TEMP% back to the long folder alone.
in_temp() { [[ -z $(find "$work/temp" -mindepth 1 -maxdepth 1 ! -name 'a*') ]]; }

log=$work/watch.log
watcher=
start_watcher() {
    rm -f "$log" "$log.ready" "$log.stop"
    "$wine_run" "$tool" watch "$(win "$program")" "$(win "$log")" &
    watcher=$!
    wait_for 60 test -f "$log.ready" || fail "the watcher did not start"
}
# Stops the watcher and checks what it saw: uninstall.exe never missing while
# uninstaller.exe was there, in any look or by the order of the changes.
check_watched() {
    touch "$log.stop"
    wait "$watcher" || fail "the watcher failed"
    local looks without
    looks=$(sed -n 's/^looks //p' "$log")
    without=$(sed -n 's/^without a command //p' "$log")
    ((looks > 0)) || fail "the watcher never looked: $(cat "$log")"
    grep -qxF 'added started' "$log" || fail "the watcher saw no run: $(cat "$log")"
    grep -qx 'lost' "$log" && fail "the watcher lost changes: $(cat "$log")"
    ((without == 0)) || fail "$without of $looks looks found no uninstall.exe: $(cat "$log")"
    awk '/^(removed|renamed-from) uninstaller\.exe$/ { gone = 1 }
         /^(removed|renamed-from) uninstall\.exe$/ && !gone { exit 1 }' "$log" ||
        fail "uninstall.exe left the folder before uninstaller.exe: $(cat "$log")"
}

echo "a %TEMP% longer than MAX_PATH"
long_temp=$work/temp
while ((${#long_temp} < 320)); do long_temp+=/$(printf 'a%.0s' {1..60}); done
mkdir -p "$long_temp"
status=$(run_command "$long_temp" /S /exit=0)
[[ $status == 0 ]] || fail "with a long %TEMP% the command ended with $status, not the uninstaller's 0"
[[ -f $program/started ]] || fail "with a long %TEMP% the uninstaller was not started"
rm -f "$program/started"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 nothing_beside || fail "left beside the program folder: $(ls "$work")"

echo "a %TEMP% on another drive"
# Wine's drive C: is its prefix; the work folder is on Z:.
other_drive=$("$wine_run" winepath -u 'C:\users')/uninstall-stub-temp-$$
mkdir -p "$other_drive"
touch "$program/hold"
timeout 120 "$wine_run" "$tool" "C:\users\uninstall-stub-temp-$$" "$(win "$program/uninstall.exe")" \
    /S /exit=0 /hold=hold &
running=$!
wait_for 60 test -f "$program/started" || fail "with %TEMP% on C: the uninstaller was not started"
[[ -n $(find "$work" -maxdepth 1 -name 'vopronik-uninstall-*' -type d) ]] ||
    fail "with %TEMP% on C: no scratch folder beside the program folder: $(ls "$work")"
[[ -z $(ls -A "$other_drive") ]] || fail "with %TEMP% on C: left there: $(ls -A "$other_drive")"
rm "$program/hold" "$program/started"
status=0
wait "$running" || status=$?
[[ $status == 0 ]] || fail "with %TEMP% on C: the command ended with $status, not the uninstaller's 0"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 nothing_beside || fail "left beside the program folder: $(ls "$work")"

echo "nothing removed, watched"
start_watcher
status=$(run_command "$work/temp" /S /exit=1)
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
check_watched
rm -f "$program/started"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "uninstall.exe changed"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"

echo "everything removed, watched"
start_watcher
status=$(run_command "$work/temp" /S /remove /exit=0)
[[ $status == 0 ]] || fail "the command ended with $status, not the uninstaller's 0"
# The watcher's handle keeps the removed folder until it ends, empty.
[[ -z $(ls -A "$program") ]] || fail "left in the program folder: $(ls -A "$program")"
check_watched
[[ ! -e $program ]] || fail "the program folder is still there"
# The uninstaller could not delete the running command, which left afterwards.
[[ $(cat "$program-left.txt") == uninstall.exe ]] ||
    fail "the uninstaller could not delete: $(cat "$program-left.txt")"
rm "$program-left.txt"
grep -qxE '(removed|renamed-from) uninstall\.exe' "$log" ||
    fail "uninstall.exe did not leave the folder: $(cat "$log")"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
wait_for 60 nothing_beside || fail "left beside the program folder: $(ls "$work")"
install_program

echo "the command killed while the uninstaller runs, watched"
start_watcher
touch "$program/hold"
timeout 120 "$wine_run" "$tool" "$(win "$work/temp")" "$(win "$program/uninstall.exe")" \
    /S /exit=1 /hold=hold &
killed=$!
wait_for 60 test -f "$program/started" || fail "the uninstaller was not started"
# The command's process, by the number its scratch folder is named with.
scratch=$(find "$work/temp" -mindepth 1 -maxdepth 1 -name 'vopronik-uninstall-*' -type d)
[[ $scratch =~ /vopronik-uninstall-([0-9]+)-[0-9]+$ ]] || fail "no scratch folder: $scratch"
"$wine_run" taskkill /F /PID "${BASH_REMATCH[1]}" >/dev/null 2>&1 || fail "taskkill found no command"
wait "$killed" || true
rm -f "$program/hold"
check_watched
rm -f "$program/started"
# Its uninstaller goes on until it ends by itself (Wine shows a program's Windows
# command line as the process's).
runs_from() { grep -qsF "$(win "$1")\\" /proc/[0-9]*/cmdline; }
wait_for 60 eval '! runs_from "$scratch"' || fail "the killed command's uninstaller did not end"
[[ -f $program/uninstall.exe ]] || fail "killed, the command left no uninstall.exe: $(program_files)"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "killed, uninstall.exe changed"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
# The killed command's own scratch folder stays in %TEMP%: nothing ran to remove it.
rm -rf "$work/temp"/vopronik-uninstall-*

echo "the uninstall command again, nothing removed"
status=$(run_command "$work/temp" /S /exit=1)
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "uninstall.exe changed"
rm -f "$program/started"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
echo "every uninstall command case ended as it should"
