#!/usr/bin/env bash
# The .deb that `cmake --build BUILD --target package` made: its control fields, its files, and
# its programs extracted with dpkg-deb -x, stripped: duduziv-cli shows a real save's name and
# duduziv shows its window on the X display.
# Usage: deb_test.sh DEB VERSION
deb=$1 version=$2
source "$(dirname "$0")/packaging_lib.sh"
make_sample
[[ -f $deb ]] || { echo "no package $deb" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == duduziv ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) == 'Команда Duduziv <duduziv@example.org>' ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Section) && -n $(field Description) ]] || fail "no Section or Description"
# dpkg-shlibdeps found what the programs link: the C library, Qt's widgets and libjpeg.
depends=$(field Depends)
for library in libc6 libqt6widgets6 libjpeg62-turbo libstdc++6; do
  [[ ",$depends," =~ [,\ ]"$library"\ \( ]] || fail "Depends lacks $library: $depends"
done

# What the programs load at run time, out of dpkg-shlibdeps' sight.
for package in fonts-wine qt6-translations-l10n qt6-wayland; do
  [[ ", $(field Recommends)," == *", $package,"* ]] || fail "Recommends lacks $package: $(field Recommends)"
done

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)
if ! diff -u <(expected_tree) <(printf '%s\n' "$listed") >"$scratch/tree.diff"; then
  fail "the package's files differ from the install's (- expected, + in the package):"
  cat "$scratch/tree.diff" >&2
fi
if [[ -n $(dpkg-deb -c "$deb" | awk '$2 != "root/root"') ]]; then
  fail "files not owned by root in the package"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in duduziv duduziv-cli; do
  sections=$(unstripped_sections "$root/usr/bin/$program")
  [[ -z $sections ]] || fail "the package's $program is not stripped: $sections"
done
cp "$sample" "$scratch/save.ess"
out=$("$root/usr/bin/duduziv-cli" show "$scratch/save.ess" 2>&1) || fail "duduziv-cli show: $out"
[[ $out == *'"Kendo", 5 bytes'* ]] || fail "the extracted duduziv-cli shows: $out"

QT_QPA_PLATFORM=xcb shows_its_window "$root/usr/bin/duduziv"
finish
