#!/usr/bin/env bash
# The Windows installer that `cmake --build BUILD --target package` made, run silently (/S)
# under Wine in a fresh prefix of the test's own, once for all users and once for one user
# (/CurrentUser): the files, the Start-menu link, the entry in the installed programs and the
# "Open with" entry for .ess files are there, the game's own association is left alone, the
# registered command line opens a save in Duduziv.exe, duduziv-cli.exe runs from the
# registered folder; the quiet uninstall string then leaves nothing behind.
# Usage: installer_test.sh SETUP_EXE VERSION
setup=$(realpath "$1") version=$2
source "$(dirname "$0")/packaging_lib.sh"
make_sample
[[ -f $setup ]] || { echo "no installer $setup" >&2; exit 1; }

# Everything of Wine in the test's own folder: the prefix, the home that its user folders
# link to, and no menu entries or file types written for the machine's desktop.
export WINEPREFIX=$scratch/prefix HOME=$scratch/home WINEDEBUG=-all
export XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
mkdir -p "$HOME"

# Runs a Windows program quietly; its output (CR removed) on standard output, whatever its
# exit status (the checks look at what it printed).
win() { wine "$@" </dev/null 2>"$scratch/wine.err" | tr -d '\r' || true; }
# The 32-bit program's view of the key $1: its HKLM\Software is not the 64-bit one.
view() { [[ $1 == HKLM\\Software\\Microsoft\\* ]] && echo /reg:32 || true; }
# The value $2 of the key $1 as reg query prints it ("" for the default), or nothing.
reg_value() {
  local flag=(/v "$2")
  [[ -z $2 ]] && flag=(/ve)
  win reg query "$1" "${flag[@]}" $(view "$1") |
    sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *\(.*\)$/\1/p; s/^ *[^ ].*  *REG_[A-Z_]*$//p'
}
reg_has_key() { wine reg query "$1" $(view "$1") </dev/null >/dev/null 2>&1; }
# The prefix's files, less the folders where Windows and its programs keep temporary files.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . \( -type f -o -type l \) ! -path './windows/temp/*' \
    ! -path './users/*/AppData/Local/Temp/*' ! -path './users/*/Temp/*') | LC_ALL=C sort
}
unix_path() { realpath -m "$(winepath -u "$1" 2>/dev/null)"; }

# Made as ./test makes the project's prefix.
source "$(dirname "$0")/../../scripts/wine.sh"
duduziv_wine_prefix >"$scratch/wineboot.log" 2>&1 || fail "making the prefix: $(cat "$scratch/wineboot.log")"
# The game's association of its saves, there before Duduziv; it must stay the type's default.
type_key='HKLM\Software\Classes\.ess'
win reg add "$type_key" /ve /d Kelvaran.SaveGame /f >/dev/null
association_before=$(win reg query "$type_key" /s)
setup_path="Z:${setup//\//\\}"
cp "$sample" "$scratch/save.ess"
save_path="Z:${scratch//\//\\}\\save.ess"

