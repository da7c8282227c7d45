#!/bin/sh
# duduziv-cli list of 200 copies of the real saves against head -q -c 68000 of the same files
# (the header records of real saves are at most 67.6 KB), timed side by side in pairs; and
# duduziv-cli folders in made-up homes: 3 000 folders in a Wine prefix's Program Files, and a
# Steam library of 50 games.
# Usage: bench/list.sh [DATA_FOLDER] [RUNS]   (defaults: build/bench-data, 21 pairs)
set -eu
cd "$(dirname "$0")/.."

data=${1:-build/bench-data}/list
runs=${2:-21}
build=build/bench-linux
samples=../shared/samples
[ -d "$samples" ] || { echo "bench/list.sh: no real saves in $samples" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target duduziv-cli >/dev/null
cli=$(pwd)/$build/app/duduziv-cli

rm -rf "$data"
saves=$data/saves
mkdir -p "$saves"
i=0
while [ $i -lt 50 ]; do
    for save in "$samples"/*.ess; do
        cp "$save" "$saves/$(basename "$save" .ess)-$i.ess"
    done
    i=$((i + 1))
done
chmod u+w "$saves"/*.ess

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed_us() {
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    end=$(now_ns)
    echo $(((end - start) / 1000))
}
head_all() { head -q -c 68000 "$saves"/*.ess; }
list_all() { "$cli" list "$saves"; }

head_all >/dev/null  # into the page cache
list_all >/dev/null
pairs=$data/pairs
: >"$pairs"
n=0
while [ $n -lt "$runs" ]; do
    h=$(elapsed_us head_all)
    l=$(elapsed_us list_all)
    echo "$h $l" >>"$pairs"
    n=$((n + 1))
done
head_us=$(awk '{ print $1 }' "$pairs" | median)
list_us=$(awk '{ print $2 }' "$pairs" | median)
ratio=$(awk '{ printf "%.3f\n", $2 / $1 }' "$pairs" | median)
lines=$(list_all | wc -l)
echo "list of 200 saves ($lines lines): head -q -c 68000: ${head_us} us; list: ${list_us} us;" \
    "median of the pairs' ratios ${ratio}x (goal <= 1.25x)"

# A home of 3 000 folders, nearly all of them in its Wine prefix's Program Files/*/*, where
# the search reads each, one of them a saves folder.
home=$data/home3000
pf="$home/.wine/drive_c/Program Files"
v=0
while [ $v -lt 50 ]; do
    p=0
    while [ $p -lt 58 ]; do
        mkdir -p "$pf/vendor$v/product$p"
        p=$((p + 1))
    done
    v=$((v + 1))
done
d=0
while [ $d -lt 44 ]; do
    mkdir -p "$home/Documents/d$d"
    d=$((d + 1))
done
mkdir -p "$pf/vendor7/product3/Saves"
cp "$samples/Kendo0000.ess" "$pf/vendor7/product3/Saves/"
count=$(find "$home" -type d | wc -l)
found() { HOME=$1 WINEPREFIX= "$cli" folders; }
found "$home" >/dev/null
n=0
times=$(while [ $n -lt 11 ]; do elapsed_us found "$home"; n=$((n + 1)); done | median)
echo "folders in a home of $count folders: ${times} us (median of 11); found:" \
    "$(found "$home" | wc -l) folder(s)"

# A Steam library of 50 games, 20 folders each, one with a Saves folder.
home=$data/steam50
common=$home/.local/share/Steam/steamapps/common
g=0
while [ $g -lt 50 ]; do
    d=0
    while [ $d -lt 20 ]; do
        mkdir -p "$common/game$g/dir$d"
        d=$((d + 1))
    done
    g=$((g + 1))
done
mkdir -p "$common/game9/Saves"
cp "$samples/Kendo0000.ess" "$common/game9/Saves/"
found "$home" >/dev/null
n=0
times=$(while [ $n -lt 11 ]; do elapsed_us found "$home"; n=$((n + 1)); done | median)
echo "folders in a home with a Steam library of 50 games ($(find "$home" -type d | wc -l)" \
    "folders): ${times} us (median of 11)"
