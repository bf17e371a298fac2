#!/usr/bin/env bash
# On the current X display, starts the installed program in the tests folder
# and makes a page the way a teacher does: a click on the first blank,
# «Проверить - Ввести», «Сгенерировать», Enter for the proposed count and Enter
# for «Да» to view it. Wine's process trace shows what the program started;
# it prints that command line.
#   generate-and-view.sh PROGRAM.exe TRACE-FILE
set -euo pipefail
WINEDEBUG=-all,trace+process wine "$1" 2>"$2" &
started=$!
trap 'kill "$started" 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT

# shellcheck source=x11-windows.sh
source "$(dirname "$0")/x11-windows.sh"
# The window of exactly this title, once it shows.
window_of() {
    wait_for 120 shown "^$1\$" && visible "^$1\$" && return 0
    echo "no window \"$1\"" >&2
    return 1
}
# Clicks the middle of a control given by its place in the window's client area.
click() {
    local X Y WINDOW SCREEN WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2 + $4 / 2)) $((Y + $3 + $5 / 2)) click 1
    sleep 2
}

selection=$(window_of "  Выбор")
# Time to finish drawing and listing before the first click.
sleep 3
click "$selection" 16 128 169 17 # the first file of File1
click "$selection" 144 64 177 33 # Проверить - Ввести
editing=$(window_of "  Правка-Ввод")
click "$editing" 328 56 145 33 # Сгенерировать
window_of "Проверь количество вопросов теста" >/dev/null
xdotool key Return
window_of "Генерация выполнена" >/dev/null
xdotool key Return
for _ in $(seq 60); do
    grep -a 'CreateProcessInternalW.*cmdline.*\.htm' "$2" && exit 0
    sleep 0.5
done
echo "no viewer was started" >&2
exit 1
