#!/usr/bin/env bash
# Checks the sources against .clang-format and .clang-tidy; any finding fails.
#   scripts/lint.sh format          formatting of every tracked C++ file
#   scripts/lint.sh tidy BUILD      clang-tidy with BUILD's compile_commands.json
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
format)
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    ;;
tidy)
    build=${2:?usage: scripts/lint.sh tidy BUILD}
    # The fuzz targets build only with clang's fuzzer flags, in a build of their own.
    # Windows-only sources have no compile command here; the cross build compiles them.
    git ls-files -z '*.cpp' ':!tests/fuzz/' ':!*_windows.cpp' |
        xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2> >(grep -v 'warnings generated' >&2)
    ;;
*)
    echo "usage: scripts/lint.sh format | tidy BUILD" >&2
    exit 2
    ;;
esac
