#!/usr/bin/env bash
# Runs a window test on an X display of its own: a fresh Xvfb for this run alone, gone when
# the test ends, so that no other program's windows share it (two programs' windows on one
# display take the focus from each other). Without Xvfb the test runs on the display it was
# given. Usage: own-display.sh COMMAND [ARGUMENTS...]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/xvfb.sh"
if command -v Xvfb >/dev/null 2>&1; then
  duduziv_start_xvfb >/dev/null || true
fi
"$@"
status=$?
duduziv_stop_xvfb
exit $status
