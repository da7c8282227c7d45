#!/usr/bin/env bash
# The saves window of the built program renamed through its keys alone, as a user who works
# with them does it, on the X display: started with a folder, F2, the new name typed at once
# over the offered one, Enter, Enter on the question, Enter on the summary, Escape. Every
# save of the first character (the most recently saved) then holds the new name in both
# places and in the player's record, in place for a name that fits and rewritten with its
# .bak beside it for a longer one; the other character's save is untouched. The saves are
# made by the test (tests/support/make_save.sh). Skipped (77) without a display or xdotool.
# Usage: saves_window_keys_test.sh native|wine PROGRAM CLI
set -uo pipefail
kind=$1 program=$2 cli=$3
make_save=$(dirname "$0")/../support/make_save.sh
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing; skipped"; exit 77; }

source "$(dirname "$0")/../support/x_program_run.sh"
source "$(dirname "$0")/../support/x_windows_by_title.sh"

# A path as the program takes it: under Wine, the host's / is drive Z:.
as_arg() {
  if [[ $kind == wine ]]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}
run_cli() {
  if [[ $kind == wine ]]; then wine "$cli" "$@" 2>&1 | tr -d '\r'; else "$cli" "$@" 2>&1; fi
}
start() {
  if [[ $kind == wine ]]; then
    wine "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  else
    QT_QPA_PLATFORM=xcb "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  fi
  pid=$!
}

xdotool mousemove 0 0
caption="Duduziv — все сохранения"
for new_name in Dain "Kendo Dainovich"; do
  folder=$scratch/$new_name
  mkdir -p "$folder"
  # Kendo's two saves are the newest: his is the first row.
  "$make_save" "$scratch/kendo.ess" Kendo || give_up "make_save.sh failed"
  cp "$scratch/kendo.ess" "$folder/Kendo0000.ess"
  cp "$scratch/kendo.ess" "$folder/Kendo0001.ess"
  "$make_save" "$folder/save010000.ess" garmadom || give_up "make_save.sh failed"
  touch -d '-1 hour' "$folder/save010000.ess"
  before=$(sha256sum <"$folder/save010000.ess")
  start --saves "$(as_arg "$folder")"
  keys_in "$caption" xdotool key F2 || give_up "the saves window did not come up"
  keys_in "Новое имя персонажа" xdotool type --delay 20 "$new_name" &&
    xdotool key Return
  keys_in "Переименование" xdotool key Return
  keys_in "Итог" xdotool key Return
  gone "Итог" || fail "$new_name: the summary stayed after Enter"
  keys_in "$caption" xdotool key Escape
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$new_name: Escape did not close the window"
  stop
  for save in Kendo0000 Kendo0001; do
    out=$(run_cli show "$(as_arg "$folder/$save.ess")")
    [[ $out == *"\"$new_name\", ${#new_name} bytes"* ]] || fail "$new_name: $save.ess shows: $out"
    [[ $out != *record* ]] || fail "$new_name: the player's record of $save.ess disagrees: $out"
    if ((${#new_name} > 5)); then
      [[ -f $folder/$save.ess.bak ]] || fail "$new_name: no $save.ess.bak: $(ls "$folder")"
      cmp -s "$folder/$save.ess.bak" "$scratch/kendo.ess" ||
        fail "$new_name: $save.ess.bak is not the original"
    else
      [[ ! -e $folder/$save.ess.bak ]] || fail "$new_name: a backup of a rename in place"
      [[ $(stat -c %s "$folder/$save.ess") == $(stat -c %s "$scratch/kendo.ess") ]] ||
        fail "$new_name: $save.ess changed its length"
    fi
  done
  [[ $(sha256sum <"$folder/save010000.ess") == "$before" ]] ||
    fail "$new_name: the other character's save changed"
done
if ((failures)); then
  echo "the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "every save of the first character renamed through the keys"
