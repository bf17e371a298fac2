#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given
# number of seconds (30 unless told), starting from the seed corpus in
# tests/fuzz/corpus/<target>/ and what earlier runs kept in build-fuzz/corpus/.
# Fails on the first finding; the input is kept in build-fuzz/findings/ and
# replays with: build-fuzz/tests/fuzz/<target> build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}

# The release's default clang (scripts/packages.txt: clang, libclang-rt-dev).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVOPRONIK_FUZZ=ON -DBUILD_TESTING=OFF -DVOPRONIK_BENCHMARKS=OFF \
    >/dev/null
cmake --build build-fuzz --target fuzzers -j "$(nproc)"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/findings build-fuzz/logs
passed=0
for seeds in tests/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    corpus=build-fuzz/corpus/$target
    log=build-fuzz/logs/$target.log
    mkdir -p "$corpus"
    echo "== $target for ${seconds} s (log: $log)"
    # -timeout makes an input that takes more than 10 s a finding (a hang);
    # -rss_limit_mb one that needs more than 2 GiB.
    if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" "$corpus" "$seeds" \
        >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $passed passed, 1 failed ($target; its input is in build-fuzz/findings/)"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
