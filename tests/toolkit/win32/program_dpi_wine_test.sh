#!/usr/bin/env bash
# Duduziv.exe at 144 and 192 pixels per inch under Wine: the program test's case of the main
# window at the screen's resolution, run in a 32-bit Wine prefix of this test's own (made
# here, gone when the test ends) with LogPixels set for each resolution, on an X screen of its
# own wide enough for the main window at twice its size.
# Usage: program_dpi_wine_test.sh PROGRAM_TEST_EXE SCRATCH_FOLDER
set -euo pipefail
program_test=$1 scratch=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$root/scripts/xvfb.sh"
source "$root/scripts/wine.sh"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "no Xvfb: the test needs an X screen of its own"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch"
export WINEPREFIX=$scratch/prefix WINEARCH=win32
cleanup() {
  duduziv_stop_wineserver
  duduziv_stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
DUDUZIV_XVFB_SCREEN=2560x1600x24 duduziv_start_xvfb >/dev/null
duduziv_wine_prefix
duduziv_start_wineserver

status=0
for dpi in 144 192; do
  # Where Wine reads the screen's resolution from; each program started after takes it.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1
  echo "==> $dpi pixels per inch"
  DUDUZIV_TEST_DPI=$dpi wine "$program_test" \
    --gtest_filter='ProgramTest.TheMainWindowIsItsLayoutAtTheScreensResolution*' </dev/null ||
    status=1
done
exit $status
