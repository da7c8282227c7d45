#!/usr/bin/env bash
# The installed MIME package, built with update-mime-database inside the DESTDIR, types a real
# save as the saved game by its header under any name, and leaves the game's plugins and
# masters, which begin with "TES3" too, and a text file what they are. gio reads only the
# test's own trees: the install's and a base one of shared-mime-info's types, never the
# machine's /usr/share or the user's home.
# With --real-saves, the real saves of SAMPLES_DIR (skipped where they are not); else a save
# the test makes itself.
# Usage: mime_test.sh BUILD_DIR SAMPLES_DIR [--real-saves]
build_dir=$1 samples_dir=$2 real_saves=${3:-}
source "$(dirname "$0")/packaging_lib.sh"
if [[ $real_saves == --real-saves ]]; then need_real_saves; fi
make_sample

root=$scratch/root
install_into "$build_dir" "$root" /usr
share=$root/usr/share
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
# The base types (text/plain, application/octet-stream) from shared-mime-info's own package.
base=$scratch/base
mkdir -p "$base/mime/packages" "$scratch/home"
cp /usr/share/mime/packages/freedesktop.org.xml "$base/mime/packages/"
update-mime-database "$base/mime" >/dev/null 2>&1 || fail "update-mime-database of the base failed"

# The type a desktop's file manager gives the file $1, with or without the install's data.
type_of() {
  local dirs=$share:$base
  [[ ${2:-} == without ]] && dirs=$base
  XDG_DATA_HOME=$scratch/home XDG_DATA_DIRS=$dirs XDG_CONFIG_HOME=$scratch/home \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

# A copy of the save $1 named $2 whose 4 bytes at offset $3 are the hex $4.
patched_copy() {
  cp "$1" "$scratch/files/$2"
  printf "$(sed 's/\(..\)/\\x\1/g' <<<"$4")" | dd of="$scratch/files/$2" bs=1 seek="$3" conv=notrunc status=none
}

save_type=application/x-kelvaran-save
mkdir "$scratch/files"
# The save, or every real save, under its own name, in capitals, without an extension and
# under another.
saves=("$sample")
[[ $real_saves == --real-saves ]] && saves=("$samples_dir"/*.ess)
for real in "${saves[@]}"; do
  base_name=$(basename "$real" .ess)
  for name in "$base_name.ess" "${base_name^^}.ESS" "$base_name" "$base_name.dat"; do
    cp "$real" "$scratch/files/$name"
    got=$(type_of "$scratch/files/$name")
    [[ $got == "$save_type" ]] || fail "$name: $got"
  done
done
# The package is what tells: without it the same file is unknown data.
got=$(type_of "$scratch/files/Kendo0000" without)
[[ $got == application/octet-stream ]] || fail "without the package, Kendo0000 is $got"

# Files of the game that are no saves: "TES3" first, but another file type in the header
# (a plugin 0, a master 1), or no header record where a save has it. Only the glob makes a
# *.ess a save.
patched_copy "$sample" plugin 28 00000000
patched_copy "$sample" master 28 01000000
patched_copy "$sample" Kelvaran.esm 28 01000000
patched_copy "$sample" no_header 16 58585858
for name in plugin master Kelvaran.esm no_header; do
  got=$(type_of "$scratch/files/$name")
  [[ $got == application/octet-stream ]] || fail "the game's file $name is $got"
done
cp "$scratch/files/plugin" "$scratch/files/plugin.ess"
got=$(type_of "$scratch/files/plugin.ess")
[[ $got == "$save_type" ]] || fail "plugin.ess (by its name) is $got"
printf 'TES 3 is not a save\n' >"$scratch/files/notes"
got=$(type_of "$scratch/files/notes")
[[ $got == text/plain ]] || fail "a text file is $got"

grep -q 'Сохранённая игра Kelvaran' "$share/mime/application/x-kelvaran-save.xml" ||
  fail "the built database has no Russian comment for the type"
finish
