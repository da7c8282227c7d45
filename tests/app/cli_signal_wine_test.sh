#!/usr/bin/env bash
# duduziv-cli.exe met by a console's Ctrl-C while it grows large saves: Wine hands a SIGINT to
# the program as the console's CTRL_C_EVENT. Whenever the event comes, nothing of the grow is
# left behind: every save is the one it was, or the grown one with its backup and its outcome
# printed, and a Ctrl-C held during a grow stops the batch as soon as that outcome is told,
# before it goes on to the next save: the summary is printed, with the save still under the
# old name after it, and the program ends as a Ctrl-C ends it.
# Usage: cli_signal_wine_test.sh DUDUZIV_CLI_EXE SCRATCH_FOLDER   (DUDUZIV_WINE_SIGNAL_RUNS: runs)
set -euo pipefail
exe=$1 scratch=$2
runs=${DUDUZIV_WINE_SIGNAL_RUNS:-12}
rm -rf "$scratch"
mkdir -p "$scratch/saves"
failures=0
fail() {
  echo "FAIL (run $run, $moment): $*" >&2
  failures=$((failures + 1))
}

# A chained save of "Marina" with a record of 64 MiB after the player's, so that a grow
# takes long enough to be caught half-way; and the same save grown to the longer name.
make_save=$(dirname "$0")/../support/make_save.sh
"$make_save" "$scratch/orig" Marina $((64 << 20))
"$make_save" "$scratch/grown" "Marina the Bold" $((64 << 20))

# The Windows program's process: Wine runs it in the process it was started as.
for run in $(seq 1 "$runs"); do
  saves=$scratch/saves
  rm -f "$saves"/*
  cp "$scratch/orig" "$saves/a.ess"
  cp "$scratch/orig" "$saves/b.ess"
  # (A program ended before its output is opened must not leave the last run's to be read.)
  : >"$scratch/out"
  # Odd runs: the event comes while the first grow copies (its new file stands beside the
  # save); even runs: at a moment of their own, from the start to well past the end.
  if ((run % 2)); then moment="during the first copy"; else moment="after $(((run * 97) % 900)) ms"; fi
  wine "$exe" rename-all --yes --grow "$(winepath -w "$saves")" Marina "Marina the Bold" \
    >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  if ((run % 2)); then
    for _ in $(seq 1 2000); do
      [[ -e $saves/a.ess.tmp ]] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.005
    done
    [[ -e $saves/a.ess.tmp ]] || fail "the first grow's new file was never seen"
  else
    sleep "$(printf '0.%03d' $(((run * 97) % 900)))"
  fi
  kill -INT "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?

  left=$(cd "$saves" && ls -A | grep -v -x -e a.ess -e b.ess -e a.ess.bak -e b.ess.bak || true)
  [[ -z $left ]] || fail "left behind: $left"
  grown=0
  for tag in a b; do
    if cmp -s "$saves/$tag.ess" "$scratch/orig"; then
      [[ ! -e $saves/$tag.ess.bak ]] || fail "$tag.ess untouched, yet $tag.ess.bak was made"
      ! grep -q "$tag.ess: saved" "$scratch/out" || fail "$tag.ess untouched, yet told as saved"
    elif cmp -s "$saves/$tag.ess" "$scratch/grown"; then
      grown=$((grown + 1))
      cmp -s "$saves/$tag.ess.bak" "$scratch/orig" || fail "$tag.ess grown without its backup"
      grep -q "$tag.ess: saved: \"Marina\" -> \"Marina the Bold\"" "$scratch/out" ||
        fail "$tag.ess grown, its outcome not told: $(cat "$scratch/out")"
    else
      fail "$tag.ess is neither the save it was nor the grown one"
    fi
  done
  # Whatever grew was told in the summary, which says what became of both saves.
  summary=$(tr -d '\r' <"$scratch/out" | grep '^renamed ' || true)
  if ((grown > 0)); then
    [[ $summary == "renamed $grown of 2 saves of \"Marina\" to \"Marina the Bold\""* ]] ||
      fail "$grown grown, yet the summary is: $summary"
  fi
  # Caught during the first copy, the program tells that grow and its summary, the second save
  # as still Marina's, and ends (STATUS_CONTROL_C_EXIT, 58 to Wine's caller) without starting
  # the second.
  if ((run % 2)); then
    ((grown == 1)) || fail "$grown saves grown; the first alone should be"
    ((status == 58)) || fail "exit status $status, not the Ctrl-C's 58"
    [[ $summary == 'renamed 1 of 2 saves of "Marina" to "Marina the Bold" (1 not saved); 0 other files skipped; stopped by a signal' ]] ||
      fail "the summary is: $summary"
    missed=$(tr -d '\r' <"$scratch/err" | grep -A1 -Fx '1 save of "Marina" was not renamed:' || true)
    [[ $missed == *'\b.ess' ]] || fail "the save not renamed is not named: $(cat "$scratch/err")"
  fi
  echo "run $run ($moment): exit $status, $grown grown"
done
if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
rm -rf "$scratch"
echo "every run left nothing behind"
