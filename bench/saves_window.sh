#!/bin/sh
# The saves window beside what it is measured against, side by side in one run, on the X
# display (an Xvfb of its own when there is none):
#   - its start with 200 saves, up to its first picture, against the main window's start;
#   - renaming a character's saves from the window against duduziv-cli rename-all --yes of
#     the same folder, in place and with the grow;
#   - its peak memory with 2 000 saves listed and every character's saves scrolled through,
#     against the main window's start.
# Usage: bench/saves_window.sh [DATA_FOLDER] [RUNS]   (defaults: build/bench-data, 11 runs)
set -eu
cd "$(dirname "$0")/.."

data=${1:-build/bench-data}/saves-window
runs=${2:-11}
build=build/bench-linux
samples=../shared/samples
[ -d "$samples" ] || { echo "bench/saves_window.sh: no real saves in $samples" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target duduziv-cli saves_window_once >/dev/null
cli=$build/app/duduziv-cli
once=$build/bench/saves_window_once

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

# copies N FOLDER: N copies of the real saves (a quarter of each), writable.
copies() {
    mkdir -p "$2"
    i=0
    while [ $i -lt $(($1 / 4)) ]; do
        for save in "$samples"/*.ess; do
            cp "$save" "$2/$(basename "$save" .ess)-$i.ess"
        done
        i=$((i + 1))
    done
    chmod u+w "$2"/*.ess
}
rm -rf "$data"
copies 200 "$data/200"
copies 2000 "$data/2000"
# A character's 200 saves: copies of Kendo's.
mkdir -p "$data/kendo"
i=0
while [ $i -lt 200 ]; do
    cp "$samples/Kendo0000.ess" "$data/kendo/Kendo-$i.ess"
    i=$((i + 1))
done
chmod u+w "$data"/kendo/*.ess
cat "$data"/*/*.ess >/dev/null  # into the page cache

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The wall-clock time of "$@" in microseconds.
time_us() {
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    end=$(now_ns)
    echo $(((end - start) / 1000))
}
peak_kib() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
# Pairs, side by side: each run times A then B; prints "median_A median_B median_of_ratios".
pairs() {
    n=0
    : >"$data/pairs"
    while [ $n -lt "$runs" ]; do
        a=$(eval "$1")
        b=$(eval "$2")
        echo "$a $b" >>"$data/pairs"
        n=$((n + 1))
    done
    ma=$(cut -d' ' -f1 "$data/pairs" | median)
    mb=$(cut -d' ' -f2 "$data/pairs" | median)
    mr=$(awk '{ printf "%.3f\n", $2 / $1 }' "$data/pairs" | median)
    echo "$ma $mb $mr"
}

echo "start, up to the first picture (microseconds, median of $runs pairs):"
set -- $(pairs "time_us $once start-main" "time_us $once start $data/200")
echo "  main window: $1; saves window with 200 saves: $2; ratio $3 (goal <= 1.5)"

# The window's rename is timed inside the program, from the work's start (after the dialog
# and the question) to its summary: each file loaded, checked and renamed, one a step on the
# window's loop; the command line's as the whole run (process start and the folder's listing
# included). In place, the name goes back and forth (Kendo, Dagny); grown, each run renames
# Kendo to a longer name and the command line puts the name back, untimed.
window_ms() { "$once" rename "$data/kendo" "$1" "$2" 2>/dev/null; }
cli_ms() {
    start=$(now_ns)
    "$cli" rename-all --yes --grow "$data/kendo" "$1" "$2" >/dev/null 2>&1 || true
    end=$(now_ns)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
back() { "$cli" rename-all --yes "$data/kendo" "$1" Kendo >/dev/null 2>&1 || true; rm -f "$data"/kendo/*.bak; }
for mode in place grow; do
    n=0
    : >"$data/pairs"
    while [ $n -lt "$runs" ]; do
        if [ $mode = place ]; then
            c=$(cli_ms Kendo Dagny)
            w=$(window_ms Dagny Kendo)
            echo "$c $w" >>"$data/pairs"
            c=$(cli_ms Kendo Dagny)
            back Dagny
            w=$(window_ms Kendo Dagny)
            back Dagny
        else
            c=$(cli_ms Kendo "Kendo the Bold")
            back "Kendo the Bold"
            w=$(window_ms Kendo "Kendo the Bold")
            back "Kendo the Bold"
        fi
        echo "$c $w" >>"$data/pairs"
        n=$((n + 1))
    done
    mc=$(cut -d' ' -f1 "$data/pairs" | median)
    mw=$(cut -d' ' -f2 "$data/pairs" | median)
    mr=$(awk '{ printf "%.3f\n", $2 / $1 }' "$data/pairs" | median)
    [ $mode = place ] && label="in place" || label="grown (each file rewritten, flushed, its .bak kept)"
    echo "renaming a character's 200 saves, $label (milliseconds, median of $(wc -l <"$data/pairs")):"
    echo "  rename-all --yes: $mc; the saves window: $mw; ratio $mr (goal <= 1.25)"
done

main_kib=$(peak_kib "$once" start-main)
scroll_kib=$(peak_kib "$once" scroll "$data/2000")
echo "peak memory: the main window's start $main_kib KiB; 2 000 saves listed and scrolled" \
    "through $scroll_kib KiB; above the start $(((scroll_kib - main_kib) / 1024)) MiB (goal <= 48)"
