#!/usr/bin/env bash
# The window program as a screen reader meets it, on the X display: the main window with a
# save loaded reads its picture buttons by their rows' names and the character's name with
# its label, and pressing "Выход" through the reader's action ends the program; the saves
# window reads its characters as rows of a list ("Kendo, 2 сохранения, Velmire") and its
# buttons, and Tab moves the focus where the reader is told of it. The Linux program is read
# through AT-SPI on a session bus of the test's own (reader_client.py), the Windows one under
# Wine through MSAA (reader_client_win32.exe). Skipped (77) without a display, xdotool, or,
# for Linux, dbus-run-session and python3's pyatspi.
# Usage: window_program_reader_test.sh native|wine PROGRAM CLIENT
set -uo pipefail
kind=$1 program=$2 client=$3
make_save=$(dirname "$0")/../support/make_save.sh
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing; skipped"; exit 77; }
if [[ $kind == native ]]; then
  command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing; skipped"; exit 77; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is missing; skipped"; exit 77; }
  # A session bus of the test's own, on which the accessibility bus starts when asked for.
  if [[ -z ${DUDUZIV_READER_BUS:-} ]]; then
    DUDUZIV_READER_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
  fi
fi

source "$(dirname "$0")/../support/x_program_run.sh"

as_arg() {
  if [[ $kind == wine ]]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}
start() {
  if [[ $kind == wine ]]; then
    wine "$program" "$@" </dev/null >>"$scratch/program.log" 2>&1 &
  else
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" \
      </dev/null >>"$scratch/program.log" 2>&1 &
  fi
  pid=$!
}
# What the reader finds in the window with the caption, a line an object: its role, its name
# in quotes, the states focused, disabled and chosen; nested objects indented.
read_window() {
  if [[ $kind == wine ]]; then
    timeout 60 wine "$client" "$@" 2>>"$scratch/program.log" | tr -d '\r'
  else
    timeout 60 /usr/bin/python3 "$client" "$@" 2>>"$scratch/program.log"
  fi
}
has_line() {  # has_line TREE PATTERN WHAT
  grep -qE "$2" <<<"$1" || fail "$3; the reader found:"$'\n'"$1"
}
ended() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; pid=; return 0; }
    sleep 0.1
  done
  return 1
}

xdotool mousemove 0 0
folder=$scratch/saves
mkdir -p "$folder"
"$make_save" "$folder/Kendo0000.ess" Kendo || give_up "make_save.sh failed"
cp "$folder/Kendo0000.ess" "$folder/Kendo0001.ess"
"$make_save" --place Tessla "$folder/mirra.ess" Mirra || give_up "make_save.sh failed"
touch -d '-1 hour' "$folder/mirra.ess"

main="Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722."
start "$(as_arg "$folder/Kendo0000.ess")"
tree=$(read_window tree "$main") || give_up "the main window could not be read: $tree"
for button in "Выбор файла загрузки для изменения" "Ввод нового имени персонажа" \
  "Сохранить изменения" "Выход" "Помощь" "О программе"; do
  has_line "$tree" "^  button: \"$button\"" "no button \"$button\" in the main window"
done
has_line "$tree" '^  label: "Имя персонажа: Kendo"' "the character's name is not read with its label"
has_line "$tree" '^  label: "Файл загрузки \*\.ess: Kendo0000\.ess"' \
  "the loaded file is not read with its label"
read_window press "$main" "Выход" || fail "\"Выход\" could not be pressed"
ended || fail "pressing \"Выход\" through the reader did not end the program"
stop

saves="Duduziv — все сохранения"
start --saves "$(as_arg "$folder")"
tree=$(read_window tree "$saves") || give_up "the saves window could not be read: $tree"
has_line "$tree" '^  list: "Персонажи"' "no list of the characters"
has_line "$tree" '^    list row: "Kendo, 2 сохранения, Velmire"( focused)? chosen' \
  "Kendo is not the first character, chosen"
has_line "$tree" '^    list row: "Mirra, 1 сохранение, Tessla"$' "no row of Mirra"
for button in "Переименовать…" "Вернуть из копии…" "Обновить" "Закрыть" "Другая папка…"; do
  has_line "$tree" "^  button: \"$button\"" "no button \"$button\" in the saves window"
done
if [[ $kind == native ]]; then
  # Tab from the characters' list: the reader is told where the focus went.
  heard=$(read_window focus "$saves") || fail "no focus change was announced: $heard"
  [[ $heard == "list: Сохранения персонажа" || $heard == "list row: "* ]] ||
    fail "the focus was announced on \"$heard\", not on the saves' list"
else
  # Tab once the window has the keyboard: the focus state moves to the saves' list.
  id=$(xdotool search --all --onlyvisible --name "^$saves\$" | head -n1)
  for ((tries = 0; tries < 100; tries++)); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$id" ]] && break
    xdotool windowactivate "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null
    sleep 0.1
  done
  xdotool key Tab
  for ((tries = 0; tries < 50; tries++)); do
    tree=$(read_window tree "$saves")
    [[ $tree != *'list: "Персонажи" focused'* ]] && break
    sleep 0.1
  done
  has_line "$tree" '^  list: "Сохранения персонажа" focused|^    list row: "Made by a test.*focused' \
    "the focus did not reach the saves' list after Tab"
fi
stop

if ((failures)); then
  echo "the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "both windows read, \"Выход\" pressed and the focus followed through the reader"