# mode | options of the installer | registry root of its keys | folder of the programs
for row in "all users|/S|HKLM|Program Files" "one user|/S /CurrentUser|HKCU|AppData/Local/Programs"; do
  IFS='|' read -r mode options root folder <<<"$row"
  echo "--- installed for $mode ($options)"
  files_before=$(prefix_files)
  # shellcheck disable=SC2086
  wine "$setup_path" $options </dev/null >"$scratch/setup.log" 2>&1 ||
    fail "$mode: the installer failed: $(cat "$scratch/setup.log")"

  key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Duduziv"
  reg_has_key "$key" || { fail "$mode: no entry $key in the installed programs"; continue; }
  dir=$(reg_value "$key" InstallLocation)
  here=$(unix_path "$dir")
  [[ $here == "$WINEPREFIX/drive_c/"*"$folder"*/Duduziv && -d $here ]] ||
    fail "$mode: installed into $dir ($here), not under $folder"
  listed=$(cd "$here" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [[ $listed == "Duduziv.exe Guide.txt LICENSE.txt NOTICES.txt Uninstall.exe duduziv-cli.exe " ]] ||
    fail "$mode: the folder holds $listed"
  check_windows_folder "$here"

  for entry in "DisplayName|Duduziv" "DisplayVersion|$version" "DisplayIcon|$dir\\Duduziv.exe,0"; do
    name=${entry%%|*} expected=${entry#*|}
    got=$(reg_value "$key" "$name")
    [[ $got == "$expected" ]] || fail "$mode: $name is \"$got\", not \"$expected\""
  done
  uninstaller="\"$dir\\Uninstall.exe\""
  got=$(reg_value "$key" UninstallString)
  [[ $got == "$uninstaller"* ]] || fail "$mode: UninstallString is $got"
  got=$(reg_value "$key" QuietUninstallString)
  [[ $got == "$uninstaller"*" /S" ]] || fail "$mode: QuietUninstallString is $got"
  # The publisher is Cyrillic, which reg query prints in the console's code page: read the
  # exported key (UTF-16) instead.
  win reg export "$key" "Z:${scratch//\//\\}\\uninstall.reg" $(view "$key") /y >/dev/null
  grep -qF '"Publisher"="Команда Duduziv"' <<<"$(iconv -f UTF-16 -t UTF-8 "$scratch/uninstall.reg")" ||
    fail "$mode: the publisher is not Команда Duduziv: $(iconv -f UTF-16 -t UTF-8 "$scratch/uninstall.reg")"

  if [[ $root == HKLM ]]; then
    menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  else
    menu=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs 2>/dev/null | head -n1)
  fi
  link=$menu/Duduziv.lnk saves_link="$menu/Duduziv — все сохранения.lnk"
  [[ -f $link ]] || fail "$mode: no Start-menu link at $link"
  grep -qF "$dir\\Duduziv.exe" <<<"$(strings -a "$link" 2>/dev/null)" ||
    fail "$mode: the Start-menu link does not lead to $dir\\Duduziv.exe"
  # The second link opens the saves window: the same program, with --saves (its arguments
  # are stored in UTF-16).
  [[ -f $saves_link ]] || fail "$mode: no Start-menu link at $saves_link: $(ls "$menu")"
  grep -qF "$dir\\Duduziv.exe" <<<"$(strings -a "$saves_link" 2>/dev/null)" ||
    fail "$mode: the saves link does not lead to $dir\\Duduziv.exe"
  grep -qx -- "--saves" <<<"$(strings -a -el "$saves_link" 2>/dev/null)" ||
    fail "$mode: the saves link does not pass --saves: $(strings -a -el "$saves_link")"

  # "Open with": Duduziv as a program that opens .ess files, and in the type's own lists, in
  # the classes of the install's root (Wine's HKCR shows only those of HKLM). The type's
  # default is still the game's: none is set beside it, which would win over it.
  classes="$root\\Software\\Classes"
  command=$(reg_value "$classes\\Applications\\Duduziv.exe\\shell\\open\\command" "")
  [[ $command == "\"$dir\\Duduziv.exe\" \"%1\"" ]] || fail "$mode: the registered command is $command"
  [[ $(win reg query "$classes\\Applications\\Duduziv.exe\\SupportedTypes" /v .ess) == *".ess"* ]] ||
    fail "$mode: Duduziv.exe does not list .ess among its types"
  reg_has_key "$classes\\.ess\\OpenWithList\\Duduziv.exe" || fail "$mode: .ess has no OpenWithList entry"
  [[ $(win reg query "$classes\\.ess\\OpenWithProgids" /v Duduziv.ess) == *Duduziv.ess* ]] ||
    fail "$mode: .ess has no OpenWithProgids entry"
  [[ $(reg_value "$classes\\Duduziv.ess\\shell\\open\\command" "") == "$command" ]] ||
    fail "$mode: the type entry Duduziv.ess opens with another command"
  [[ $(reg_value 'HKLM\Software\Classes\.ess' "") == Kelvaran.SaveGame ]] ||
    fail "$mode: the type's default is now $(reg_value 'HKLM\Software\Classes\.ess' "")"
  if [[ $root == HKCU ]]; then
    default=$(reg_value 'HKCU\Software\Classes\.ess' "")
    [[ -z $default || $default == "(value not set)" ]] || fail "$mode: .ess has the default $default for this user"
  fi

  # What Explorer's "Open with" runs: the registered command with the save for %1. The
  # program started with the save as its argument, and read it.
  if [[ $command =~ ^\"([^\"]+)\"\ \"%1\"$ ]]; then
    program=${BASH_REMATCH[1]}
    watch_reads "$scratch/save.ess"
    started_with_save() { runs_with_argument "$program" "$save_path"; }
    on_window=started_with_save shows_its_window wine "$program" "$save_path"
    reads_seen "$mode: Duduziv.exe"
  else
    fail "$mode: the registered command is not \"PROGRAM\" \"%1\": $command"
  fi
  out=$(win "$dir\\duduziv-cli.exe" show "$save_path")
  [[ $out == *'"Kendo", 5 bytes'* ]] || fail "$mode: the installed duduziv-cli.exe shows: $out"

  # The quiet uninstall string, as the list of installed programs runs it.
  quiet=$(reg_value "$key" QuietUninstallString)
  if [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
    # shellcheck disable=SC2086
    wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} </dev/null >"$scratch/uninstall.log" 2>&1 ||
      fail "$mode: the uninstaller failed: $(cat "$scratch/uninstall.log")"
  fi
  # The uninstaller goes on in a copy of itself; the server ends (and saves the registry)
  # when it is done.
  wineserver -w
  [[ ! -e $here ]] || fail "$mode: $here is still there: $(ls -A "$here")"
  [[ ! -e $link ]] || fail "$mode: the Start-menu link is still there"
  [[ ! -e $saves_link ]] || fail "$mode: the saves link is still there"
  diff <(printf '%s\n' "$files_before") <(prefix_files) >"$scratch/files.diff" ||
    fail "$mode: files differ after the uninstall (< before, > after): $(cat "$scratch/files.diff")"
  if grep -ail duduziv "$WINEPREFIX"/*.reg >"$scratch/found"; then
    fail "$mode: the registry still names Duduziv: $(grep -aih -B2 duduziv "$WINEPREFIX"/*.reg | head -n 20)"
  fi
  [[ $(win reg query "$type_key" /s) == "$association_before" ]] ||
    fail "$mode: the game's association changed: $(win reg query "$type_key" /s)"
  reg_has_key 'HKCU\Software\Classes\.ess' && fail "$mode: HKCU\Software\Classes\.ess is left"
done
finish
