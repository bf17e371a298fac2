#!/usr/bin/env bash
# Builds Qt's qtbase for 64-bit Windows from Debian's own source package, once
# per machine, into the user's cache folder, and prints the folder it is in.
# The machine's Qt serves as host tools (moc, rcc, uic), so only the target
# libraries are compiled. Static: about a third less to build than shared, so a
# fresh 2-core machine stays within the test run's budget.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# shellcheck source=debian-source-build.sh
source "$here/debian-source-build.sh"

# The Qt source of the release the machine runs: the version of its own Qt,
# which also serves as the host tools and must match the libraries built here
# (Debian 12: 6.4.2+dfsg-10; Debian 13: 6.8.2+dfsg-9+deb13u2 or a later update).
debian_version=$(source_version qt6-base-dev)
qt_version=${debian_version%%+*}
start_build Qt "$qt_version" "$debian_version"
jobs=${JOBS:-$(nproc)}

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

fetch_source "qt6-base=$debian_version"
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
finish_build
