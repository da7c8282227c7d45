#!/usr/bin/env bash
# Makes packaging/screenshots/saves-window.png, the README's and the metainfo's picture of the
# saves window, from the running program: saves it makes itself (tests/support/make_save.sh)
# of made-up characters in made-up places, with made-up landscapes as their pictures
# (scripts/scene_pictures.py) and fixed dates, in a folder of its own, shown on an Xvfb and
# grabbed.
# Usage: scripts/saves-window-picture.sh [BUILD_DIR]   (default build/linux, built if need be)
set -euo pipefail
# Without a display, the script runs again on an Xvfb of its own.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/linux}
out=$root/packaging/screenshots/saves-window.png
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
# Each save: its file, its own name, the character (Windows-1251 bytes), the place, the days
# passed, the picture's scene and the file's time. Marina has two saves.
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1251; }
saves_made=(
  "Marina0001|Marina 2|Marina|Velmire|104|dusk|2026-12-20 21:40"
  "Marina0000|Marina|Marina|Velmire|103|forest|2026-12-19 20:15"
  "save010000|save01|Dain|Orrinby|12|peaks|2026-12-18 19:05"
  "quiksave|Quicksave|$(cp1251 Ярослава)|$(cp1251 'Устье Серой реки')|58|coast|2026-12-15 23:12"
  "save020000|save02|Olga|Sarne|1|forest|2026-12-11 17:30"
)
for made in "${saves_made[@]}"; do
  IFS='|' read -r file save_name name place days scene stamp <<<"$made"
  python3 "$root/scripts/scene_pictures.py" "$scene" "$scratch/picture"
  "$root/tests/support/make_save.sh" --place "$place" --days "$days" --picture "$scratch/picture" \
    --save-name "$save_name" "$saves/$file.ess" "$name"
  touch -d "$stamp" "$saves/$file.ess"
done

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
