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
