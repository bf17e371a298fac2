# shellcheck shell=bash
# Sourced by the scripts that drive Windows programs on an X display under Wine.

# Seconds to wait, then a command that succeeds once the awaited state is there.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
    return 1
}
# The first visible window whose title matches the pattern, or nothing.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [[ -n $(visible "$1") ]]; }
# The first visible window whose title matches is a wizard's, wider than a question's.
wizard_shown() {
    local window
    window=$(visible "$1")
    [[ -n $window ]] && [[ $(xdotool getwindowgeometry "$window") =~ Geometry:\ ([0-9]+)x ]] &&
        ((BASH_REMATCH[1] > 400))
}
# Waits up to a minute for a message box in a trace of Wine's msgbox channel
# (WINEDEBUG=-all,trace+msgbox) and prints its text. Wine traces the text as a
# C string, a non-ASCII character as \ and four hex digits.
question_in_trace() {
    wait_for 60 grep -q 'MSGBOX_OnInit' "$1" || return 1
    grep -m 1 -o 'MSGBOX_OnInit L".*' "$1" | python3 -c '
import re, sys
line = sys.stdin.read()
print(re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), line))'
}

# Starts the setup wizard (ended with the script) and goes on past its welcome
# to the licence page; sets window to the wizard's and licence_text to the text
# the page shows, copied through the clipboard: the text has the focus there,
# so Ctrl+A copies all of it. Ends the script when either page does not show.
open_licence_page() {
    wine "$1" &
    wizard_process=$!
    trap 'kill "$wizard_process" 2>/dev/null || true' EXIT
    wait_for 60 shown '^Установка' || { echo "the wizard did not show" >&2; exit 1; }
    window=$(visible '^Установка')
    xdotool key --window "$window" Return
    licence_text=
    for _ in $(seq 60); do
        xdotool key --window "$window" ctrl+a ctrl+c
        sleep 0.5
        licence_text=$(xclip -selection clipboard -o 2>/dev/null) || true
        [[ $licence_text == *"MIT License"* ]] && return 0
    done
    echo "the licence page did not show; the wizard showed: ${licence_text:0:600}" >&2
    exit 1
}
