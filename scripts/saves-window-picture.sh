#!/usr/bin/env bash
# Makes packaging/screenshots/saves-window.png, the README's and the metainfo's picture of the
# saves window, from the running program: the real saves of ../shared/samples (two copies of
# Kendo's) with fixed dates, in a folder of its own, shown on an Xvfb and grabbed.
# Usage: scripts/saves-window-picture.sh [BUILD_DIR]   (default build/linux, built if need be)
set -euo pipefail
# Without a display, the script runs again on an Xvfb of its own.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/linux}
samples=${DUDUZIV_SAMPLES:-$root/../shared/samples}
out=$root/packaging/screenshots/saves-window.png
[[ -f $samples/Kendo0000.ess ]] || { echo "no real saves in $samples" >&2; exit 1; }
command -v xdotool >/dev/null && command -v xwd >/dev/null || { echo "xdotool and xwd are needed" >&2; exit 1; }
cmake --build "$build" --target duduziv >/dev/null

# A home of its own with a Wine prefix where the game keeps its saves: the window finds them
# by itself, as it does at a player's. Where a mount namespace can be had, the program sees
# that home as /home/player (the real /home stays as it is), so the picture shows a player's
# path rather than a temporary folder's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
home=$scratch/home/player
saves=$home/.wine/drive_c/Games/Kelvaran/Saves
mkdir -p "$saves"
stamp=("2026-12-20 21:40" "2026-12-18 19:05" "2026-12-15 23:12" "2026-12-11 17:30")
i=0
for save in Kendo0000 save010000 quiksave HartKack0000; do
  cp "$samples/$save.ess" "$saves/$save.ess"
  touch -d "${stamp[$i]}" "$saves/$save.ess"
  i=$((i + 1))
done
cp "$samples/Kendo0000.ess" "$saves/Kendo0001.ess"
touch -d "2026-12-19 20:15" "$saves/Kendo0001.ess"
chmod u+w "$saves"/*.ess

# The program, its home /home/player in a mount namespace of its own, else the scratch one.
start_program() {
  if unshare --map-root-user --mount true 2>/dev/null; then
    WINEPREFIX= QT_QPA_PLATFORM=xcb unshare --map-root-user --mount sh -c \
      'mount --bind "$1" /home && HOME=/home/player exec "$2" --saves' sh "$scratch/home" \
      "$build/app/duduziv" >/dev/null 2>&1 &
  else
    HOME=$home WINEPREFIX= QT_QPA_PLATFORM=xcb "$build/app/duduziv" --saves >/dev/null 2>&1 &
  fi
}
shoot() {
  start_program
  local pid=$! id="" tries
  for ((tries = 0; tries < 100; tries++)); do
    id=$(xdotool search --onlyvisible --name '^Duduziv — все сохранения$' 2>/dev/null | head -n1 || true)
    [[ -n $id ]] && break
    sleep 0.1
  done
  [[ -n $id ]] || { kill "$pid"; echo "the saves window did not come up" >&2; exit 1; }
  # The pointer off the window; the picture once it has settled.
  xdotool mousemove 0 0
  sleep 1
  xwd -silent -id "$id" >"$scratch/window.xwd"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
shoot
python3 "$root/scripts/xwd_to_png.py" "$scratch/window.xwd" "$out"
echo "wrote $out"
