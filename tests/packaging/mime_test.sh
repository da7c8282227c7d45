#!/usr/bin/env bash
# The installed MIME package, built with update-mime-database inside the DESTDIR, makes a real
# save the saved game's type by its "TES3" tag under any name, and a text file stays text.
# Usage: mime_test.sh BUILD_DIR SAMPLES_DIR
build_dir=$1 samples_dir=$2
source "$(dirname "$0")/packaging_lib.sh"
need_sample

root=$scratch/root
install_into "$build_dir" "$root" /usr
share=$root/usr/share
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
mkdir -p "$scratch/home"

# The type a desktop's file manager gives the file $1, with or without the install's data.
type_of() {
  local dirs=$share:/usr/share
  [[ ${2:-} == without ]] && dirs=/usr/share
  XDG_DATA_HOME=$scratch/home XDG_DATA_DIRS=$dirs gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}

mkdir "$scratch/files"
for name in Kendo0000.ess KENDO0000.ESS Kendo0000 save.dat; do
  cp "$sample" "$scratch/files/$name"
  got=$(type_of "$scratch/files/$name")
  [[ $got == application/x-kelvaran-save ]] || fail "$name: $got"
done
# The package is what tells: without it the same file is unknown data.
got=$(type_of "$scratch/files/Kendo0000" without)
[[ $got == application/octet-stream ]] || fail "without the package, Kendo0000 is $got"
printf 'TES 3 is not a save\n' >"$scratch/files/notes"
got=$(type_of "$scratch/files/notes")
[[ $got == text/plain ]] || fail "a text file is $got"

grep -q 'Сохранённая игра Kelvaran' "$share/mime/application/x-kelvaran-save.xml" ||
  fail "the built database has no Russian comment for the type"
finish
