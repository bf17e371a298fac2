# shellcheck shell=bash
# Sourced by the package checks that start the program on Qt's offscreen
# platform. Qt's painting log names every top-level window it draws: the
# selection window (object name Form1) drawn whole is the window shown.

# start_offscreen FOLDER PROGRAM LOG
# Starts the program in the folder, its output and painting log in LOG, and
# sets started_pid to its process.
start_offscreen() {
    (cd "$1" && exec env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.widgets.painting=true \
        "$2" >"$3" 2>&1) &
    # shellcheck disable=SC2034 # read by the caller
    started_pid=$!
}

# selection_window_drawn SECONDS LOG PID
# Succeeds once LOG shows the selection window drawn whole within the seconds
# given; fails when they pass or the process has ended first.
selection_window_drawn() {
    for _ in $(seq $(($1 * 5))); do
        grep -q 'Drawing QRegion(0,0 592x453) of Form1(' "$2" && return 0
        kill -0 "$3" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
