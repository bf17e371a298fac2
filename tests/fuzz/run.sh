#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given
# number of seconds (30 unless told), starting from the seed corpus in
# tests/fuzz/corpus/<target>/ and what earlier runs kept in build-fuzz/corpus/.
# A target uses one core, so as many run at once as the machine has cores,
# each for the whole time. A finding fails the run once the targets beside it
# have ended; the input is kept in build-fuzz/findings/ and replays with:
#   build-fuzz/tests/fuzz/<target> build-fuzz/findings/<file>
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

# Runs one target; its output goes to its log.
fuzz() {
    local target=$1 seeds=$2
    mkdir -p "build-fuzz/corpus/$target"
    # -timeout makes an input that takes more than 10 s a finding (a hang);
    # -rss_limit_mb one that needs more than 2 GiB.
    "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
        "build-fuzz/corpus/$target" "$seeds" >"build-fuzz/logs/$target.log" 2>&1
}

targets=()
for seeds in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done
slots=$(nproc)
passed=0
failed=()
for ((first = 0; first < ${#targets[@]}; first += slots)); do
    batch=("${targets[@]:first:slots}")
    pids=()
    for target in "${batch[@]}"; do
        echo "== $target for ${seconds} s (log: build-fuzz/logs/$target.log)"
        fuzz "$target" "tests/fuzz/corpus/$target/" &
        pids+=($!)
    done
    for k in "${!batch[@]}"; do
        target=${batch[k]}
        if wait "${pids[k]}"; then
            echo "-- $target:"
            grep -E '^(Done|stat::number_of_executed_units)' "build-fuzz/logs/$target.log" || true
            passed=$((passed + 1))
        else
            tail -n 60 "build-fuzz/logs/$target.log"
            failed+=("$target")
        fi
    done
    ((${#failed[@]} == 0)) || break
done
if ((${#failed[@]})); then
    echo "fuzz: $passed passed, ${#failed[@]} failed (${failed[*]}; the inputs are in build-fuzz/findings/)"
    exit 1
fi
echo "fuzz: $passed passed, 0 failed"
