#!/usr/bin/env bash
# The Linux window program started with a file, on the X display: the window comes up exactly
# as after choosing that file in the dialog (the same pixels), a wrong file shows its box, and
# a missing one is named on standard error and leaves the window as at a plain start. The save
# is one the test makes itself. Skipped (77) without a display or the X tools.
# Usage: window_program_x11_test.sh DUDUZIV
set -uo pipefail
program=$1
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null && command -v xwd >/dev/null ||
  { echo "xdotool or xwd is missing; skipped"; exit 77; }

source "$(dirname "$0")/../support/x_program_run.sh"
"$(dirname "$0")/../support/make_save.sh" "$scratch/made.ess" Kendo ||
  { echo "FAIL: the test's save could not be made" >&2; exit 1; }

cp "$scratch/made.ess" "$scratch/Kendo0000.ess"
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
# A visible window of the program other than $1 (a dialog or a box over it), waited for.
other_window() {
  local id tries
  for ((tries = 0; tries < 100; tries++)); do
    id=$(xdotool search --all --onlyvisible --pid "$pid" . 2>/dev/null | grep -vx "$1" | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits (up to three seconds) until the window $1 is no longer shown.
gone() {
  local tries
  for ((tries = 0; tries < 30; tries++)); do
    xdotool search --all --onlyvisible --pid "$pid" . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Waits (up to ten seconds) until the keyboard focus is in the window $1.
focus_in() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}
# The window's picture once it has settled: the same in three grabs in a row.
grab() {
  local tries same=0
  xwd -silent -id "$1" >"$2"
  for ((tries = 0; tries < 100 && same < 2; tries++)); do
    sleep 0.1
    xwd -silent -id "$1" >"$2.next"
    if cmp -s "$2" "$2.next"; then same=$((same + 1)); else same=0; fi
    mv "$2.next" "$2"
  done
}
# The window's picture once it has become the same as the file $3 (up to ten seconds); false
# when it never did (the last picture is then in $2).
grab_like() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xwd -silent -id "$1" >"$2"
    cmp -s "$2" "$3" && return 0
    sleep 0.1
  done
  return 1
}
# The window's picture once it differs from the file $3 and has settled.
grab_unlike() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xwd -silent -id "$1" >"$2"
    cmp -s "$2" "$3" || break
    sleep 0.1
  done
  grab "$1" "$2"
}

# The pointer rests in the corner of the screen, off the centred windows: no button is framed.
xdotool mousemove 0 0

# A plain start.
start
main=$(main_window) || give_up "the window did not come up"
grab "$main" "$scratch/start.xwd"
stop

# Started with the save: its labels show once the window is up.
start "$scratch/Kendo0000.ess"
main=$(main_window) || give_up "the window did not come up with a save"
grab_unlike "$main" "$scratch/named.xwd" "$scratch/start.xwd"
cmp -s "$scratch/start.xwd" "$scratch/named.xwd" && fail "starting with the save changed nothing"
stop

# A plain start, then the same file chosen in the dialog: the window ends as with it named.
start
main=$(main_window) || give_up "the window did not come up"
grab_like "$main" "$scratch/before.xwd" "$scratch/start.xwd" || fail "two plain starts differ"
xdotool mousemove --window "$main" 32 64 click 1
if dialog=$(other_window "$main") && focus_in "$dialog"; then
  xdotool type --delay 10 "$scratch/Kendo0000.ess"
  # Return chooses the file. While the name's completion list is up, it takes the Return and
  # only closes itself: Return again, for as long as the dialog stays.
  for ((tries = 0; tries < 5; tries++)); do
    xdotool key Return
    gone "$dialog" && break
  done
  xdotool mousemove 0 0
  grab_like "$main" "$scratch/chosen.xwd" "$scratch/named.xwd" ||
    fail "the window after the dialog differs from the one with the save named"
else
  fail "the file dialog did not come up with the focus"
fi
stop

# The whole rename as a user does it: the new-name dialog opened and a new name typed at once,
# with nothing selected or deleted first, "Готово", then the save answered Yes. Both places
# of the name hold the typed one.
cp "$scratch/made.ess" "$scratch/rename.ess"
start "$scratch/rename.ess"
main=$(main_window) || give_up "the window did not come up with a save"
grab_unlike "$main" "$scratch/rename_loaded.xwd" "$scratch/start.xwd"
xdotool mousemove --window "$main" 32 112 click 1
if query=$(window_of '^Введите новое имя персонажа'); focus_in "$query"; then
  xdotool type --delay 10 Dain
  xdotool mousemove --window "$query" 244 92 click 1
  gone "$query" || fail "the new-name dialog stayed after its Готово"
  xdotool mousemove --window "$main" 32 160 click 1
  if question=$(window_of '^Запись нового имени$'); focus_in "$question"; then
    xdotool key Return
    gone "$question" || fail "the question stayed after Return"
    for ((tries = 0; tries < 50; tries++)); do
      (($(grep -a -o Dain "$scratch/rename.ess" | wc -l) == 2)) && break
      sleep 0.1
    done
    [[ $(grep -a -o Dain "$scratch/rename.ess" | wc -l) == 2 ]] ||
      fail "the save does not hold the typed name twice"
    grep -a -q KendoDain "$scratch/rename.ess" && fail "the typed name went after the old one"
    [[ $(stat -c %s "$scratch/rename.ess") == $(stat -c %s "$scratch/made.ess") ]] ||
      fail "the save changed its length"
  else
    fail "the save's question did not come up with the focus"
  fi
  xdotool mousemove 0 0
else
  fail "the new-name dialog did not come up with the focus"
fi
stop

start "$scratch/bad.ess"
if box=$(window_of '^Внимание$'); then
  # The key's release goes to a box that its press has closed already: the X error it
  # draws is no fault.
  xdotool key --window "$box" Return 2>/dev/null
  main=$(main_window) && grab_like "$main" "$scratch/bad.xwd" "$scratch/start.xwd" ||
    fail "a wrong file changed the window"
else
  fail "a wrong file showed no box"
fi
stop

start "$scratch/missing.ess"
main=$(main_window) || give_up "the window did not come up with a missing file"
grab_like "$main" "$scratch/missing.xwd" "$scratch/start.xwd" || fail "a missing file changed the window"
grep -qF "$scratch/missing.ess: no such file" "$scratch/program.log" ||
  fail "a missing file is not named on standard error"
window_of '^Внимание$' 20 >/dev/null && fail "a missing file showed a box"
stop

if ((failures > 0)); then
  echo "$failures check(s) failed; the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "all checks passed"
