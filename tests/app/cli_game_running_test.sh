#!/usr/bin/env bash
# duduziv-cli refuses a rename while a stand-in for the game (a program of the tests' own that
# only waits) runs from the game's folder, the folder that holds Saves: outcome game_running,
# exit 1, the save byte for byte as it was; once the stand-in has ended the same rename is
# done. native: the Linux program and a native stand-in. wine: the Linux program and the
# stand-in under Wine, started by its Linux path and by its Windows path in a prefix of the
# test's own (skipped, 77, without Wine or the stand-in's Windows build). windows: the Windows
# program's own check under Wine, the stand-in under Wine beside it.
# Usage: cli_game_running_test.sh native|wine|windows CLI SLEEPER SCRATCH
set -uo pipefail
kind=$1 cli=$2 sleeper=$3 scratch=$4
make_save=$(dirname "$0")/../support/make_save.sh
if [[ $kind != native ]]; then
  command -v wine >/dev/null || { echo "no Wine; skipped"; exit 77; }
  [[ -f $sleeper ]] || { echo "no Windows stand-in ($sleeper); skipped"; exit 77; }
fi
rm -rf "$scratch"
mkdir -p "$scratch"
if [[ $kind == wine ]]; then
  export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
fi
stand=
cleanup() {
  [[ -n $stand ]] && kill -9 "$stand" 2>/dev/null
  [[ $kind == wine ]] && wineserver -k 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

arg() { if [[ $kind == windows ]]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi; }
run_cli() {
  if [[ $kind == windows ]]; then wine "$cli" "$@" 2>&1 | tr -d '\r'; else "$cli" "$@" 2>&1; fi
}
# The rename's JSON line once the stand-in is seen (up to a minute: Wine's first start in a
# new prefix is slow), or its last answer.
rename_while() {
  local out tries
  for ((tries = 0; tries < 120; tries++)); do
    out=$(run_cli rename --yes --json "$(arg "$1")" Dain)
    [[ $out == *'"outcome":"game_running"'* ]] && break
    sleep 0.5
  done
  printf '%s' "$out"
}

# $1: what the case is; $2: the game's folder; then the command that starts the stand-in.
check_case() {
  local what=$1 game=$2
  shift 2
  mkdir -p "$game/Saves"
  "$make_save" "$game/Saves/k.ess" Kendo || { fail "$what: make_save.sh failed"; return; }
  local before
  before=$(sha256sum <"$game/Saves/k.ess")
  "$@" </dev/null >/dev/null 2>&1 &
  stand=$!
  local out
  out=$(rename_while "$game/Saves/k.ess")
  [[ $out == *'"outcome":"game_running"'* ]] || fail "$what: not refused while it runs: $out"
  [[ $out == *stand* ]] || fail "$what: the refusal names no program: $out"
  [[ $(sha256sum <"$game/Saves/k.ess") == "$before" ]] || fail "$what: the save changed"
  # The text line names the program and the way on, and the exit status is 1.
  out=$(run_cli rename --yes "$(arg "$game/Saves/k.ess")" Dain)
  local status=$?
  [[ $kind == windows ]] || ((status == 1)) || fail "$what: exit status $status: $out"
  [[ $out == *"the game is running ("*"--even-if-running"* ]] || fail "$what: the line: $out"
  kill -9 "$stand" 2>/dev/null
  wait "$stand" 2>/dev/null
  stand=
  for ((tries = 0; tries < 60; tries++)); do
    out=$(run_cli rename --yes --json "$(arg "$game/Saves/k.ess")" Dain)
    [[ $out != *'"outcome":"game_running"'* ]] && break
    sleep 0.5
  done
  [[ $out == *'"outcome":"saved"'* ]] || fail "$what: not renamed once it ended: $out"
}

case $kind in
native)
  mkdir -p "$scratch/Kel/bin"
  cp "$sleeper" "$scratch/Kel/bin/stand"
  check_case "native" "$scratch/Kel" "$scratch/Kel/bin/stand" 120
  ;;
wine)
  mkdir -p "$scratch/Kel"
  cp "$sleeper" "$scratch/Kel/stand.exe"
  check_case "by its Linux path" "$scratch/Kel" wine "$scratch/Kel/stand.exe" 120
  wineboot -i >/dev/null 2>&1
  mkdir -p "$WINEPREFIX/drive_c/Games/Kel"
  cp "$sleeper" "$WINEPREFIX/drive_c/Games/Kel/stand.exe"
  check_case "by its Windows path" "$WINEPREFIX/drive_c/Games/Kel" \
    env --chdir=/ wine 'C:\Games\Kel\stand.exe' 120
  ;;
windows)
  mkdir -p "$scratch/Kel"
  cp "$sleeper" "$scratch/Kel/stand.exe"
  check_case "the Windows program's own check" "$scratch/Kel" wine "$scratch/Kel/stand.exe" 120
  ;;
esac
((failures)) && exit 1
echo "refused while the stand-in ran, renamed once it ended ($kind)"
