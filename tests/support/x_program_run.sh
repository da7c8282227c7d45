# What a test that drives a window program on the X display needs around it, sourced after
# its checks for the display and the tools: a scratch folder ($scratch, removed on the way
# out), the program's process ($pid, set by the test's start; `stop` ends it), and the
# failures: `fail` counts one and goes on, `give_up` ends the test with the program's log
# ($scratch/program.log).
scratch=$(mktemp -d)
pid=
# The saves window keeps its place, folder and order between runs: each test's runs keep
# theirs in its own scratch folder, never the user's.
export XDG_CONFIG_HOME=$scratch/config
# Under Wine they are in the test prefix's registry, which every test shares: forgotten first.
if [[ ${kind:-} == wine ]]; then
  wine reg delete 'HKCU\Software\Duduziv' /f >/dev/null 2>&1
fi
# One client stays connected throughout: an X server that resets itself whenever its last
# client goes refuses the programs that connect meanwhile.
xdotool sleep 100000 &
x_holder=$!
stop() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
  fi
}
trap 'stop; kill "$x_holder"; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
give_up() {
  echo "FAIL: $*; the program said:" >&2
  cat "$scratch/program.log" >&2
  exit 1
}
