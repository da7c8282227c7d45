#!/usr/bin/env bash
# ./run on a fresh copy of the sources (no build folder), as a new user starts it with a save:
# `./run FILE` or `./run --windows FILE` configures the preset (for windows, cross-building
# libjpeg by itself, once), builds the window program and duduziv-cli beside it (no test or
# benchmark), without -Werror, and starts the window
# with the save loaded. For windows also: with DUDUZIV_BUILD_LIBJPEG off, the configure step
# stops with the command to run.
# Usage: fresh_run_test.sh SOURCE_DIR linux|windows
src=$1 platform=$2
source "$(dirname "$0")/packaging_lib.sh"
make_sample

# A copy of the sources as a clone has them.
fresh_copy() {
  mkdir -p "$1"
  tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
}
copy=$scratch/duduziv
fresh_copy "$copy"
# Everything of the run in the test's own folder, Wine's prefix and its home too.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
mkdir -p "$HOME"
unset WINEPREFIX
# An X display of its own, so that the minutes of building hold no other test's display.
source "$src/scripts/xvfb.sh"
duduziv_start_xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
trap 'WINEPREFIX=$copy/build/windows/wineprefix wineserver -k </dev/null >/dev/null 2>&1 || true
  duduziv_stop_xvfb; rm -rf "$scratch"' EXIT
if [[ $platform == windows && -d $src/build/deps/src ]]; then
  # Debian's source package of libjpeg-turbo as the first build fetched it: spares the
  # download, not the build.
  mkdir -p "$copy/build/deps" && cp -a "$src/build/deps/src" "$copy/build/deps/"
fi

cp "$sample" "$scratch/save.ess"
if [[ $platform == windows ]]; then
  option=(--windows) program=Duduziv.exe argument='Z:\'"${scratch:1}"
  argument=${argument//\//\\}\\save.ess
else
  option=() program=build/linux/app/duduziv argument=$scratch/save.ess
fi
watch_reads "$scratch/save.ess"
started_with_save() { runs_with_argument "$program" "$argument"; }
# The build comes first: minutes, not seconds, before the window shows.
# The save is named as a user names it, from the folder where it lies.
cd "$scratch"
window_wait=900 on_window=started_with_save shows_its_window "$copy/run" "${option[@]}" save.ess
cd /
reads_seen "the program that ./run ${option[*]} started"
log=$(cat "$scratch/window.log")

build=$copy/build/$platform
# What was built: the window program and duduziv-cli beside it, and no test or benchmark.
built=$(cd "$build" && find . \( -path ./CMakeFiles -o -path ./wineprefix -o -path '*/_CPack_Packages' \) -prune -o \
  -type f \( -name '*.exe' -o -perm -u+x \) -print | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
expected="app/duduziv app/duduziv-cli "
[[ $platform == windows ]] && expected="app/Duduziv.exe app/duduziv-cli.exe "
[[ $built == "$expected" ]] || fail "./run ${option[*]} built $built, not only $expected"
if grep -q -- -Werror "$build/compile_commands.json"; then
  fail "a user's build treats warnings as errors"
fi

if [[ $platform == windows ]]; then
  [[ -f $copy/build/deps/windows/lib/libjpeg.a ]] || fail "the configure step built no libjpeg for Windows"
  [[ $log == *"No libjpeg for Windows yet: running"* ]] || fail "./run --windows did not say it builds libjpeg"
  # Once: configuring again finds it.
  again=$(cd "$copy" && cmake --preset windows 2>&1) || fail "configuring again failed: $again"
  [[ $again != *"No libjpeg for Windows yet"* ]] || fail "configuring again builds libjpeg again"
  # Without the automatic build the configure step names the command.
  fresh_copy "$scratch/bare"
  if out=$(cd "$scratch/bare" && cmake --preset windows -DDUDUZIV_BUILD_LIBJPEG=OFF 2>&1); then
    fail "without libjpeg and its automatic build the configure step passed"
  fi
  [[ $out == *"scripts/build-libjpeg-windows.sh"* ]] || fail "the configure step does not name the command: $out"
fi
finish
