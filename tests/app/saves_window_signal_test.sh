#!/usr/bin/env bash
# The saves window of the Linux program sent a termination request, an interrupt or a hang-up
# (a logout's, a terminal's) in the middle of a batch of grows, run after run at moments of
# the batch's own: the program finishes the save at work and begins no other, then ends as the
# signal asks; it leaves no file behind, and every save is either the one it was (and has no
# backup) or the grown one with the original as its backup. The saves are made by the test
# (tests/support/make_save.sh). Skipped (77) without a display or xdotool.
# Usage: saves_window_signal_test.sh PROGRAM   (DUDUZIV_WINDOW_SIGNAL_RUNS: runs, 12 unless set)
set -uo pipefail
program=$1
runs=${DUDUZIV_WINDOW_SIGNAL_RUNS:-12}
make_save=$(dirname "$0")/../support/make_save.sh
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing; skipped"; exit 77; }

source "$(dirname "$0")/../support/x_program_run.sh"
source "$(dirname "$0")/../support/x_windows_by_title.sh"
shopt -s nullglob

# Six saves of Kendo, large enough that a grow takes a while, and one of another character,
# older, so that Kendo's are the first row; the grown save they all become.
saves=6 filler=$((24 << 20)) new_name="Kendo Dainovich"
"$make_save" "$scratch/kendo.ess" Kendo "$filler" || give_up "make_save.sh failed"
"$make_save" "$scratch/grown.ess" "$new_name" "$filler" || give_up "make_save.sh failed"
"$make_save" "$scratch/orsolya.ess" Orsolya || give_up "make_save.sh failed"
folder=$scratch/saves
caption="Duduziv — все сохранения"
signals=(TERM INT HUP)
# The saves grown so far: their backups.
grown_now() {
  local backups=("$folder"/*.bak)
  echo ${#backups[@]}
}
# Whether the program has a grow's new file open: without a name ("#123" to the system) or
# "NAME.tmp".
writes_new_file() {
  new_file=$(ls -l "/proc/$pid/fd" 2>/dev/null | grep -o -e " $folder/#.*" -e " $folder/[^/]*\.tmp\$")
}
# Whether the program has ended (a child of ours not yet waited for stays as a zombie).
ended() {
  local state
  state=$(cut -d ' ' -f 3 "/proc/$pid/stat" 2>/dev/null) || return 0
  [[ -z $state || $state == Z ]]
}

xdotool mousemove 0 0
for ((run = 1; run <= runs; run++)); do
  signal=${signals[run % ${#signals[@]}]}
  # Odd runs: the signal comes while a grow writes its new file, once `seen` saves are grown;
  # even runs: once `seen` are grown and some milliseconds more (none grown: as soon as the
  # batch is begun), so that the runs meet the loads, the copies and the exchanges.
  seen=$(((run / 2) % (saves - 1))) delay=$(((run * 7) % 20))
  if ((run % 2)); then
    moment="SIG$signal in a grow after $seen grown"
  else
    moment="SIG$signal after $seen grown and $delay ms"
  fi
  rm -rf "$folder"
  mkdir -p "$folder"
  for ((i = 0; i < saves; i++)); do cp "$scratch/kendo.ess" "$folder/s00$i.ess"; done
  cp "$scratch/orsolya.ess" "$folder/other.ess"
  touch -d '-1 hour' "$folder/other.ess"

  # (A shell starts a program in the background with interrupts ignored.)
  QT_QPA_PLATFORM=xcb env --default-signal=INT,QUIT "$program" --saves "$folder" </dev/null \
    >>"$scratch/program.log" 2>&1 &
  pid=$!
  keys_in "$caption" xdotool key F2 || give_up "run $run: the saves window did not come up"
  keys_in "Новое имя персонажа" xdotool type --delay 20 "$new_name" && xdotool key Return
  keys_in "Переименование" xdotool key Return || give_up "run $run: no question"
  for ((tries = 0; tries < 3000; tries++)); do
    (($(grown_now) >= seen)) && break
    sleep 0.002
  done
  (($(grown_now) >= seen)) || give_up "run $run: $seen saves never grown"
  at_work=0
  if ((run % 2)); then
    for ((tries = 0; tries < 3000; tries++)); do
      before=$(grown_now)
      if writes_new_file; then
        at_work=1
        break
      fi
      kill -0 "$pid" 2>/dev/null || break
    done
    ((at_work)) || echo "run $run: no grow was seen at work"
  else
    sleep "0.0$(printf '%02d' "$delay")"
  fi
  kill -"$signal" "$pid"
  # What was done by the moment the signal came: at most the save at work may follow it.
  done_then=$(grown_now)
  # (The shell's word on a program ended by a hang-up is not wanted.)
  {
    for ((tries = 0; tries < 200; tries++)); do
      ended && break
      sleep 0.05
    done
    ended || kill -KILL "$pid"
    status=0
    wait "$pid" || status=$?
  } 2>/dev/null
  ((status != 128 + 9)) || fail "$moment: the program did not end within ten seconds"
  pid=

  ((status == 128 + $(kill -l "$signal"))) || fail "$moment: exit status $status"
  left=$(cd "$folder" && ls -A | grep -v -x -E 's00[0-9]\.ess(\.bak)?|other\.ess' || true)
  [[ -z $left ]] || fail "$moment: left behind: $left"
  cmp -s "$folder/other.ess" "$scratch/orsolya.ess" || fail "$moment: the other save changed"
  grown=0
  for ((i = 0; i < saves; i++)); do
    save=$folder/s00$i.ess
    if cmp -s "$save" "$scratch/kendo.ess"; then
      [[ ! -e $save.bak ]] || fail "$moment: s00$i.ess is as it was, yet has a backup"
    elif cmp -s "$save" "$scratch/grown.ess"; then
      grown=$((grown + 1))
      cmp -s "$save.bak" "$scratch/kendo.ess" || fail "$moment: s00$i.ess grown without its backup"
    else
      fail "$moment: s00$i.ess is neither the save it was nor the grown one"
    fi
  done
  ((grown <= done_then + 1)) ||
    fail "$moment: $grown saves grown, $done_then of them by the signal's moment"
  # A grow seen writing its new file, after `before` saves were grown, is finished.
  ((!at_work || grown > before)) ||
    fail "$moment: the grow at work ($new_file) was cut off ($grown grown, $before before it)"
  echo "run $run ($moment): exit $status, $grown of $saves grown"
done
if ((failures)); then
  echo "the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "every signal ended the window after the save at work, leaving nothing behind"
