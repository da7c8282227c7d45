#!/usr/bin/env bash
# Makes the locale ru_RU.UTF-8 in the folder given (for LOCPATH), from the system's locale
# sources (Debian's locales package), unless it is there already.
# Usage: make_locale.sh FOLDER
set -euo pipefail
folder=$1
[[ -f $folder/ru_RU.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES ]] && exit 0
mkdir -p "$folder"
# localedef reports warnings of the locale's sources with status 1, and a failure with more.
status=0
localedef --no-archive -i ru_RU -f UTF-8 "$folder/ru_RU.UTF-8" || status=$?
((status <= 1)) && [[ -f $folder/ru_RU.UTF-8/LC_CTYPE ]] || {
  echo "make_locale.sh: localedef could not make ru_RU.UTF-8 in $folder ($status)" >&2
  exit 1
}
