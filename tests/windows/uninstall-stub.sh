#!/usr/bin/env bash
# The uninstall command (uninstall.exe) on its own under Wine, with a stand-in
# for the uninstaller beside it (STUBTOOL.exe as uninstaller.exe):
#   a %TEMP% longer than MAX_PATH: the command still runs the uninstaller and
#     ends with its exit code;
#   a %TEMP% on another drive: its scratch folder goes beside the program folder,
#     on the drive its file can be renamed on;
#   everything removed with the uninstaller's last page still open: the
#     program folder already gone;
#   nothing removed, everything removed, and the command killed while the
#     uninstaller runs, each under a watcher (STUBTOOL.exe watch) that notes
#     every name coming or going in the program folder and looks at it again
#     and again: the folder names a working uninstall command, uninstall.exe
#     beside uninstaller.exe, for as long as the uninstaller is there; killed,
#     the command leaves the same file, which works again;
#   what a killed command leaves in %TEMP%: kept while its uninstaller runs on
#     or another process holds the folder, removed at the next command's start;
#     a table of such leftovers and of look-alikes, which stay as they were.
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
trap 'rm -f "$program/hold" "$program-closing"; [[ -z $other_drive ]] || rm -rf "$other_drive"' EXIT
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
# STUBTOOL TEMP, then the uninstall command with its arguments; its exit code in
# $status. Not read through a pipe, which a process it leaves could keep open.
run_command() {
    local temp=$1
    shift
    status=0
    timeout 120 "$wine_run" "$tool" "$(win "$temp")" "$(win "$program/uninstall.exe")" "$@" ||
        status=$?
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
run_command "$long_temp" /S /exit=0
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
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
check_watched
rm -f "$program/started"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "uninstall.exe changed"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"

echo "everything removed, watched"
start_watcher
run_command "$work/temp" /S /remove /exit=0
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

echo "everything removed, the uninstaller's last page still open"
# The command leaves as soon as the program is removed: killed while the page is
# open, it leaves nothing in the program folder.
touch "$program-closing"
timeout 120 "$wine_run" "$tool" "$(win "$work/temp")" "$(win "$program/uninstall.exe")" \
    /S /remove /exit=0 /closing=closing &
running=$!
program_gone() { [[ ! -e $program ]]; }
wait_for 60 program_gone || fail "with the last page open, left in the program folder: $(program_files)"
kill -0 "$running" 2>/dev/null || fail "the uninstaller ended before its last page was closed"
rm "$program-closing" "$program-left.txt"
status=0
wait "$running" || status=$?
[[ $status == 0 ]] || fail "the command ended with $status, not the uninstaller's 0"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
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

echo "a command while the killed one's uninstaller runs on"
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
[[ -f $scratch/uninstaller.exe ]] ||
    fail "a command removed the scratch folder of a killed one whose uninstaller runs on"
rm -f "$program/hold"
check_watched
rm -f "$program/started"
# The uninstaller ends by itself (Wine shows a program's Windows command line as
# its process's).
runs_from() { grep -qsF "$(win "$1")\\" /proc/[0-9]*/cmdline; }
killed_uninstaller_ended() { ! runs_from "$scratch"; }
wait_for 60 killed_uninstaller_ended || fail "the killed command's uninstaller did not end"
[[ -f $program/uninstall.exe ]] || fail "killed, the command left no uninstall.exe: $(program_files)"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "killed, uninstall.exe changed"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
[[ -d $scratch ]] || fail "the killed command's scratch folder went before a command started"

echo "the next command removes what the killed one left"
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
[[ ! -e $scratch ]] || fail "the killed command's scratch folder is still there: $(ls -A "$scratch")"
rm -f "$program/started"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"

echo "a command while an earlier one's scratch folder is still held"
# The uninstaller leaves a copy of itself elsewhere, which holds the folder
# through the handle it inherited: the removal steps wait for it.
touch "$program/hold"
run_command "$work/temp" /S /exit=1 /linger /hold=hold
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
held=$(find "$work/temp" -mindepth 1 -maxdepth 1 -name 'vopronik-uninstall-*' -type d)
[[ -n $held && -f $held.cmd ]] || fail "no held scratch folder with its steps: $(ls -A "$work/temp")"
# The steps as the command writes them, for the leftovers below.
cp "$held.cmd" "$work/steps"
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
[[ -d $held && -f $held.cmd ]] || fail "a command removed a held scratch folder or its steps"
rm "$program/hold"
lingered() { ! runs_from "$program-lingering"; }
wait_for 60 lingered || fail "the uninstaller's lingering copy did not end"
rm -rf "$program-lingering" "$program/started"
held_removed() { [[ ! -e $held && ! -e $held.cmd ]]; }
wait_for 60 held_removed || fail "once let go, left: $(ls -A "$work/temp")"

echo "what killed commands left, and what only looks like it"
outside=$work/outside
mkdir -p "$outside"
echo uninstaller >"$outside/uninstaller.exe"
echo uninstall >"$outside/uninstall.exe"
outside_before=$(find "$outside" -type f -exec md5sum {} + | LC_ALL=C sort)
# where: temp (%TEMP%) or beside (the program folder); a folder with the files
# and folders (ending in /) named, links (ending in @) to the files outside.
leftovers=(
    # killed at once, in the uninstaller, after it, before writing the steps
    "temp   vopronik-uninstall-901-0     folder                                removed"
    "temp   vopronik-uninstall-902-3     folder:uninstaller.exe                removed"
    "temp   vopronik-uninstall-903-0     folder:uninstall.exe                  removed"
    "temp   vopronik-uninstall-904-12    folder:uninstall.exe,uninstaller.exe  removed"
    "beside vopronik-uninstall-905-0     folder:uninstaller.exe                removed"
    # the steps of a stopped command interpreter, their folder gone
    "temp   $(basename "$held").cmd      steps                                 removed"
    "temp   vopronik-uninstall-917-0.cmd steps                                 removed"
    # not the command's: other files, a folder or links in it, or named otherwise
    "temp   vopronik-uninstall-906-0     folder:uninstaller.exe,notes.txt      kept"
    "beside vopronik-uninstall-907-0     folder:notes.txt                      kept"
    "temp   vopronik-uninstall-908-0     folder:uninstaller.exe,old/           kept"
    "temp   vopronik-uninstall-909-0     folder:uninstall.exe@                 kept"
    "temp   vopronik-uninstall-910-0     link                                  kept"
    "temp   vopronik-uninstall-911-0     file                                  kept"
    "temp   vopronik-uninstall-912-0x    folder                                kept"
    "temp   vopronik-uninstall-913       folder                                kept"
    "temp   vopronik-uninstall--0        folder                                kept"
    "temp   Vopronik-Uninstall-914-0     folder                                kept"
    "temp   vopronik-uninstall-915-0.cmd others-steps                          kept"
    "temp   vopronik-uninstall-916-0.txt steps                                 kept"
    # steps whose folder is there, not the command's
    "temp   vopronik-uninstall-918-0     folder:notes.txt                      kept"
    "temp   vopronik-uninstall-918-0.cmd steps                                 kept"
)
place() { if [[ $1 == temp ]]; then echo "$work/temp"; else echo "$work"; fi; }
make_leftover() {
    local path=$1 what=$2 entry entries
    case $what in
    folder) mkdir "$path" ;;
    folder:*)
        mkdir "$path"
        IFS=, read -ra entries <<<"${what#folder:}"
        for entry in "${entries[@]}"; do
            case $entry in
            */) mkdir "$path/$entry" ;;
            *@) ln -s "$outside/${entry%@}" "$path/${entry%@}" ;;
            *) echo "$entry" >"$path/$entry" ;;
            esac
        done
        ;;
    link) ln -s "$outside" "$path" ;;
    file) echo leftover >"$path" ;;
    # The steps name their folder by its name alone.
    steps) sed "s/$(basename "$held")/$(basename "${path%.*}")/g" "$work/steps" >"$path" ;;
    others-steps) cp "$work/steps" "$path" ;;
    esac
}
state_of() { find "$1" -printf '%P %y %l\n' -type f -exec md5sum {} + | LC_ALL=C sort; }
declare -A kept
for row in "${leftovers[@]}"; do
    read -r where name what after <<<"$row"
    make_leftover "$(place "$where")/$name" "$what"
    [[ $after == removed ]] || kept[$where/$name]=$(state_of "$(place "$where")/$name")
done
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
rm -f "$program/started"
for row in "${leftovers[@]}"; do
    read -r where name what after <<<"$row"
    path=$(place "$where")/$name
    if [[ $after == removed ]]; then
        [[ ! -e $path && ! -L $path ]] || fail "left in $where: $name ($what)"
    else
        [[ $(state_of "$path") == "${kept[$where/$name]}" ]] || fail "changed in $where: $name ($what)"
        rm -rf "$path"
    fi
done
[[ $(find "$outside" -type f -exec md5sum {} + | LC_ALL=C sort) == "$outside_before" ]] ||
    fail "changed outside: $(ls -A "$outside")"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
wait_for 60 nothing_beside || fail "left beside the program folder: $(ls "$work")"

echo "the uninstall command again, nothing removed"
run_command "$work/temp" /S /exit=1
[[ $status == 1 ]] || fail "the command ended with $status, not the uninstaller's 1"
[[ $(md5sum <"$program/uninstall.exe") == "$original" ]] || fail "uninstall.exe changed"
rm -f "$program/started"
[[ $(program_files) == "$as_installed" ]] || fail "left in the program folder: $(program_files)"
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
echo "every uninstall command case ended as it should"
