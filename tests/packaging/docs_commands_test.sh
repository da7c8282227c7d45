#!/usr/bin/env bash
# Every command that a document shows in a ```sh block runs as shown and succeeds: each
# document's blocks in order, in a home of their own whose Wine prefix holds a saves folder
# of made saves (also reached as ~/Kelvaran/Saves), with duduziv-cli on the PATH and its
# questions answered "y" on a terminal. A command renamed, an option dropped or a step that
# no longer follows from the one before fails here.
# Usage: docs_commands_test.sh DUDUZIV_CLI DOCUMENT...
cli=$1
source "$(dirname "$0")/packaging_lib.sh"
make_save=$(dirname "$0")/../support/make_save.sh

mkdir "$scratch/bin"
ln -s "$(realpath "$cli")" "$scratch/bin/duduziv-cli"

for document in "${@:2}"; do
  name=$(basename "$document" .md)
  home=$scratch/$name
  saves=$home/.wine/drive_c/Games/Kelvaran/Saves
  mkdir -p "$saves"
  ln -s .wine/drive_c/Games/Kelvaran "$home/Kelvaran"
  for save in Kendo0000 Kendo0001 Kendo0002; do
    "$make_save" "$saves/$save.ess" Kendo
  done
  language=C.UTF-8
  [[ $name == *.ru ]] && language=ru_RU.UTF-8
  commands=$(awk '/^```sh$/ {inside = 1; next} /^```/ {inside = 0} inside' "$document")
  [[ -n $commands ]] || fail "$document shows no command in a sh block"
  (
    export HOME=$home PATH=$scratch/bin:$PATH SHELL=$(command -v bash)
    unset LANGUAGE LANG LC_MESSAGES WINEPREFIX
    cd "$saves"
    status=0
    while IFS= read -r command; do
      if [[ $command == "cd "* ]]; then
        eval "$command" || { echo "FAIL: $document: $command" >&2; status=1; }
        continue
      fi
      # On a terminal of its own, as a player types it; "y" answers a question.
      if ! out=$(printf 'y\n' | env LC_ALL="$language" script -qec "$command" /dev/null 2>&1); then
        echo "FAIL: $document: \"$command\" failed: $out" >&2
        status=1
      else
        echo "$document: $command: ok"
      fi
    done <<<"$commands"
    exit $status
  ) || failures=$((failures + 1))
done
finish
