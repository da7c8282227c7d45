#!/usr/bin/env bash
# The Linux window program's own options: --help and --version print and end it without a
# window (so they work where no display is), and a FILE that is not there is named on
# standard error while the window opens as at a plain start.
# Usage: window_program_options_test.sh DUDUZIV VERSION
program=$1 version=$2
source "$(dirname "$0")/../packaging/packaging_lib.sh"  # scratch, fail, finish

# No display of any kind: a program that opened a window could not start here.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" \
    </dev/null >"$scratch/out" 2>"$scratch/err"
}
for option in --help -h; do
  run "$option" || fail "$option ended with $?: $(cat "$scratch/err")"
  grep -q '^Usage: duduziv \[FILE\]$' "$scratch/out" || fail "$option printed no usage: $(cat "$scratch/out")"
  [[ ! -s $scratch/err ]] || fail "$option wrote to standard error: $(cat "$scratch/err")"
done
# In Russian where the locale is (the window itself is Russian in every locale).
LANG=ru_RU.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= run --help || fail "--help in Russian ended with $?"
grep -q '^Использование: duduziv \[ФАЙЛ\]$' "$scratch/out" ||
  fail "--help in Russian printed: $(cat "$scratch/out")"
LANG=C LC_ALL= run --help && grep -q '^Usage: duduziv \[FILE\]$' "$scratch/out" ||
  fail "--help with LANG=C printed: $(cat "$scratch/out")"
for option in --version -V; do
  run "$option" || fail "$option ended with $?: $(cat "$scratch/err")"
  [[ $(cat "$scratch/out") == "duduziv $version" ]] || fail "$option printed: $(cat "$scratch/out")"
done

# A missing file, on the offscreen platform: named on standard error, and the window is up
# (the program still runs when it is stopped).
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$program" "$scratch/missing.ess" </dev/null >/dev/null \
  2>"$scratch/err" || status=$?
((status == 124)) || fail "the window program with a missing file ended by itself ($status)"
grep -qF "$scratch/missing.ess: no such file" "$scratch/err" ||
  fail "a missing file is not named on standard error: $(cat "$scratch/err")"
status=0
LANG=ru_RU.UTF-8 LC_ALL= QT_QPA_PLATFORM=offscreen timeout 3 "$program" "$scratch/missing.ess" \
  </dev/null >/dev/null 2>"$scratch/err" || status=$?
grep -qF "$scratch/missing.ess: нет такого файла; окно откроется без загруженного файла" \
  "$scratch/err" || fail "the missing file's note in Russian: $(cat "$scratch/err")"
# The saves window on a folder that is not there: named on standard error, and the window is
# up on the folders found (none, in a home of the test's own).
status=0
HOME=$scratch LANG=C LC_ALL= QT_QPA_PLATFORM=offscreen timeout 3 "$program" --saves "$scratch/no folder" \
  </dev/null >/dev/null 2>"$scratch/err" || status=$?
((status == 124)) || fail "the saves window on a missing folder ended by itself ($status): $(cat "$scratch/err")"
grep -qF "$scratch/no folder: no such folder; the window shows the saves folders found" \
  "$scratch/err" || fail "a missing folder is not named on standard error: $(cat "$scratch/err")"
finish
