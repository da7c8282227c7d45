#!/bin/sh
# duduziv-cli rename-all over 200 copies of the real saves against cat of all of them, and
# its peak memory.
# Usage: bench/rename_all.sh [DATA_FOLDER] [RUNS]   (defaults: build/bench-data, 11 runs)
set -eu
cd "$(dirname "$0")/.."

data=${1:-build/bench-data}/rename-all
runs=${2:-11}
build=build/bench-linux
samples=../shared/samples
[ -d "$samples" ] || { echo "bench/rename_all.sh: no real saves in $samples" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target duduziv-cli make_chained_save >/dev/null
cli=$build/app/duduziv-cli

# mixed: 50 copies of each of the four saves (four characters); one: 200 copies of one save.
rm -rf "$data"
mkdir -p "$data/mixed" "$data/one"
i=0
while [ $i -lt 50 ]; do
    for save in "$samples"/*.ess; do
        cp "$save" "$data/mixed/$(basename "$save" .ess)-$i.ess"
    done
    i=$((i + 1))
done
i=0
while [ $i -lt 200 ]; do
    cp "$samples/Kendo0000.ess" "$data/one/Kendo-$i.ess"
    i=$((i + 1))
done
chmod u+w "$data"/*/*.ess

now_ns() { date +%s%N; }
# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Runs "$@" $runs times; prints the median wall-clock time in microseconds.
time_runs() {
    n=0
    while [ $n -lt "$runs" ]; do
        start=$(now_ns)
        "$@" >/dev/null 2>&1 || true
        end=$(now_ns)
        echo $(((end - start) / 1000))
        n=$((n + 1))
    done | median
}
peak_kib() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
cat_all() { cat "$1"/*.ess >/dev/null; }
# Each run renames: the name goes back and forth between two of the same length, in place.
flip_state=0
flip() {
    folder=$1 a=$2 b=$3
    if [ $flip_state -eq 0 ]; then
        "$cli" rename-all --yes "$folder" "$a" "$b"
        flip_state=1
    else
        "$cli" rename-all --yes "$folder" "$b" "$a"
        flip_state=0
    fi
}

for set in mixed one; do
    folder=$data/$set
    cat "$folder"/*.ess >/dev/null  # into the page cache
    bytes=$(cat "$folder"/*.ess | wc -c)
    "$cli" rename-all --yes "$folder" Kendo Kendo >/dev/null 2>&1 || true
    cat_us=$(time_runs cat_all "$folder")
    flip_state=0
    cli_us=$(time_runs flip "$folder" Kendo Dagny)
    # Leave the files as they were copied (the flips end on either name).
    "$cli" rename-all --yes "$folder" Dagny Kendo >/dev/null 2>&1 || true
    peak=$(peak_kib "$cli" rename-all --yes "$folder" Kendo Dagny)
    "$cli" rename-all --yes "$folder" Dagny Kendo >/dev/null 2>&1 || true
    matched=$("$cli" show "$folder" | grep -c '"Kendo"')
    echo "$set: 200 files, $bytes bytes, $matched of them Kendo's"
    echo "  cat of all: ${cat_us} us; rename-all: ${cli_us} us;" \
        "ratio $(awk "BEGIN { printf \"%.2f\", $cli_us / $cat_us }")x; peak RSS ${peak} KiB"
done

# The same folder renamed with --grow: every file rewritten, flushed and checked, a backup
# kept. Not part of the goal; for scale. One run (each leaves 200 backups behind).
folder=$data/one
start=$(now_ns)
"$cli" rename-all --yes --grow "$folder" Kendo "Kendo the Bold" >/dev/null 2>&1
end=$(now_ns)
grow_us=$(((end - start) / 1000))
cat_us=$(time_runs cat_all "$folder")
echo "one, --grow (200 rewrites with fsync): ${grow_us} us; cat of the 200: ${cat_us} us"
rm -f "$folder"/*.bak
peak=$(peak_kib "$cli" rename-all --yes --grow "$folder" "Kendo the Bold" "Kendo the Boldest")
echo "  peak RSS of a second grow: ${peak} KiB"

# Memory whatever the file sizes: two synthetic 256 MiB chained saves (records of 1 KiB, the
# player's near the end), renamed in place and then grown.
big=$data/big
mkdir -p "$big"
"$build/bench/make_chained_save" "$big/a.ess" 256 1024
cp "$big/a.ess" "$big/b.ess"
cat "$big"/*.ess >/dev/null
cat_us=$(time_runs cat_all "$big")
flip_state=0
cli_us=$(time_runs flip "$big" Marina Svetla)
"$cli" rename-all --yes "$big" Svetla Marina >/dev/null 2>&1 || true
peak=$(peak_kib "$cli" rename-all --yes "$big" Marina Svetla)
echo "big: 2 files of 256 MiB; cat of both: ${cat_us} us; rename-all in place: ${cli_us} us;" \
    "ratio $(awk "BEGIN { printf \"%.2f\", $cli_us / $cat_us }")x; peak RSS ${peak} KiB"
peak=$(peak_kib "$cli" rename-all --yes --grow "$big" Svetla "Vsevolod Yaroslavich Mudryi III")
echo "  rename-all --grow of both (31 bytes): peak RSS ${peak} KiB"
rm -rf "$big"
echo "/bin/true (for scale): $(peak_kib /bin/true) KiB"
