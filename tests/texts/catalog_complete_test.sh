#!/usr/bin/env bash
# Fails when a message of the program's sources has no Russian translation in texts/ru.po
# (or only a fuzzy one), or when ru.po holds a message the sources no longer have; says which
# and how to mend it.
# Usage: catalog_complete_test.sh SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source_dir=$1 scratch=$2
pot=$scratch/duduziv.pot

"$source_dir/scripts/update-po.sh" --pot-only "$pot" || { echo "xgettext failed" >&2; exit 1; }
status=0
if ! msgcmp "$source_dir/texts/ru.po" "$pot" 2>"$scratch/missing.txt"; then
  echo "Messages of the sources without a Russian translation in texts/ru.po:" >&2
  cat "$scratch/missing.txt" >&2
  status=1
fi
if ! msgcmp --use-untranslated "$pot" "$source_dir/texts/ru.po" 2>"$scratch/stale.txt"; then
  echo "Messages of texts/ru.po that the sources no longer have:" >&2
  cat "$scratch/stale.txt" >&2
  status=1
fi
if ((status)); then
  echo "Run scripts/update-po.sh, then give each new message its msgstr in texts/ru.po." >&2
  exit 1
fi
echo "texts/ru.po: $(msgfmt --statistics --output-file=/dev/null "$source_dir/texts/ru.po" 2>&1)"
