#!/bin/sh
# Times the save and the grow on synthetic chained 256 MiB saves against cat and dd, and
# measures their peak memory. Usage: bench/run_save.sh [DATA_FOLDER] (default build/bench-data)
set -eu
cd "$(dirname "$0")/.."
data=${1:-build/bench-data}
build=build/bench-linux
runs=${RUNS:-5}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make_chained_save save_once >/dev/null
mkdir -p "$data"
save_once="$build/bench/save_once"
long_name="Vsevolod Yaroslavich Mudryi III"  # 31 bytes

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1e6 }'; }
# time_ms PREPARE COMMAND...: the median wall time of COMMAND in ms over $runs runs, each
# after PREPARE (untimed) and a sync, so that no earlier write is flushed inside the timing.
time_ms() {
    prepare=$1
    shift
    i=0
    while [ $i -lt "$runs" ]; do
        eval "$prepare"
        sync
        start=$(now)
        "$@" >/dev/null
        end=$(now)
        echo $((end - start))
        i=$((i + 1))
    done | median
}
# pair_ratios PREPARE "A" "B": $runs pairs, each after PREPARE and a sync, B timed and then A,
# one after the other; prints the medians of A's times, B's times (ms) and of the ratios A/B
# pair by pair, which hold where the machine's speed drifts between pairs.
pair_ratios() {
    prepare=$1
    i=0
    while [ $i -lt "$runs" ]; do
        eval "$prepare"
        sync
        start=$(now)
        eval "$3" >/dev/null
        middle=$(now)
        eval "$2" >/dev/null
        end=$(now)
        echo "$((end - middle)) $((middle - start))"
        i=$((i + 1))
    done | awk '{ a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
        function median(v, n,    i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
                t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return v[int((n + 1) / 2)] }
        END { printf "%.1f %.1f %.2f", median(a, NR) / 1e6, median(b, NR) / 1e6, median(r, NR) }'
}
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

for record in 65536 1024; do
    source="$data/chained-256m-r$record.ess"
    work="$data/work.ess"
    [ -f "$source" ] || "$build/bench/make_chained_save" "$source" 256 "$record"
    cat "$source" >/dev/null
    fresh="cp '$source' '$work'; rm -f '$work'.*bak '$data/dd.out'"
    cat_ms=$(time_ms ":" cat "$source")
    save_ms=$(time_ms "$fresh" "$save_once" "$work" Olga)
    grow_ms=$(time_ms "$fresh" "$save_once" "$work" "$long_name" --grow)
    dd_ms=$(time_ms "$fresh" dd if="$source" of="$data/dd.out" bs=1M conv=fsync status=none)
    # The same side by side: cat of the fresh copy, then the save of it, in each pair.
    set -- $(pair_ratios "$fresh" "'$save_once' '$work' Olga" "cat '$work'")
    save_pair="$1 ms / $2 ms, ratio $3"
    set -- $(pair_ratios "$fresh" "'$save_once' '$work' '$long_name' --grow" \
        "dd if='$work' of='$data/dd.out' bs=1M conv=fsync status=none")
    grow_pair="$1 ms / $2 ms, ratio $3"
    eval "$fresh"
    grow_kib=$(peak_kib "$save_once" "$work" "$long_name" --grow)
    eval "$fresh"
    save_kib=$(peak_kib "$save_once" "$work" Olga)
    echo "== 256 MiB, records of $record bytes (medians of $runs runs)"
    echo "save (load, chain, two writes): $save_ms ms; cat: $cat_ms ms; ratio" \
        "$(awk -v a="$save_ms" -v b="$cat_ms" 'BEGIN { printf "%.2f", a / b }')"
    echo "grow (new file, fsync, check, backup, replace): $grow_ms ms; dd bs=1M conv=fsync:" \
        "$dd_ms ms; ratio $(awk -v a="$grow_ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')"
    echo "side by side, medians of $runs pairs: save / cat $save_pair;" \
        "grow / dd $grow_pair"
    echo "peak RSS: grow $grow_kib KiB, save $save_kib KiB"
    eval "$fresh"
done
echo "/bin/true (for scale): $(peak_kib /bin/true) KiB"
