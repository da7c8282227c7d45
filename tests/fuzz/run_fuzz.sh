#!/bin/sh
# Builds the fuzz targets in build/fuzz with clang, makes a seed corpus and runs each target
# for a bounded time. Usage: tests/fuzz/run_fuzz.sh [SECONDS_PER_TARGET] (default 60).
# Findings (crash-*, leak-*, timeout-* inputs) land in build/fuzz/findings/TARGET/.
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDUDUZIV_FUZZ=ON -DDUDUZIV_TESTS=OFF >/dev/null
cmake --build "$build" --target locate_name_fuzz write_new_name_fuzz make_seeds

seeds="$build/seeds"
rm -rf "$seeds"
"$build/tests/fuzz/make_seeds" "$seeds" ../shared/samples/*.ess 2>/dev/null ||
    "$build/tests/fuzz/make_seeds" "$seeds"

# The file each target loads lives in memory when it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
for target in locate_name_fuzz write_new_name_fuzz; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/$target.log"
    mkdir -p "$corpus" "$findings"
    echo "== $target for $seconds s (log: $log)"
    # -max_len above 4096 lets the real-save seeds keep their name record.
    if "$build/tests/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1; then
        result="no findings"
    else
        result="FINDINGS (see $log)"
        status=1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "executions: ${executions:-?}; corpus: $(ls "$corpus" | wc -l) inputs; $result"
    ls "$findings" | sed 's/^/  finding: /'
done
exit $status
