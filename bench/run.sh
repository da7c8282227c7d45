#!/bin/sh
# Builds the benchmarks, writes their files, runs them and prints the figures.
# Usage: bench/run.sh [DATA_FOLDER] [more bench_load flags]   (folder default: build/bench-data)
set -eu
cd "$(dirname "$0")/.."

data=build/bench-data
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    data=$1
    shift
fi
build=build/bench-linux

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make_bench_files load_once bench_load

echo "== writing the files into $data"
"$build/bench/make_bench_files" "$data"
# Copies of the real saves (the load opens its file for writing too, so never the originals).
if [ -d ../shared/samples ]; then
    mkdir -p "$data/samples"
    cp ../shared/samples/*.ess "$data/samples/"
    chmod u+w "$data/samples/"*.ess
fi

# Every figure below but the cold_ ones is taken with the files in the page cache.
cat "$data"/*.ess "$data"/samples/*.ess >/dev/null 2>&1 || true

echo "== benchmarks"
"$build/bench/bench_load" --data="$data" --cold --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"

echo "== peak memory (maximum resident set size, /usr/bin/time -v)"
peak() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
if cmake --build "$build" --target duduziv-cli >/dev/null 2>&1; then
    cli="$build/app/duduziv-cli"
else
    cli=
    echo "(duduziv-cli does not build here: only load_once is measured)"
fi
for name in copy-end-256m tag-end-256m; do
    file="$data/$name.ess"
    [ -n "$cli" ] && echo "duduziv-cli show $file: $(peak "$cli" show "$file") KiB"
    echo "load_once $file: $(peak "$build/bench/load_once" "$file") KiB"
done
echo "/bin/true (for scale): $(peak /bin/true) KiB"
