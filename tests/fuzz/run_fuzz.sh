#!/bin/sh
# Builds the fuzz targets in build/fuzz with clang, makes a seed corpus and runs each target.
# Usage: tests/fuzz/run_fuzz.sh [SECONDS_PER_TARGET] (default 60)
#   JOBS=N    run each target as N processes at once (libFuzzer's -jobs/-workers; at most 6)
#   RUNS=N    stop each target after N executions in all (split over the jobs), or at SECONDS
#   TARGETS="a b"  only these targets
# Findings (crash-*, leak-*, timeout-* inputs) land in build/fuzz/findings/TARGET/.
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-60}
jobs=${JOBS:-1}
runs=${RUNS:-0}
targets=${TARGETS:-"locate_name_fuzz write_new_name_fuzz record_chain_fuzz header_facts_fuzz"}
build=build/fuzz
if [ "$jobs" -gt 6 ]; then jobs=6; fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDUDUZIV_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets make_seeds

seeds="$build/seeds"
rm -rf "$seeds"
"$build/tests/fuzz/make_seeds" "$seeds" ../shared/samples/*.ess 2>/dev/null ||
    "$build/tests/fuzz/make_seeds" "$seeds"
root=$(pwd)

status=0
for target in $targets; do
    corpus="$root/$build/corpus/$target"
    findings="$root/$build/findings/$target"
    logs="$root/$build/logs/$target"
    rm -rf "$logs"
    mkdir -p "$corpus" "$findings" "$logs"
    echo "== $target: $jobs job(s), $seconds s${RUNS:+, $runs executions} (logs: $logs)"
    set -- -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/"
    if [ "$runs" -gt 0 ]; then set -- "$@" -runs=$(((runs + jobs - 1) / jobs)); fi
    if [ "$jobs" -gt 1 ]; then set -- "$@" -jobs="$jobs" -workers="$jobs"; fi
    # Each job writes its fuzz-N.log in the folder it runs in (main.log repeats them all).
    if (cd "$logs" && "$root/$build/tests/fuzz/$target" "$corpus" "$root/$seeds" "$@" \
        >main.log 2>&1); then
        result="no findings"
    else
        result="FINDINGS (see $logs)"
        status=1
    fi
    stats="$logs/main.log"
    if [ "$jobs" -gt 1 ]; then stats="$logs/fuzz-*.log"; fi
    # shellcheck disable=SC2086
    executions=$(cat $stats | sed -n 's/^stat::number_of_executed_units: *//p' |
        awk '{ n += $1 } END { print n + 0 }')
    echo "executions: $executions; corpus: $(ls "$corpus" | wc -l) inputs; $result"
    ls "$findings" | sed 's/^/  finding: /'
done
exit $status
