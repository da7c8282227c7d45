#!/usr/bin/env bash
# cmake --install --strip into a DESTDIR under a prefix of its own: the tree is the one a
# desktop expects, its entry and metainfo validate, the programs are stripped and run from
# there, and the running window is the one the entry names (its X11 class, its Wayland app
# id).
# Usage: install_test.sh BUILD_DIR
build_dir=$1
source "$(dirname "$0")/packaging_lib.sh"
make_sample

prefix=/opt/duduziv-elsewhere
root=$scratch/root
install_into "$build_dir" "$root" "$prefix" --strip
installed=$root$prefix
# What the install put there, as its manifest lists it.
tree_of "$installed" | sed "s|^|$installed/|" >"$scratch/install_manifest.txt"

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
entry=$installed/share/applications/$id.desktop
grep -qx "Exec=duduziv %f" "$entry" || fail "the entry's Exec"
# One main category, so that menus show the entry once.
main_categories=$(sed -n 's/^Categories=//p' "$entry" | tr ';' '\n' |
  grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
((main_categories == 1)) || fail "the entry has $main_categories main categories: $(grep ^Categories= "$entry")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$installed/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches no $id.desktop"
# The entry opens the type that the MIME package defines and the metainfo names.
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$installed/share/mime/packages/$id.xml")
grep -qx "MimeType=$mime_type;" "$installed/share/applications/$id.desktop" ||
  fail "the entry does not open the MIME package's type \"$mime_type\""
grep -q "<mediatype>$mime_type</mediatype>" "$installed/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name the type \"$mime_type\""
# Each picture that the metainfo shows is one in the tree (the saves window's made by
# scripts/saves-window-picture.sh), and it shows the saves window.
images=$(sed -n 's|.*<image>.*/screenshots/\(.*\)</image>.*|\1|p' "$installed/share/metainfo/$id.metainfo.xml")
grep -qx saves-window.png <<<"$images" || fail "the metainfo shows no picture of the saves window"
for image in $images; do
  [[ -f $(dirname "$0")/../../packaging/screenshots/$image ]] || fail "no screenshots/$image in the tree"
done
version=$("$installed/bin/duduziv-cli" --version)
grep -q "<release version=\"${version#duduziv-cli }\"" "$installed/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not the program's version ($version)"
for page in man1/duduziv man1/duduziv-cli ru/man1/duduziv ru/man1/duduziv-cli; do
  grep -qF "\"Duduziv ${version#duduziv-cli }\"" <<<"$(zcat "$installed/share/man/$page.1.gz")" ||
    fail "the manual page $page.1 does not carry the version ${version#duduziv-cli }"
  # man reads them without a warning, in a Russian locale too.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed/share/man/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns of $page.1: $warnings"
done

# Nothing of the build folder or the prefix is baked into the programs: no run path, and the
# pictures and texts are inside them. --strip left no symbols or debugging information.
for program in duduziv duduziv-cli; do
  sections=$(unstripped_sections "$installed/bin/$program")
  [[ -z $sections ]] || fail "the installed $program is not stripped: $sections"
  if grep -qE 'RUNPATH|RPATH' <<<"$(readelf -d "$installed/bin/$program")"; then
    fail "$program carries a run path: $(readelf -d "$installed/bin/$program" | grep PATH)"
  fi
done
cp "$sample" "$scratch/save.ess"
out=$("$installed/bin/duduziv-cli" show "$scratch/save.ess" 2>&1) || fail "installed duduziv-cli show: $out"
[[ $out == *'"Kendo", 5 bytes'* ]] || fail "installed duduziv-cli shows: $out"

# A taskbar groups the running window with its launcher by the window's WM_CLASS: the entry's
# StartupWMClass must be its class (or its instance) name.
wm_class_of_entry=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wm_class_of_entry ]] || fail "the entry has no StartupWMClass"
matches_entry() {
  local wm_class
  wm_class=$(xprop -id "$1" WM_CLASS)
  echo "the running window's $wm_class; the entry's StartupWMClass=$wm_class_of_entry"
  [[ $wm_class == *" = \"$wm_class_of_entry\", "* || $wm_class == *", \"$wm_class_of_entry\"" ]] ||
    fail "the running window's $wm_class does not match StartupWMClass=$wm_class_of_entry"
}
QT_QPA_PLATFORM=xcb on_window=matches_entry shows_its_window "$installed/bin/duduziv" "$scratch/save.ess"

