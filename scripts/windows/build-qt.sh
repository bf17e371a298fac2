#!/usr/bin/env bash
# Builds Qt's qtbase for 64-bit Windows from Debian's own source package, once
# per machine, into the user's cache folder, and prints the folder it is in.
# The machine's Qt serves as host tools (moc, rcc, uic), so only the target
# libraries are compiled. Static: about a third less to build than shared, so a
# fresh 2-core machine stays within the test run's budget.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

qt_version=6.4.2
debian_version=6.4.2+dfsg-10
# The script and the toolchain file decide the build: either changing makes a new one.
key=$(cat "$0" "$root/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-12)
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
(
    cd "$work"
    apt-get -q "${apt_private[@]}" update
    # apt checks the archive's signature and every file's hash.
    apt-get -q "${apt_private[@]}" source --download-only "qt6-base=$debian_version"
    dpkg-source -x --skip-patches "qt6-base_$debian_version.dsc" src
    # Debian's security fixes; its other patches serve its own Linux packaging.
    for fix in src/debian/patches/cve-*; do
        patch -d src -p1 -s <"$fix"
    done
) >>"$log" 2>&1

# Installed with the libraries, so the recorded toolchain path outlives any clone.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix/mingw-w64-x86_64.cmake"

mkdir -p "$work/build"
(
    cd "$work/build"
    # Debian's source leaves out the tablet headers, hence no tablet events. The
    # Direct2D platform plugin, a second build of the Windows one, is not used;
    # without it the DirectWrite 3 font database (never the default) must go too.
    ../src/configure -prefix "$prefix" -release -static -static-runtime \
        -xplatform win32-g++ -no-guess-compiler -qt-host-path /usr \
        -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng \
        -no-libjpeg -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport \
        -no-feature-concurrent -feature-testlib -no-feature-tabletevent -no-feature-vulkan \
        -no-feature-direct2d -no-feature-directwrite3 \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    cmake --build . --parallel "$jobs"
    cmake --install .
) >>"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    exit 1
}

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
cp "$work"/src/debian/patches/cve-* "$prefix/qt-source/"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
