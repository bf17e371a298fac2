#!/usr/bin/env bash
# No binary of the build, nor the installed or packaged program, makes the
# loader look for its libraries in a folder that a user's files can be in: an
# empty entry of a run path, ".", or any other relative one is read from the
# current folder, and $ORIGIN is the binary's own. The installed program's
# libraries are the system's, so it has no run path at all. Each program is
# then started in a folder that holds working copies of the libraries it
# links, and must map the system's files, not the copies.
#
#   check-runpath.sh BUILD_FOLDER [CPACK]
set -euo pipefail
build=$(cd "$1" && pwd)
cpack=${2:-cpack}

# shellcheck source=offscreen-start.sh
source "$(dirname "$0")/offscreen-start.sh"

scratch=$(mktemp -d)
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The run path of a binary as the loader reads it, RPATH and RUNPATH alike;
# nothing when it has none.
run_paths() {
    readelf -d "$1" | sed -n 's/^.*(\(RPATH\|RUNPATH\)).*: \[\(.*\)\]$/\1 \2/p'
}

# Why an entry of a run path lets a user's folder supply libraries; nothing
# when it names a fixed folder.
unsafe_entry() {
    # shellcheck disable=SC2016 # $ORIGIN is the loader's, never the shell's
    case $1 in
    '') echo "an empty entry, read as the current folder" ;;
    *'$ORIGIN'* | *'${ORIGIN}'*) echo "\$ORIGIN, the binary's own folder" ;;
    /*) ;;
    *) echo "the relative entry \"$1\", read from the current folder" ;;
    esac
}

# Rules: "fixed folders" allows absolute entries only, as a build against a Qt
# of its own folder has; "none" allows no run path at all.
check_run_path() {
    local what=$1 file=$2 rule=$3
    local kind value entry reason
    while read -r kind value; do
        if [[ $rule == none ]]; then
            fail "$what has the $kind [$value]; its libraries are the system's"
            continue
        fi
        # An empty entry at either end or between two colons: split would lose it.
        [[ $value == :* || $value == *: || $value == *::* ]] &&
            fail "$what has the $kind [$value]: $(unsafe_entry '')"
        IFS=: read -r -a entries <<<"$value"
        for entry in "${entries[@]}"; do
            [[ -z $entry ]] && continue
            reason=$(unsafe_entry "$entry")
            [[ -z $reason ]] || fail "$what has the $kind [$value]: $reason"
        done
    done < <(run_paths "$file")
}

is_elf() {
    [[ $(head -c 4 "$1" | od -An -c | tr -d ' ') == '177ELF' ]]
}

# Starts the program in a folder that holds a working copy of each library it
# names, as the system's loader finds it, with copies in the further folders
# given too, waits for the selection window, and reads which library files the
# process mapped.
check_planted_start() {
    local what=$1 program=$2
    shift 2
    local work=$scratch/work log=$scratch/start.log
    rm -rf "$work"
    mkdir "$work"
    local -A system
    local name path folder
    while read -r name path; do
        system[$name]=$(readlink -f "$path")
    done < <(cd / && ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
    [[ -n ${system[libQt6Core.so.6]:-} ]] || { fail "$what does not link libQt6Core.so.6"; return; }
    local planted=()
    for name in $(readelf -d "$program" | sed -n 's/^.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
        # The loader, named too, is never looked for: ldd shows no file for it.
        [[ -n ${system[$name]:-} ]] || continue
        for folder in "$work" "$@"; do
            mkdir -p "$folder"
            cp "${system[$name]}" "$folder/$name"
            planted+=("$folder/$name")
        done
    done

    start_offscreen "$work" "$program" "$log"
    program_pid=$started_pid
    local shown=false
    # Up to a minute: a sanitizer build on a busy machine starts slowly.
    selection_window_drawn 60 "$log" "$program_pid" && shown=true
    local maps=
    $shown && maps=$(cat "/proc/$program_pid/maps" 2>/dev/null || true)
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    if ! $shown || [[ -z $maps ]]; then
        grep -v '^qt\.widgets\.painting:' "$log" || true
        fail "$what: no selection window from the program started beside copies of its libraries"
        return
    fi
    local mapped copies
    # A mapped file's path is all of the line from its first "/".
    mapped=$(sed -n 's|^[^/]*\(/.*\)$|\1|p' <<<"$maps" | sort -u)
    copies=$(grep -xF -f <(printf '%s\n' "${planted[@]}") <<<"$mapped" || true)
    [[ -z $copies ]] || fail "$what mapped the planted $(tr '\n' ' ' <<<"$copies")"
    grep -qxF "${system[libQt6Core.so.6]}" <<<"$mapped" ||
        fail "$what did not map the system's ${system[libQt6Core.so.6]}"
}

echo "== the installed and the packaged program"
installed=$scratch/installed
DESTDIR=$installed cmake --install "$build" --prefix /usr >/dev/null
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/package/*.deb)
((${#debs[@]} == 1)) || { echo "expected one package, found: ${debs[*]}"; exit 1; }
dpkg-deb -x "${debs[0]}" "$scratch/packaged"

# What, which file, the rule for its run path, and where copies of its
# libraries are planted for a start: in the working folder only ("work"), or
# in the program's own folder and the lib/ beside it as well ("beside"), which
# only a scratch copy of the program may get.
rows=(
    "the built program|$build/vopronik|fixed folders|work"
    "the installed program|$installed/usr/bin/vopronik|none|beside"
    "the packaged program|$scratch/packaged/usr/bin/vopronik|none|beside"
)
# Every other binary of the build: the tests, the benchmarks and the tools.
while IFS= read -r -d '' file; do
    [[ $file == "$build/vopronik" ]] && continue
    is_elf "$file" && rows+=("${file#"$build"/}|$file|fixed folders|")
done < <(find "$build" \( -name CMakeFiles -o -name _CPack_Packages \) -prune -o \
    -type f -perm -u+x -print0)

((${#rows[@]} > 3)) || fail "no test binary found in $build"
for row in "${rows[@]}"; do
    IFS='|' read -r what file rule planted <<<"$row"
    [[ -f $file ]] || { fail "$what: $file is missing"; continue; }
    paths=$(run_paths "$file" | tr '\n' ' ')
    echo "$what: ${paths:-no run path}"
    check_run_path "$what" "$file" "$rule"
    case $planted in
    work) check_planted_start "$what" "$file" ;;
    beside) check_planted_start "$what" "$file" "$(dirname "$file")" "$(dirname "$(dirname "$file")")/lib" ;;
    esac
done
((failures == 0)) || { echo "$failures failures"; exit 1; }
echo "no binary searches the current folder or its own for libraries"
