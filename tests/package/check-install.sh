#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the desktop integration
# there: every file in its standard place, the icons at their sizes, and the
# desktop entry and metainfo passing their validators.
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
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $usr/bin/$exec_program ]] || fail "the desktop entry starts \"$exec_program\", not installed in bin/"
grep -q "^Name\[ru\]=Вопроник$" "$desktop" || fail "the desktop entry has no Russian name"
grep -q "^Categories=.*Education;" "$desktop" || fail "the desktop entry is not in Education"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict --pedantic "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
# The tree check also matches the metainfo's launchable against the installed desktop entry.
appstreamcli validate-tree --no-net --strict --pedantic "$usr" || fail "appstreamcli validate-tree"

# The copyright file carries the licence text of LICENSE, line for line.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
expected=$(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /')
actual=$(sed -n '/^ Permission/,$p' "$usr/share/doc/vopronik/copyright")
[[ $actual == "$expected" ]] || fail "the copyright file's licence differs from LICENSE"

((failures == 0)) || exit 1
echo "desktop integration: all checks passed"
