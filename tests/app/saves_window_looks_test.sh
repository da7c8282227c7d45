#!/usr/bin/env bash
# The saves window of the built program as a user who works it with the keys sees it, on the
# X display: each Tab changes what the window shows (the focus moves where it can be seen),
# and the window refuses to be sized smaller than its least size (the size it asks the window
# manager to keep to, and the size it keeps when it is sized smaller all the same). The save is
# made by the test (tests/support/make_save.sh). Skipped (77) without a display, xdotool,
# xwd or xprop.
# Usage: saves_window_looks_test.sh native|wine PROGRAM
set -uo pipefail
kind=$1 program=$2
make_save=$(dirname "$0")/../support/make_save.sh
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
for tool in xdotool xwd xprop; do
  command -v $tool >/dev/null || { echo "$tool is missing; skipped"; exit 77; }
done

source "$(dirname "$0")/../support/x_program_run.sh"
source "$(dirname "$0")/../support/x_windows_by_title.sh"

as_arg() {
  if [[ $kind == wine ]]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}
start() {
  if [[ $kind == wine ]]; then
    wine "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  else
    QT_QPA_PLATFORM=xcb "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  fi
  pid=$!
}
# What the window shows now, once it has stopped changing.
picture() {
  local now last tries
  last=$(xwd -silent -id "$1" | sha256sum)
  for ((tries = 0; tries < 20; tries++)); do
    sleep 0.2
    now=$(xwd -silent -id "$1" | sha256sum)
    [[ $now == "$last" ]] && break
    last=$now
  done
  echo "$now"
}

xdotool mousemove 0 0
folder=$scratch/saves
mkdir -p "$folder"
"$make_save" "$folder/kendo.ess" Kendo || give_up "make_save.sh failed"
start --saves "$(as_arg "$folder")"
id=$(window_of "Duduziv — все сохранения") || give_up "the saves window did not come up"
focus_in "$id" || give_up "the saves window did not take the focus"
before=$(picture "$id")
for ((tab = 1; tab <= 8; tab++)); do
  xdotool key Tab
  after=$(picture "$id")
  [[ $after != "$before" ]] || fail "Tab $tab changed nothing that the window shows"
  before=$after
done

# The least size, 600 by 400 in client pixels. Qt asks the window manager to keep to it (its
# size hints); Wine draws the frame itself, and its drag of the frame stops there.
if [[ $kind == native ]]; then
  hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  least=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$hints")
  read -r least_w least_h <<<"$least"
  ((${least_w:-0} >= 600 && ${least_h:-0} >= 400)) ||
    fail "the window asks for no least size of 600x400: $hints"
else
  # The frame's bottom right corner dragged up and left, far past the least size. A loaded
  # machine may take the press before Wine has seen the pointer over the frame: the drag is
  # tried again, each time slower, until it sizes the window.
  for pause in 0.3 1 2; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) sleep $pause mousedown 1 \
      sleep $pause mousemove $((X + WIDTH - 100)) $((Y + HEIGHT - 100)) sleep $pause \
      mousemove $((X + 150)) $((Y + 100)) sleep $pause mouseup 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ((WIDTH < 760 || HEIGHT < 540)) && break
  done
  ((WIDTH >= 600 && HEIGHT >= 400)) || fail "the window took ${WIDTH}x$HEIGHT, below its least size"
  ((WIDTH < 760 || HEIGHT < 540)) || fail "the frame's drag did not size the window at all"
fi
stop
if ((failures)); then
  echo "the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "each Tab showed where the focus went; the window keeps its least size"
