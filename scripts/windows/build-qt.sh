#!/usr/bin/env bash
# Builds Qt's qtbase for 64-bit Windows from Debian's own source package, once
# per machine, into the user's cache folder, and prints the folder it is in.
# The machine's Qt serves as host tools (moc, rcc, uic), so only the target
# libraries are compiled. Static: about a third less to build than shared, so a
# fresh 2-core machine stays within the test run's budget.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# The Qt source of the release the machine runs: the version of its own Qt,
# which also serves as the host tools and must match the libraries built here
# (Debian 12: 6.4.2+dfsg-10; Debian 13: 6.8.2+dfsg-9+deb13u2 or a later update).
debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) || {
    echo "build-qt: qt6-base-dev is not installed (scripts/install-deps.sh)" >&2
    exit 1
}
qt_version=${debian_version%%+*}
# The Qt version, the script and the toolchain file decide the build: changing
# any of them makes a new one.
key=$( (echo "$debian_version" && cat "$0" "$root/cmake/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vopronik
prefix=$cache/qt-$qt_version-win64-$key
jobs=${JOBS:-$(nproc)}

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log=$work/build.log
echo "Building Qt $qt_version for Windows into $prefix (log: $log)" >&2

# deb-src entries for the mirrors the machine's own sources use, in a private
# list folder so the system's apt state is left as it is.
"$here/debian-source-list.sh" >"$work/sources.list"
mkdir -p "$work/lists/partial"
apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1)
# Each step's output goes to the log; the first that fails ends the script
# with the log's end, so a compile error is the last thing shown.
step() {
    "$@" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "build-qt: failed: $* (log: $log)" >&2
        exit 1
    }
}

# Debian's security fixes, in the order of its series, with the patches that one
# of them needs first (Debian 13's fix for CVE-2025-5992 builds on the BT.2100
# PQ fix); its other patches serve its own Linux packaging.
needed_first=(upstream_QColorTransferGeneric_fix_BT2100PQEOTF.patch)
security_patches() {
    local patch
    while read -r patch _; do
        [[ $patch == *cve-* || " ${needed_first[*]} " == *" $patch "* ]] && echo "$patch"
    done < <(grep -v -E '^\s*(#|$)' "$work/src/debian/patches/series")
}

cd "$work"
step apt-get -q "${apt_private[@]}" update
# apt checks the archive's signature and every file's hash.
step apt-get -q "${apt_private[@]}" source --download-only "qt6-base=$debian_version"
step dpkg-source -x --skip-patches "qt6-base_$debian_version.dsc" src
mapfile -t patches < <(security_patches)
for fix in "${patches[@]}"; do
    step patch -d src -p1 -s -i "$work/src/debian/patches/$fix"
done
echo "Security patches applied: ${patches[*]}" >>"$log"

# Installed with the libraries, so the recorded toolchain path outlives any clone.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix/mingw-w64-x86_64.cmake"

mkdir -p "$work/build"
cd "$work/build"
# Debian's source leaves out the tablet headers, hence no tablet events.
features=(-no-feature-tabletevent)
if [[ $qt_version == 6.4.* ]]; then
    # The Direct2D platform plugin, a second build of the Windows one, is not
    # used; without it the DirectWrite 3 font database (never the default in
    # 6.4) must go too. Qt 6.8 makes DirectWrite 3 its default font database
    # and does not build without Direct2D, so there both stay.
    features+=(-no-feature-direct2d -no-feature-directwrite3)
fi
step ../src/configure -prefix "$prefix" -release -static -static-runtime \
    -xplatform win32-g++ -no-guess-compiler -qt-host-path /usr \
    -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng \
    -no-libjpeg -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport \
    -no-feature-concurrent -feature-testlib -no-feature-vulkan "${features[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
step cmake --build . --parallel "$jobs"
step cmake --install .

cp -r "$work/src/LICENSES" "$prefix/qt-licenses"
mkdir -p "$prefix/qt-licenses/3rdparty"
# The bundled libraries' own terms (zlib, libpng, FreeType, HarfBuzz, PCRE2 …).
(
    cd "$work/src/src/3rdparty"
    find . -maxdepth 2 -type f \( -iname 'licen[cs]e*' -o -iname 'copying*' \
        -o -name qt_attribution.json \) -exec cp --parents {} "$prefix/qt-licenses/3rdparty/" \;
) 2>>"$log"
# The exact source the libraries were built from, shipped beside the program
# as the LGPL asks of a static link.
mkdir -p "$prefix/qt-source"
cp "$work"/qt6-base_* "$prefix/qt-source/"
for fix in "${patches[@]}"; do
    cp "$work/src/debian/patches/$fix" "$prefix/qt-source/"
done
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
