#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the desktop integration
# there: every file in its standard place, the icons at their sizes, the
# desktop entry and metainfo passing their validators, the entry's actions
# opening the installed manual and results page, and the entry's start of the program: in a
# scratch home with Russian folder names it works in Документы/Вопроник, made
# with the examples on the first start and left as the teacher keeps it after.
#
#   check-install.sh BUILD_FOLDER APP_ID ICON_SIZE...
set -euo pipefail
build=$1 id=$2
shift 2
sizes=("$@")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[[ -x $usr/bin/vopronik ]] || fail "bin/vopronik is missing or not executable"
for file in \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man1/vopronik.1.gz \
    share/doc/vopronik/copyright \
    share/doc/vopronik/manual/index.html \
    share/doc/vopronik/changelog.Debian.gz; do
    [[ -s $usr/$file ]] || fail "$file is missing or empty"
done

# A PNG's width and height are the two big-endian words after its IHDR tag.
for size in "${sizes[@]}"; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    if [[ ! -s $png ]]; then
        fail "no ${size} px icon"
        continue
    fi
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [[ $width == "$size" && $height == "$size" ]] ||
        fail "the ${size} px icon is $width x $height"
done

desktop=$usr/share/applications/$id.desktop
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)
[[ -x $usr/bin/$exec_program ]] || fail "the desktop entry starts \"$exec_program\", not installed in bin/"
grep -q "^Name\[ru\]=Вопроник$" "$desktop" || fail "the desktop entry has no Russian name"
grep -q "^Categories=.*Education;" "$desktop" || fail "the desktop entry is not in Education"

desktop-file-validate "$desktop" || fail "desktop-file-validate"

# The actions «Руководство» and «Результаты» open the installed manual and
# results page in the desktop's browser.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
grep -qx 'Actions=manual;results;' "$desktop" || fail "the desktop entry does not list the actions manual and results"
python3 "$source_dir/tests/manual/check_manual.py" links "$usr/share/doc/vopronik/manual" ||
    fail "the installed manual has broken links or pictures"
grep -qx "Index: /usr/share/doc/vopronik/manual/index.html" "$usr/share/doc-base/vopronik-manual" ||
    fail "doc-base does not register the manual"
for script in resultparser.js pagefile.js pagelist.js students.js scoring.js marks.js analysis.js \
              tableexport.js results.js results.css variants.js variantsreader.js paperlines.js \
              paperanswers.js paperresults.js; do
    [[ -s $usr/share/doc/vopronik/results/$script ]] || fail "the results page's $script is not installed"
done
# The page as the build made it: its scripts inline, under its policy.
results_page=$usr/share/doc/vopronik/results/results.html
grep -q '<meta http-equiv="Content-Security-Policy" content="script-src '"'sha256-" "$results_page" &&
    ! grep -q '<script src=' "$results_page" || fail "the installed results page is not the one the build made"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$root/browsed.txt" >"$root/browser.sh"
chmod +x "$root/browser.sh"
# check_action ID RUSSIAN_NAME PATH: the action's command as the desktop runs it,
# its path moved into the scratch root: outside a desktop session xdg-open hands
# a file to $BROWSER, here a script that writes down what it was given.
check_action() {
    local action path
    action=$(sed -n "/^\[Desktop Action $1\]\$/,/^\[/p" "$desktop")
    grep -qx "Name\[ru\]=$2" <<<"$action" || fail "the action $1 is not named $2"
    path=$(sed -n 's/^Exec=xdg-open "\(.*\)"$/\1/p' <<<"$action")
    [[ $path == "$3" ]] || fail "the action $1 opens \"$path\", not $3"
    [[ -s $root$3 ]] || fail "the action's $3 is not installed"
    if ! command -v xdg-open >/dev/null; then
        echo "xdg-open missing: the action's command is not run"
        return
    fi
    rm -f "$root/browsed.txt"
    action_exec=$(sed -n 's/^Exec=//p' <<<"$action")
    env -i PATH="$PATH" HOME="$root" BROWSER="$root/browser.sh" \
        sh -c "${action_exec/\"\/usr\//\"$usr/}" || fail "the action $1's command failed"
    [[ $(cat "$root/browsed.txt" 2>/dev/null) == "$root$3" ]] ||
        fail "the action $1 did not hand $3 to the browser"
}
check_action manual Руководство /usr/share/doc/vopronik/manual/index.html
check_action results Результаты /usr/share/doc/vopronik/results/results.html
appstreamcli validate --no-net --strict --pedantic "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
# The tree check also matches the metainfo's launchable against the installed desktop entry.
appstreamcli validate-tree --no-net --strict --pedantic "$usr" || fail "appstreamcli validate-tree"

# The copyright file carries the licence text of LICENSE, line for line.
expected=$(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /')
actual=$(sed -n '/^ Permission/,$p' "$usr/share/doc/vopronik/copyright")
[[ $actual == "$expected" ]] || fail "the copyright file's licence differs from LICENSE"

# Starts the program as the desktop entry does, in the scratch home, until its
# selection window is drawn, and prints the folder it works in.
read -r -a entry_command < <(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
home=$root/home
first_start() {
    local log=$root/start.log program cwd=
    # Emptied here, not by the start's own redirection, so the wait below never
    # reads the last start's window from the log.
    : >"$log"
    (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
        QT_LOGGING_RULES=qt.widgets.painting=true "$usr/bin/${entry_command[0]}" \
        "${entry_command[@]:1}" >"$log" 2>&1) &
    program=$!
    for _ in $(seq 300); do
        grep -q 'of Form1(' "$log" && break
        sleep 0.1
    done
    grep -q 'of Form1(' "$log" && cwd=$(readlink "/proc/$program/cwd")
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    echo "$cwd"
}
mkdir -p "$home/.config"
# shellcheck disable=SC2016 # $HOME is for the user dirs' reader to expand
echo 'XDG_DOCUMENTS_DIR="$HOME/Документы"' >"$home/.config/user-dirs.dirs"
teachers=$home/Документы/Вопроник
[[ $(first_start) == "$teachers" ]] || fail "the menu start does not work in $teachers"
for example in "$source_dir"/examples/*.txt; do
    cmp -s "$example" "$teachers/$(basename "$example")" ||
        fail "the first start did not copy $(basename "$example")"
done
# The teacher changes one example and deletes another: the next start keeps both so.
printf 'Мой вопрос?\r\n' >"$teachers/Таблица умножения.txt"
rm "$teachers/География России.txt"
[[ $(first_start) == "$teachers" ]] || fail "the second menu start does not work in $teachers"
[[ $(cat "$teachers/Таблица умножения.txt") == $'Мой вопрос?\r' ]] ||
    fail "a start replaced the teacher's changed example"
[[ ! -e "$teachers/География России.txt" ]] || fail "a start brought back a deleted example"

((failures == 0)) || exit 1
echo "desktop integration: all checks passed"
