#!/usr/bin/env bash
# The uninstall command (uninstall.exe) on its own under Wine, with a stand-in
# for the uninstaller beside it (STUBTOOL.exe as uninstaller.exe):
#   a %TEMP% longer than MAX_PATH: the command still runs the uninstaller and
#     ends with its exit code;
#   the command killed while the uninstaller runs: the program folder keeps an
#     uninstall command, the same file, which works again;
#   nothing removed: the folder is left as it was.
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
mkdir -p "$program" "$work/temp"
cp "$stub" "$program/uninstall.exe"
cp "$stubtool" "$program/uninstaller.exe"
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

echo "the command killed while the uninstaller runs"
touch "$program/hold"
timeout 120 "$wine_run" "$tool" "$(win "$work/temp")" "$(win "$program/uninstall.exe")" /S /exit=1 &
killed=$!
wait_for 60 test -f "$program/started" || fail "the uninstaller was not started"
"$wine_run" taskkill /F /IM uninstall.exe >/dev/null 2>&1 || fail "taskkill found no uninstall.exe"
wait "$killed" || true
rm -f "$program/hold" "$program/started"
"$wine_run" wineserver --wait 2>/dev/null || true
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
# %TEMP% back to the long folder alone.
in_temp() { [[ -z $(find "$work/temp" -mindepth 1 -maxdepth 1 ! -name 'a*') ]]; }
wait_for 60 in_temp || fail "left in %TEMP%: $(ls -A "$work/temp")"
echo "every uninstall command case ended as it should"
