#!/usr/bin/env bash
# Builds libzip for 64-bit Windows from Debian's own source package, once per
# machine, into the user's cache folder beside Qt for Windows, and prints the
# folder it is in. Static, against Debian's mingw-w64 zlib (libz-mingw-w64-dev),
# with only what the program uses: deflate, no encryption, no other methods.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# shellcheck source=debian-source-build.sh
source "$here/debian-source-build.sh"

# The libzip source of the release the machine runs, the one its Linux build
# links (Debian 12: 1.7.3-1), with Debian's patches.
debian_version=$(source_version libzip-dev)
zlib=/usr/x86_64-w64-mingw32/lib/libz.a
[[ -f $zlib ]] || {
    echo "build-libzip: libz-mingw-w64-dev is not installed (scripts/install-deps.sh)" >&2
    exit 1
}
upstream_version=${debian_version%%-*}
start_build libzip "$upstream_version" "$debian_version"

fetch_source "libzip=$debian_version"
step dpkg-source -x "libzip_$debian_version.dsc" src

# libzip's Windows file back-ends (unused here: the program hands it memory)
# assign the system's functions through pointers of generic types, which
# mingw-w64's GCC warns about and GCC 14 rejects unless told otherwise.
step cmake -S src -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS=-Wno-error=incompatible-pointer-types \
    -DBUILD_SHARED_LIBS=OFF -DZLIB_USE_STATIC_LIBS=ON -DZLIB_LIBRARY="$zlib" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
step cmake --build build --parallel "${JOBS:-$(nproc)}"
step cmake --install build

# The terms the program's licence notes name: libzip's (BSD-3-Clause) and
# zlib's, as Debian records them.
mkdir -p "$prefix/licenses/libzip" "$prefix/licenses/zlib"
cp src/LICENSE "$prefix/licenses/libzip/LICENSE"
cp src/debian/copyright "$prefix/licenses/libzip/copyright"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licenses/zlib/copyright"
echo "$debian_version" >"$prefix/debian-version"
finish_build
