#!/usr/bin/env bash
# The window and the command line leave every operation on a save to actions/: no file under
# forms/ or app/ calls one (the main window's own load and save, in forms/main.cpp, aside).
# Usage: faces_decide_nothing_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
operations='restore_backup|look_at|backup_is_save|rewrite_save|write_in_place|put_in_place'
operations+='|read_header_facts|read_record_chain|Locate_Name|Write_New_Name|save_refusal'
operations+='|other_game_tag_of_file|writable_error'
# A call: the name followed by "(", outside a comment line.
calls=$(grep -rnE --include='*.cpp' --include='*.h' "\\b($operations)\\(" forms app |
  grep -vE '^[^:]+:[0-9]+: *//' | grep -v '^forms/main\.cpp:' || true)
if [[ -n $calls ]]; then
  echo "save operations called from a face; call the action of actions/ instead:" >&2
  echo "$calls" >&2
  exit 1
fi
# The main window's two stay where they are, and the rule is seen to look at them.
for name in Locate_Name Write_New_Name; do
  grep -qE "\\b$name\\(" forms/main.cpp || { echo "forms/main.cpp no longer calls $name" >&2; exit 1; }
done
echo "the faces call no save operation"
