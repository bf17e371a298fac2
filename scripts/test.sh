#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test that caused it, so the run fails.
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
