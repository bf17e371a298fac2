#!/usr/bin/env bash
# Runs the uninstall commands of the uninstall entry, as Apps and Features and
# a school's script run them, and setup after them, on the current X display,
# one case a row. Each row starts or closes the installed program, runs its
# command, and checks the exit code and what the command leaves:
#   unchanged  every program file (dated back first, so a rewrite would show),
#              the shortcuts and the uninstall entry as they were;
#   removed    no program folder, shortcut or uninstall entry, as soon as the
#              command has returned;
#   installed  the program folder, its uninstall command and the entry there.
# In every row the teacher's tests folder stays byte for byte as it was, and the
# temporary folder comes back to what it held before.
#   uninstall-cases.sh SETUP.exe PROGRAM_FOLDER TESTS_FOLDER TEMP_FOLDER SHORTCUT...
# A command that waited for an answer would hang: each gets two minutes.
set -euo pipefail
setup=$1
program=$2
tests_folder=$3
temp_folder=$4
shift 4
shortcuts=("$@")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

started=()
exported=$(mktemp)
trap 'kill "${started[@]}" 2>/dev/null || true; rm -f "$exported"' EXIT
# shellcheck source=x11-windows.sh
source "$(dirname "$0")/x11-windows.sh"

# command     program  exit  what is left
cases=(
    "quiet        running  2     unchanged"
    "wizard       running  2     unchanged"
    "quiet        closed   0     removed"
    "setup        closed   0     installed"
    "wizard       closed   0     removed"
)

key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vopronik'
# The uninstall entry as regedit exports it, its lines sorted; nothing without one.
entry() {
    rm -f "$exported"
    # Wine 10's regedit answers a key that is not there with a message box,
    # and waits for it; reg only says so.
    wine reg query "$key" >/dev/null 2>&1 || return 0
    wine regedit /E "$(winepath -w "$exported")" "$key" >/dev/null 2>&1 || true
    [[ ! -f $exported ]] || iconv -f UTF-16LE -t UTF-8 "$exported" | tr -d '\r' | LC_ALL=C sort
}
# One string value of the entry, unescaped.
entry_value() {
    entry | python3 -c '
import re, sys
for line in sys.stdin:
    match = re.fullmatch(r"\"%s\"=\"(.*)\"\n?" % re.escape(sys.argv[1]), line)
    if match:
        print(re.sub(r"\\(.)", r"\1", match.group(1)))' "$1"
}
files() {
    [[ -d $1 ]] || return 0
    (cd "$1" && find . -type f -printf '%p %s %T@ ' -exec md5sum {} \; | LC_ALL=C sort)
}
temporary() { (cd "$temp_folder" && find . | LC_ALL=C sort); }
installed_state() {
    files "$program"
    for shortcut in "${shortcuts[@]}"; do md5sum "$shortcut" 2>&1 || true; done
    entry
}

program_process=
start_program() {
    wine "$program/vopronik.exe" &
    program_process=$!
    started+=("$program_process")
    wait_for 120 shown '^  Выбор$' || fail "the program's window did not show"
}
close_program() {
    [[ -n $program_process ]] || return 0
    wine taskkill /IM vopronik.exe >/dev/null 2>&1
    wait_for 60 eval '! kill -0 "$program_process" 2>/dev/null' || fail "the program did not close"
    program_process=
    wineserver --wait
}

# A command line of the entry, "PROGRAM" ARGUMENTS, run as Windows runs it.
run_entry_command() {
    local line=$1
    [[ $line =~ ^\"([^\"]+)\"(.*)$ ]] || fail "not a command line: $line"
    local arguments
    read -ra arguments <<<"${BASH_REMATCH[2]}"
    timeout 120 wine "${BASH_REMATCH[1]}" "${arguments[@]}"
}

# The uninstall entry's interactive command. With the program open it must ask
# in Russian to close it, and Cancel ends it; else Enter on each page removes.
run_wizard() {
    local running=$1 trace
    trace=$(mktemp)
    WINEDEBUG=-all,trace+msgbox run_entry_command "$(entry_value UninstallString)" 2>"$trace" &
    local wizard=$!
    started+=("$wizard")
    if [[ $running == running ]]; then
        local asked
        asked=$(question_in_trace "$trace") || fail "the uninstaller asked nothing"
        grep -qF 'Вопроник сейчас открыт. Пока он работает, удалить его нельзя.' <<<"$asked" ||
            fail "the uninstaller asked: $asked"
        wait_for 30 shown '^Удаление' || fail "the uninstaller's question did not show"
        for window in $(xdotool search --onlyvisible --name '^Удаление' 2>/dev/null); do
            xdotool key --window "$window" Escape 2>/dev/null || true
        done
    else
        wait_for 60 wizard_shown '^Удаление' || fail "the uninstaller's wizard did not show"
        # The confirm page's default button removes; the last page's closes.
        while kill -0 "$wizard" 2>/dev/null; do
            window=$(visible '^Удаление')
            [[ -z $window ]] || xdotool key --window "$window" Return 2>/dev/null || true
            sleep 1
        done
    fi
    local status=0
    wait "$wizard" || status=$?
    rm -f "$trace"
    return "$status"
}

run_command() {
    case $1 in
    quiet) run_entry_command "$(entry_value QuietUninstallString)" ;;
    wizard) run_wizard "$2" ;;
    setup) timeout 120 wine "$setup" /S ;;
    esac
}

check_left() {
    local left=$1 before=$2
    case $left in
    unchanged)
        [[ $(installed_state) == "$before" ]] ||
            fail "changed: $(diff <(echo "$before") <(installed_state) || true)"
        ;;
    removed)
        [[ ! -e $program ]] || fail "the program folder is still there: $(ls -R "$program")"
        for shortcut in "${shortcuts[@]}"; do
            [[ ! -e $shortcut ]] || fail "still there: $shortcut"
        done
        [[ -z $(entry) ]] || fail "the uninstall entry is still there"
        ;;
    installed)
        for file in vopronik.exe uninstall.exe uninstaller.exe; do
            [[ -f $program/$file ]] || fail "setup did not install $file"
        done
        [[ -n $(entry_value QuietUninstallString) ]] || fail "setup wrote no uninstall entry"
        ;;
    esac
}

for row in "${cases[@]}"; do
    read -r command state expected left <<<"$row"
    echo "$command with the program $state: exit $expected, $left"
    if [[ $state == running ]]; then
        [[ -n $program_process ]] || start_program
    else
        close_program
    fi
    [[ ! -d $program ]] || find "$program" -type f -exec touch -d '2001-01-01 00:00' {} +
    before=$(installed_state)
    teachers=$(files "$tests_folder")
    temporary_before=$(temporary)

    status=0
    run_command "$command" "$state" || status=$?
    [[ $status == "$expected" ]] || fail "$command ended with $status, not $expected"
    check_left "$left" "$before"
    [[ $(files "$tests_folder") == "$teachers" ]] ||
        fail "the tests folder changed: $(diff <(echo "$teachers") <(files "$tests_folder") || true)"
    # What the uninstall command leaves there goes within a few seconds of its end.
    wait_for 60 eval '[[ $(temporary) == "$temporary_before" ]]' ||
        fail "left in the temporary folder: $(diff <(echo "$temporary_before") <(temporary) || true)"
    echo "  ended with $status"
done
close_program
echo "every uninstall case ended as it should"
