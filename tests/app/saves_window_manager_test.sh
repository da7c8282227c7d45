#!/usr/bin/env bash
# The saves window as a save manager, worked through its keys alone on the X display: the
# characters put in order by name from "Порядок…" (so that F2 then renames the one that name
# puts first), a search typed after F3 that leaves one character, and "Открыть папку" from a
# save row's context menu (the menu key), which reaches the file manager: a stand-in for it
# owns org.freedesktop.FileManager1 on the test's own session bus and logs what it is asked to
# show. The window keeps its folder and order for the next run in $XDG_CONFIG_HOME. Skipped
# (77) without a display, xdotool or dbus-daemon.
# Usage: saves_window_manager_test.sh PROGRAM CLI FILE_MANAGER_STAND_IN
set -uo pipefail
program=$1 cli=$2 stand_in=$3
make_save=$(dirname "$0")/../support/make_save.sh
[[ -n ${DISPLAY:-} ]] || { echo "no X display; skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing; skipped"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing; skipped"; exit 77; }

source "$(dirname "$0")/../support/x_program_run.sh"
source "$(dirname "$0")/../support/x_windows_by_title.sh"  # its keys_in is this test's own below

# The test's own session bus, and the file manager's stand-in on it.
bus_pid=
manager_pid=
end_bus() {
  [[ -n $manager_pid ]] && kill "$manager_pid" 2>/dev/null
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
}
trap 'stop; end_bus; kill "$x_holder"; rm -rf "$scratch"' EXIT
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(
  dbus-daemon --session --nofork --print-address=1 --print-pid=1 --address="unix:path=$scratch/bus" |
    { read -r address; read -r pid; echo "$address $pid"; cat >/dev/null; } &
)
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || give_up "no session bus"
export DBUS_SESSION_BUS_ADDRESS
shown=$scratch/shown.log
: >"$shown"
coproc MANAGER { exec "$stand_in" "$shown" 2>&1; }
manager_pid=$MANAGER_PID
read -r -t 20 ready <&"${MANAGER[0]}"
[[ ${ready:-} == ready ]] || give_up "the file manager's stand-in did not come up: ${ready:-}"

# Presses the keys (xdotool's names) in the window titled $1, once it has the focus, a
# moment between them for the menus that come and go.
keys_in() {
  local title=$1 id key
  shift
  id=$(window_of "$title") || { fail "no window \"$title\""; return 1; }
  focus_in "$id" || { fail "the window \"$title\" did not take the focus"; return 1; }
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}
type_in() {
  local id
  id=$(window_of "$1") || { fail "no window \"$1\""; return 1; }
  focus_in "$id" && xdotool type --delay 30 "$2"
  sleep 0.3
}
name_in() { "$cli" show "$1" 2>&1 | head -n1; }

xdotool mousemove 0 0
caption="Duduziv — все сохранения"
folder=$scratch/saves
mkdir -p "$folder"
# Kendo saved last, garmadom first: garmadom comes first only by name.
"$make_save" "$folder/save010000.ess" garmadom || give_up "make_save.sh failed"
"$make_save" "$folder/Kendo0000.ess" Kendo || give_up "make_save.sh failed"
"$make_save" "$folder/Kendo0001.ess" Kendo || give_up "make_save.sh failed"
touch -d '-2 hours' "$folder/save010000.ess"
touch -d '-1 hour' "$folder/Kendo0000.ess"

QT_QPA_PLATFORM=xcb "$program" --saves "$folder" </dev/null >>"$scratch/program.log" 2>&1 &
pid=$!
# F3, Tab to "Порядок…", Enter: its menu; the second item, the characters by name. Then back
# to the characters' list (six Shift+Tabs: the search box, Закрыть, Обновить, Переименовать,
# the saves' list, the characters'), its first row, and F2 for it.
keys_in "$caption" F3 Tab Return Down Down Return || give_up "the saves window did not come up"
keys_in "$caption" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Home F2
type_in "Новое имя персонажа" Dain && xdotool key Return
keys_in "Переименование" Return
keys_in "Итог" Return
[[ $(name_in "$folder/save010000.ess") == *'"Dain"'* ]] ||
  fail "F2 after the order by name did not rename the first by name: $(name_in "$folder/save010000.ess")"
[[ $(name_in "$folder/Kendo0001.ess") == *'"Kendo"'* ]] || fail "Kendo was renamed too"

# The search leaves Kendo; his saves' list, its first row (the newest), the menu key and its
# first item.
keys_in "$caption" F3
type_in "$caption" KEND
keys_in "$caption" shift+Tab shift+Tab shift+Tab shift+Tab Down Menu Down Return
for ((tries = 0; tries < 50; tries++)); do
  [[ -s $shown ]] && break
  sleep 0.1
done
expected="file://$folder/Kendo0001.ess"
[[ $(cat "$shown") == "$expected" ]] ||
  fail "the file manager was asked to show \"$(cat "$shown")\", not $expected"

# Escape empties the search, the next closes the window; what it keeps is there for the next
# run.
keys_in "$caption" Escape Escape
for ((tries = 0; tries < 100; tries++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "two Escapes did not close the window"
stop
kept=$XDG_CONFIG_HOME/duduziv/saves-window.conf
grep -qx "folder=$folder" "$kept" 2>/dev/null || fail "the folder was not kept: $(cat "$kept" 2>&1)"
grep -qx "order=name,time" "$kept" 2>/dev/null || fail "the order was not kept: $(cat "$kept" 2>&1)"
grep -qE '^place=-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$' "$kept" 2>/dev/null ||
  fail "the place was not kept: $(cat "$kept" 2>&1)"
if ((failures)); then
  echo "the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
fi
echo "ordered, searched and shown in the file manager through the keys"
