#!/bin/sh
# duduziv-cli rename-all --everywhere over three saves folders of 200 copies of the real saves
# each, found in a home of the benchmark's own, against rename-all of the same 600 files in one
# folder. The files are moved between the two layouts (a rename, outside the timing), so both
# runs read and write the very same files from the page cache.
# Usage: bench/rename_everywhere.sh [DATA_FOLDER] [RUNS]   (defaults: build/bench-data, 11 runs)
set -eu
cd "$(dirname "$0")/.."

data=${1:-build/bench-data}/rename-everywhere
runs=${2:-11}
build=build/bench-linux
samples=../shared/samples
[ -d "$samples" ] || { echo "bench/rename_everywhere.sh: no real saves in $samples" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target duduziv-cli >/dev/null
cli=$build/app/duduziv-cli

# 150 copies of each of the four saves (four characters, Kendo's 150 of them), in one folder.
rm -rf "$data"
home=$data/home
one=$data/one
wine="$home/.wine/drive_c/Program Files/Kelvaran/Saves"
lutris="$home/Games/kelvaran/drive_c/GOG Games/Kelvaran/Saves"
bottle="$home/.local/share/bottles/bottles/Kelvaran/drive_c/Program Files/Kelvaran/Saves"
mkdir -p "$one" "$wine" "$lutris" "$bottle"
i=0
while [ $i -lt 150 ]; do
    for save in "$samples"/*.ess; do
        cp "$save" "$one/$(basename "$save" .ess)-$i.ess"
    done
    i=$((i + 1))
done
chmod u+w "$one"/*.ess

# The 600 files into the three folders, 200 each, and back.
spread() {
    n=0
    for file in "$one"/*.ess; do
        case $((n % 3)) in
        0) mv "$file" "$wine/" ;;
        1) mv "$file" "$lutris/" ;;
        *) mv "$file" "$bottle/" ;;
        esac
        n=$((n + 1))
    done
}
gather() { mv "$wine"/*.ess "$lutris"/*.ess "$bottle"/*.ess "$one/"; }

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Microseconds of one run of "$@".
timed() {
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    end=$(now_ns)
    echo $(((end - start) / 1000))
}
everywhere() { env -u WINEPREFIX HOME="$home" "$cli" rename-all --everywhere --yes "$@"; }

cat "$one"/*.ess >/dev/null  # into the page cache
one_times=$data/one.times
all_times=$data/everywhere.times
: >"$one_times"
: >"$all_times"
# Each run renames Kendo's 150 saves in place, there and back, in one folder and everywhere;
# which of the two goes first alternates, so that neither always meets what the other left
# (the moves' metadata, the pages it wrote).
name=Kendo
other() { if [ "$name" = Kendo ]; then echo Dagny; else echo Kendo; fi; }
one_folder() {
    timed "$cli" rename-all --yes "$one" "$name" "$(other)" >>"$one_times"
    name=$(other)
}
every_folder() {
    spread
    timed everywhere "$name" "$(other)" >>"$all_times"
    name=$(other)
    gather
}
n=0
while [ $n -lt "$runs" ]; do
    if [ $((n % 2)) -eq 0 ]; then
        one_folder
        every_folder
    else
        every_folder
        one_folder
    fi
    n=$((n + 1))
done
one_us=$(median <"$one_times")
all_us=$(median <"$all_times")
spread
found=$(env -u WINEPREFIX HOME="$home" "$cli" folders | wc -l)
matched=$(everywhere Kendo Dagny 2>/dev/null | grep -c ': saved: ')
echo "600 files (150 of each of the four real saves), $matched of them Kendo's, in $found folders"
echo "  rename-all of one folder: ${one_us} us; rename-all --everywhere: ${all_us} us;" \
    "ratio $(awk "BEGIN { printf \"%.2f\", $all_us / $one_us }")x (goal <= 1.25x)"
rm -rf "$data"
