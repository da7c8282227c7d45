#!/usr/bin/env bash
# cmake --install into a DESTDIR under a prefix of its own: the tree is the one a desktop
# expects, its entry and metainfo validate, and the installed programs run from there.
# Usage: install_test.sh BUILD_DIR SAMPLES_DIR
build_dir=$1 samples_dir=$2
source "$(dirname "$0")/packaging_lib.sh"
need_sample

prefix=/opt/duduziv-elsewhere
root=$scratch/root
install_into "$build_dir" "$root" "$prefix"
installed=$root$prefix

if ! diff -u <(expected_tree) <(tree_of "$installed") >"$scratch/tree.diff"; then
  fail "the installed tree differs from the expected one (- expected, + installed):"
  cat "$scratch/tree.diff" >&2
fi

id=org.example.duduziv
if ! out=$(desktop-file-validate "$installed/share/applications/$id.desktop" 2>&1) ||
  grep -qE 'error|warning' <<<"$out"; then
  fail "desktop-file-validate: $out"
fi
if ! out=$(appstreamcli validate --no-net "$installed/share/metainfo/$id.metainfo.xml" 2>&1); then
  fail "appstreamcli validate: $out"
fi
# What the entry and the metainfo promise is what is installed: the icon, the programs, the
# MIME type and the release's version.
grep -qx "Icon=$id" "$installed/share/applications/$id.desktop" || fail "the entry's icon is not $id"
grep -qx "Exec=duduziv %f" "$installed/share/applications/$id.desktop" || fail "the entry's Exec"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$installed/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches no $id.desktop"
# The entry opens the type that the MIME package defines and the metainfo names.
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$installed/share/mime/packages/$id.xml")
grep -qx "MimeType=$mime_type;" "$installed/share/applications/$id.desktop" ||
  fail "the entry does not open the MIME package's type \"$mime_type\""
grep -q "<mediatype>$mime_type</mediatype>" "$installed/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name the type \"$mime_type\""
version=$("$installed/bin/duduziv-cli" --version)
grep -q "<release version=\"${version#duduziv-cli }\"" "$installed/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not the program's version ($version)"
for page in duduziv duduziv-cli; do
  grep -qF "\"Duduziv ${version#duduziv-cli }\"" <<<"$(zcat "$installed/share/man/man1/$page.1.gz")" ||
    fail "the manual page $page.1 does not carry the version ${version#duduziv-cli }"
done

# Nothing of the build folder or the prefix is baked into the programs: no run path, and the
# pictures and texts are inside them.
for program in duduziv duduziv-cli; do
  if grep -qE 'RUNPATH|RPATH' <<<"$(readelf -d "$installed/bin/$program")"; then
    fail "$program carries a run path: $(readelf -d "$installed/bin/$program" | grep PATH)"
  fi
done
cp "$sample" "$scratch/save.ess"
out=$("$installed/bin/duduziv-cli" show "$scratch/save.ess" 2>&1) || fail "installed duduziv-cli show: $out"
[[ $out == *'"Kendo", 5 bytes'* ]] || fail "installed duduziv-cli shows: $out"
finish
