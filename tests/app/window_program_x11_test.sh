#!/usr/bin/env bash
# The Linux window program started with a file, on the X display: the window comes up exactly
# as after choosing that file in the dialog (the same pixels), a wrong file shows its box, and
# a missing one leaves the window as at a plain start. Skipped (77) without a display, the X
# tools or the real saves.
# Usage: window_program_x11_test.sh DUDUZIV SAMPLES_DIR
set -uo pipefail
program=$1 samples_dir=$2
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null && command -v xwd >/dev/null ||
  { echo "xdotool or xwd is missing; skipped"; exit 77; }
[[ -f $samples_dir/Kendo0000.ess ]] || { echo "no real saves in $samples_dir; skipped"; exit 77; }

scratch=$(mktemp -d)
pid=
stop() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
  fi
}
trap 'stop; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cp "$samples_dir/Kendo0000.ess" "$scratch/Kendo0000.ess"
printf 'tes3 and more' >"$scratch/bad.ess"
export QT_QPA_PLATFORM=xcb

start() {
  "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  pid=$!
}
# The first visible window of the program whose title matches $1, waited for ($2 tenths of a
# second, 100 unless given).
window_of() {
  local id tries
  for ((tries = 0; tries < ${2:-100}; tries++)); do
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
main_window() { window_of '^Kelvaran Duduziv'; }
# The window's picture, with the pointer out of the way.
grab() {
  xdotool mousemove 0 0
  sleep 0.5
  xwd -silent -id "$1" >"$2"
}

# A plain start, then the file chosen in the dialog.
start
main=$(main_window) || { echo "the window did not come up" >&2; exit 1; }
grab "$main" "$scratch/start.xwd"
xdotool mousemove --window "$main" 32 64 click 1
sleep 1
xdotool type --delay 10 "$scratch/Kendo0000.ess"
xdotool key Return
sleep 1
grab "$main" "$scratch/chosen.xwd"
stop
cmp -s "$scratch/start.xwd" "$scratch/chosen.xwd" && fail "the dialog's choice changed nothing"

start "$scratch/Kendo0000.ess"
main=$(main_window) || { echo "the window did not come up with a save" >&2; exit 1; }
grab "$main" "$scratch/named.xwd"
cmp -s "$scratch/chosen.xwd" "$scratch/named.xwd" ||
  fail "the window with the save named differs from the one after the dialog"
stop

start "$scratch/bad.ess"
if box=$(window_of '^Внимание$'); then
  xdotool key --window "$box" Return
  sleep 0.5
  main=$(main_window) && grab "$main" "$scratch/bad.xwd"
  cmp -s "$scratch/start.xwd" "$scratch/bad.xwd" || fail "a wrong file changed the window"
else
  fail "a wrong file showed no box"
fi
stop

start "$scratch/missing.ess"
main=$(main_window) || { echo "the window did not come up with a missing file" >&2; exit 1; }
grab "$main" "$scratch/missing.xwd"
cmp -s "$scratch/start.xwd" "$scratch/missing.xwd" || fail "a missing file changed the window"
window_of '^Внимание$' 20 >/dev/null && fail "a missing file showed a box"
stop

if ((failures > 0)); then
  echo "$failures check(s) failed; the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "all checks passed"