# A launcher's menu offers the saves window: the entry's desktop action, whose command opens
# that window (found by its caption) in place of the main one.
grep -qx "Actions=saves;" "$entry" || fail "the entry names no action saves: $(grep ^Actions= "$entry")"
action=$(sed -n '/^\[Desktop Action saves\]$/,/^\[/p' "$entry")
grep -qx "Name\[ru\]=Все сохранения" <<<"$action" || fail "the action's Russian name: $action"
action_exec=$(sed -n 's/^Exec=//p' <<<"$action")
[[ $action_exec == "duduziv --saves" ]] || fail "the action's Exec is $action_exec"
mkdir "$scratch/Saves"
cp "$sample" "$scratch/Saves/save.ess"
# shellcheck disable=SC2086
HOME=$scratch QT_QPA_PLATFORM=xcb main_caption="Duduziv — все сохранения" \
  shows_its_window "$installed/bin/"$action_exec "$scratch/Saves"

# On Wayland the window's app id is what the desktop matches to its entry: the entry's name,
# as the program gives it (its desktop file name). Seen in the protocol that the window
# speaks to a headless weston of the test's own.
if command -v weston >/dev/null; then
  runtime=$scratch/runtime
  mkdir -m 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-duduziv \
    --no-config --idle-time=0 --log="$scratch/weston.log" </dev/null >/dev/null 2>&1 &
  weston=$!
  for _ in $(seq 200); do
    [[ -S $runtime/wayland-duduziv ]] && break
    sleep 0.1
  done
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-duduziv QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$installed/bin/duduziv" </dev/null >"$scratch/wayland.log" 2>&1 &
  program=$!
  for _ in $(seq 200); do
    grep -q 'set_app_id(' "$scratch/wayland.log" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill "$program" "$weston" 2>/dev/null || true
  wait "$program" "$weston" 2>/dev/null || true
  app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$scratch/wayland.log" | head -n1)
  [[ $app_id == "$id" ]] || fail "the window's Wayland app id is \"$app_id\", not the entry's $id"
  echo "the window's Wayland app id: $app_id"
else
  echo "no weston: the Wayland app id was not checked"
fi
# The guide's way back, its own lines run on this install: afterwards nothing of the program
# is left, the two databases (built first, as after an install by hand) no longer name it,
# and no folder that the install made is left empty. The manifest is this install's list
# (the build folder's own is written by whichever test installed last).
update-mime-database "$installed/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
update-desktop-database "$installed/share/applications" >/dev/null 2>&1 ||
  fail "update-desktop-database failed"
grep -rqs duduziv "$installed/share/applications/mimeinfo.cache" ||
  fail "the desktop database does not name the entry after the install"
manifest=$scratch/install_manifest.txt
guide=$(dirname "$0")/../../docs/guide.en.md
# The first code block after the paragraph that tells it.
way_back=$(awk '/The way back from an install by hand/ {on = 1} on && /^```/ {if (inside) exit; inside = 1; next}
  inside {print}' "$guide" | sed "s|build/linux-release/install_manifest.txt|$manifest|g; s|~/.local|$installed|g")
[[ $way_back == *xargs*rm*update-mime-database*update-desktop-database*rmdir* ]] ||
  fail "the guide's way back was not found: $way_back"
bash -euo pipefail -c "$way_back" >"$scratch/way_back.log" 2>&1 ||
  fail "the guide's way back failed: $(cat "$scratch/way_back.log")"
left=$(cd "$installed" && find . -path '*duduziv*' | head -n 5)
[[ -z $left ]] || fail "the way back left files of the program: $left"
grep -rqs -e duduziv -e kelvaran "$installed/share/mime/" "$installed/share/applications/" &&
  fail "a database still names the program: $(grep -rls -e duduziv -e kelvaran "$installed/share")"
# (The MIME database's own media-type folders, which update-mime-database makes and empties,
# are the database's, not the install's.)
empty=$(find "$root" -mindepth 1 -type d -empty -not -path "$installed/share/mime/*" 2>/dev/null |
  head -n 5)
[[ -z $empty ]] || fail "the way back left empty folders: $empty"
finish
