#!/usr/bin/env bash
# Builds the Windows program, its tests, the setup program and the portable zip
# into build-windows/ (or the folder given as $1), making Qt and libzip for
# Windows first where this machine has none yet. The tests run under Wine through CTest.
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:-build-windows}
qt=$(scripts/windows/build-qt.sh)
libzip=$(scripts/windows/build-libzip.sh)
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -Dlibzip_DIR="$libzip/lib/cmake/libzip" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/windows/wine-run.sh" \
    -DVOPRONIK_BENCHMARKS=OFF >/dev/null
cmake --build "$folder" -j "$(nproc)"
