#!/usr/bin/env bash
# Gathers the program's messages from its sources into build/duduziv.pot and merges them into
# texts/ru.po: a new message comes in untranslated, for a translator (or you) to fill in;
# a message gone from the sources is kept at the end as obsolete. With --pot-only, it writes
# the template only (to the path given, as the completeness test does).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pot=$root/build/duduziv.pot
pot_only=0
if [[ ${1:-} == --pot-only ]]; then
  pot_only=1 pot=${2:?--pot-only needs a path for the template}
fi
mkdir -p "$(dirname "$pot")"

# The program's own sources (not the tests'); a message is a string marked by tr(), trn() or
# to_translate(), as texts/words.h describes.
cd "$root"
mapfile -t sources < <(find app forms texts actions savefile runtime toolkit \
  -name '*.cpp' -o -name '*.h' 2>/dev/null | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr:1 --keyword=trn:1,2 \
  --keyword=to_translate:1 --add-comments=Translators: --sort-output --no-wrap \
  --no-location --package-name=duduziv --msgid-bugs-address=duduziv@example.org \
  --output="$pot" "${sources[@]}"
((pot_only)) && exit 0

msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching texts/ru.po "$pot"
msgattrib --no-obsolete --no-wrap --output-file=texts/ru.po texts/ru.po
# The date of the template would change the catalog at every run.
sed -i '/^"POT-Creation-Date: /d' texts/ru.po
echo "texts/ru.po: $(msgfmt --statistics --output-file=/dev/null texts/ru.po 2>&1)"
