#!/usr/bin/env bash
# The Windows zip that `cmake --build BUILD --target package` made, unzipped into a fresh
# folder: the two programs, stripped, and their texts for Notepad, the guide in Windows' words;
# from there, under Wine, duduziv-cli.exe shows a real save's name and Duduziv.exe shows its
# window.
# Usage: zip_test.sh ZIP (WINEPREFIX set)
zip=$1
source "$(dirname "$0")/packaging_lib.sh"
make_sample
[[ -f $zip ]] || { echo "no package $zip" >&2; exit 1; }

folder=$(basename "$zip" .zip)
expected=$(printf "$folder/%s\n" Duduziv.exe Guide.txt LICENSE.txt NOTICES.txt duduziv-cli.exe)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
[[ $listed == "$expected" ]] || fail "the zip holds:"$'\n'"$listed"$'\n'"not:"$'\n'"$expected"

unzip -q "$zip" -d "$scratch/unzipped"
here=$scratch/unzipped/$folder
check_windows_folder "$here"

cp "$sample" "$scratch/save.ess"
out=$(cd "$here" && wine ./duduziv-cli.exe show "Z:${scratch//\//\\}\\save.ess" </dev/null 2>&1 | tr -d '\r') ||
  fail "duduziv-cli.exe show: $out"
[[ $out == *'"Kendo", 5 bytes'* ]] || fail "the unzipped duduziv-cli.exe shows: $out"
(cd "$here" && shows_its_window wine ./Duduziv.exe)
finish
