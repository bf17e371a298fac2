#!/usr/bin/env bash
# Makes the Debian package of the build, checks it with lintian, installs it
# with apt-get, starts the installed program until its selection window is
# shown, and removes the package again. Changes the machine: it needs root, or
# sudo without a password, and skips otherwise.
#
#   check-deb.sh BUILD_FOLDER [CPACK]
set -euo pipefail
build=$(cd "$1" && pwd)
cpack=${2:-cpack}
skip=77
# shellcheck source=offscreen-start.sh
source "$(dirname "$0")/offscreen-start.sh"

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo -n true 2>/dev/null || {
        echo "SKIP: installing a package needs root or sudo without a password"
        exit $skip
    }
    sudo=(sudo -n)
fi

scratch=$(mktemp -d)
installed=false
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    if $installed; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq vopronik </dev/null >/dev/null ||
            echo "could not remove the package vopronik" >&2
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
# apt reads a local package as its own unprivileged user.
chmod 755 "$scratch"

echo "== making the package"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/package/*.deb)
((${#debs[@]} == 1)) || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
chmod 644 "$deb"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# Loaded by name at run time, so no linker lists them; the last comes from the binary.
for needed in qt6-translations-l10n fonts-liberation2 libqt6widgets6; do
    [[ ",$depends," =~ [,\ ]$needed[,\ ] ]] || { echo "FAIL: the package does not depend on $needed"; exit 1; }
done
# The SCORM packages' zip library, linked: libzip4 on Debian 12, libzip5 on Debian 13.
[[ ",$depends," =~ [,\ ]libzip[0-9]+[,\ ] ]] || { echo "FAIL: the package does not depend on libzip"; exit 1; }
# Listed in full first: grep -q would stop reading early and break dpkg-deb's pipe.
contents=$(dpkg-deb --contents "$deb")
grep -q ' \./usr/share/doc/vopronik/copyright$' <<<"$contents" ||
    { echo "FAIL: no usr/share/doc/vopronik/copyright in the package"; exit 1; }
grep -q ' \./usr/share/doc/vopronik/manual/index\.html$' <<<"$contents" ||
    { echo "FAIL: no usr/share/doc/vopronik/manual/index.html in the package"; exit 1; }
for file in results.html results.js resultparser.js pagefile.js pagelist.js students.js scoring.js marks.js \
            analysis.js tableexport.js results.css variants.js variantsreader.js paperlines.js paperanswers.js \
            paperresults.js; do
    grep -q " \./usr/share/doc/vopronik/results/${file//./\\.}\$" <<<"$contents" ||
        { echo "FAIL: no usr/share/doc/vopronik/results/$file in the package"; exit 1; }
done
# The package installs under /usr whatever prefix the build was configured with.
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO --wildcards './usr/share/applications/*.desktop')
for page in manual/index.html results/results.html; do
    grep -qx "Exec=xdg-open \"/usr/share/doc/vopronik/$page\"" <<<"$entry" ||
        { echo "FAIL: no packaged desktop action opens /usr/share/doc/vopronik/$page"; exit 1; }
done

echo "== lintian"
lint=0
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || lint=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
((lint == 0)) || { echo "FAIL: lintian reports errors"; exit 1; }

echo "== installing"
if dpkg-query -W -f='${Status}' vopronik 2>/dev/null | grep -q 'install ok installed'; then
    echo "note: replacing the vopronik already installed; it is removed afterwards"
fi
installed=true
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" </dev/null >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; exit 1; }
[[ -x /usr/bin/vopronik ]] || { echo "FAIL: /usr/bin/vopronik is not installed"; exit 1; }

# Started in an empty folder like a desktop menu would start it in the home folder.
work=$scratch/work
mkdir "$work"

echo "== the selection window on the offscreen platform"
start_offscreen "$work" /usr/bin/vopronik "$scratch/offscreen.log"
program=$started_pid
shown=false
selection_window_drawn 20 "$scratch/offscreen.log" "$program" && shown=true
alive=false
kill -0 "$program" 2>/dev/null && alive=true
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
problems=$(grep -v '^qt\.widgets\.painting:' "$scratch/offscreen.log" | grep -v 'XDG_RUNTIME_DIR' || true)
[[ -z $problems ]] || { echo "the program said:"; echo "$problems"; }
$shown || { echo "FAIL: the selection window was not shown"; exit 1; }
$alive || { echo "FAIL: the program ended by itself"; exit 1; }
[[ -z $problems ]] || { echo "FAIL: the program reported problems at start"; exit 1; }

echo "== the selection window on an X display"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    # -displayfd lets the server take a free display number itself, so tests
    # running side by side never share one.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 50); do [[ -s $scratch/display ]] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$scratch/display")
    (cd "$work" && exec env QT_QPA_PLATFORM=xcb /usr/bin/vopronik >"$scratch/xcb.log" 2>&1) &
    program=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^  Выбор$' | head -1) || true
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    [[ -n $window ]] || { cat "$scratch/xcb.log"; echo "FAIL: no window \"  Выбор\" appeared"; exit 1; }
    echo "window $window \"  Выбор\" shown"
else
    echo "Xvfb or xdotool missing: the X display check is left out"
fi

echo "== removing"
installed=false
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq vopronik </dev/null >/dev/null
[[ ! -e /usr/bin/vopronik ]] || { echo "FAIL: /usr/bin/vopronik is still there after removal"; exit 1; }
echo "the package installs, starts and removes cleanly"
