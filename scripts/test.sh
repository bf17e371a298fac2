#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# clang-tidy, the command of the test lint_tidy, keeps every core busy for
# minutes, while the browsers and Wine below mostly wait. So it runs beside all
# the stages that follow, at the lowest priority, on the time they leave unused,
# and its verdict is awaited at the end. It gets a process group of its own
# (set -m), so that a run that stops early stops it too; not a session of its
# own, whose scheduling group would share the cores with this one whatever
# its priority.
tidy_log=build/lint_tidy.log
set -m
nice -n 19 scripts/lint.sh tidy build </dev/null >"$tidy_log" 2>&1 &
tidy=$!
set +m
trap 'kill -- "-$tidy" 2>/dev/null || true' EXIT
ctest --test-dir build --output-on-failure -j "$(nproc)" -E '^lint_tidy$'

# The suite again with AddressSanitizer and UndefinedBehaviorSanitizer: every
# test that runs code of the build (see tests/browser/CMakeLists.txt for what is
# left to the plain build); any report ends the test that caused it, so the run fails.
scripts/build.sh build-asan -DVOPRONIK_SANITIZE=ON -DVOPRONIK_BENCHMARKS=OFF
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# Each fuzz target for 30 s; any finding fails the run.
tests/fuzz/run.sh 30

# The Windows program: Qt for Windows made once per machine, the program, its
# setup program and zip cross-built, the suite and the setup program under Wine.
scripts/windows/build.sh
ctest --test-dir build-windows --output-on-failure -j "$(nproc)" -L windows

echo "lint_tidy (clang-tidy, run beside the stages above):"
if ! wait "$tidy"; then
    cat "$tidy_log"
    echo "lint_tidy failed: clang-tidy's findings are above (also in $tidy_log)"
    exit 1
fi
cat "$tidy_log"
echo "lint_tidy passed"
