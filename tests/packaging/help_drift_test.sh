#!/usr/bin/env bash
# The manual pages that the build made (English and Russian) and the bash completion of
# duduziv-cli know every command and option that its --help shows: each page has an entry
# for each, the completion offers each command, and each command's options after it; and
# every option that the reference (docs/cli.*.md) names is one that --help shows. (That each
# command of --help has its section in the reference, and no other, the build itself checks
# while it makes the pages.)
# Usage: help_drift_test.sh DUDUZIV_CLI MAN_PAGE RUSSIAN_MAN_PAGE COMPLETION REFERENCE...
cli=$1 page=$2 russian_page=$3 completion=$4
references=("${@:5}")
source "$(dirname "$0")/packaging_lib.sh"

help=$("$cli" --help)
# The usage lines: "duduziv-cli COMMAND [OPTIONS] OPERANDS" or "duduziv-cli --OPTION | ...".
usage=$(grep -E '^(Usage:)? +duduziv-cli ' <<<"$help" | sed -E 's/^(Usage:)? +duduziv-cli //')
commands=$(awk '$1 !~ /^-/ {print $1}' <<<"$usage" | sort -u)
options=$(grep -oE -- '(^|[ [|])--[a-z-]*' <<<"$help" | sed -E 's/^[ [|]//' | sort -u)
[[ -n $commands && -n $options ]] || { echo "no commands or options read from: $help" >&2; exit 1; }

# The words of a page's tagged paragraphs' terms (.TP), its escapes, fonts and commas taken
# off: "-h, --help" is an entry for both.
for manual in "$page" "$russian_page"; do
  terms=$(awk 'tagged {print; tagged = 0} /^\.TP/ {tagged = 1}' "$manual" |
    sed -E 's/\\-/-/g; s/\\f[BIRP]//g; s/^\.[A-Z]+ +//; s/[",]//g; s/[][]//g' | tr ' ' '\n' |
    sort -u)
  for word in $commands $options; do
    grep -qxF -- "$word" <<<"$terms" || fail "the manual page $manual has no entry for $word"
  done
done

# An option that the reference names, in its text or its examples, is one that --help shows:
# an option renamed or dropped in the program leaves no stale word behind.
for reference in "${references[@]}"; do
  for option in $(grep -oE -- '(^|[ `(])--[a-z][a-z-]*' "$reference" | sed -E 's/^[ `(]//' | sort -u); do
    grep -qxF -- "$option" <<<"$options" || fail "$reference names $option, which --help does not show"
  done
done

# What the completion offers for the words typed so far ($@, the last one being completed).
# Its output is taken whole before it is searched: under pipefail a grep -q that stops reading
# at its match fails the pipe when the writer is still writing (SIGPIPE).
offered() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _duduziv_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" duduziv-cli "$@"
}
for command in $commands; do
  grep -qxF -- "$command" <<<"$(offered "")" || fail "the completion does not offer the command $command"
  for option in $(grep -E "^$command " <<<"$usage" | grep -oE -- '--[a-z-]+' || true); do
    grep -qxF -- "$option" <<<"$(offered "$command" "-")" ||
      fail "the completion does not offer $option after $command"
  done
done
for option in $(grep -E '^--' <<<"$usage" | grep -oE -- '--[a-z-]+'); do
  grep -qxF -- "$option" <<<"$(offered "-")" || fail "the completion does not offer $option first"
done
finish
