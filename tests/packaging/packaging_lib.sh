# Shared by the packaging tests: a scratch folder, failures, the real samples, the tree an
# install makes. Sourced; $1 of the test is its build folder.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# A save of the character Kendo that the test makes itself, at $sample (Kendo0000.ess in the
# scratch folder's made/), whose records chain as a real one's do.
make_sample() {
  mkdir -p "$scratch/made"
  sample=$scratch/made/Kendo0000.ess
  "$(dirname "${BASH_SOURCE[0]}")/../support/make_save.sh" "$sample" Kendo ||
    { echo "the test's save could not be made" >&2; exit 1; }
}

# A case about the real saves is skipped (ctest's SKIP_RETURN_CODE) when they are not there.
need_real_saves() {
  if ! compgen -G "$samples_dir/*.ess" >/dev/null; then
    echo "no real saved games in $samples_dir; skipped"
    exit 77
  fi
}

# Every file an install makes, relative to its prefix, sorted.
expected_tree() {
  local id=org.example.duduziv size
  {
    printf '%s\n' bin/duduziv bin/duduziv-cli "share/applications/$id.desktop" \
      share/bash-completion/completions/duduziv-cli share/doc/duduziv/LICENSE \
      share/doc/duduziv/NOTICES share/doc/duduziv/changelog.gz share/doc/duduziv/copyright \
      "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/duduziv-cli.1.gz \
      share/man/man1/duduziv.1.gz share/man/ru/man1/duduziv-cli.1.gz share/man/ru/man1/duduziv.1.gz \
      "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml"
    for size in 16 24 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x$size/apps/$id.png"
    done
  } | LC_ALL=C sort
}

# Installs the build folder $1 into the DESTDIR $2 under the prefix $3 (more options of
# cmake --install, such as --strip, may follow).
install_into() {
  DESTDIR=$2 cmake --install "$1" --prefix "$3" "${@:4}" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; echo "cmake --install failed" >&2; exit 1; }
}

# The files under $1, relative to it, sorted.
tree_of() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# The programs and texts of a Windows folder $1 (the unzipped zip's, the installed one):
# the programs stripped; the texts for Notepad (UTF-8 with a byte-order mark, CRLF line ends);
# the guide in English and Russian and in Windows' words, with nothing of Linux or Markdown.
check_windows_folder() {
  local here=$1 program text
  for program in Duduziv.exe duduziv-cli.exe; do
    [[ $(i686-w64-mingw32-nm "$here/$program" 2>&1) == *"no symbols"* ]] ||
      fail "$program in $here is not stripped"
  done
  for text in Guide.txt LICENSE.txt NOTICES.txt; do
    [[ $(head -c 3 "$here/$text" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$text has no BOM"
    if grep -qv $'\r$' "$here/$text"; then fail "$text has a line without CR"; fi
    iconv -f UTF-8 -t UTF-8 "$here/$text" >/dev/null 2>&1 || fail "$text is not UTF-8"
  done
  grep -qF "based in part on the work of the Independent JPEG Group" "$here/NOTICES.txt" ||
    fail "the notices lack libjpeg's statement"
  grep -qF "Команда Duduziv" "$here/LICENSE.txt" || fail "the licence lacks its copyright line"

  local guide=$scratch/guide.txt phrase pattern
  tail -c +4 "$here/Guide.txt" | tr -d '\r' >"$guide"
  for phrase in ENGLISH ПО-РУССКИ Duduziv.exe "duduziv-cli.exe show" "Open with" cmd Saves \
    "Открыть с помощью" "командную строку" "Файл не является сохранной игрой!" Uninstall Удаление; do
    grep -qF -- "$phrase" "$guide" || fail "the guide lacks \"$phrase\""
  done
  # Markdown's headings, tables, code marks and emphasis; Linux's commands and paths.
  for pattern in '^ {0,3}#{1,6} ' '^ *\|' '`' '\*\*' '\./' '\bsudo\b' '\bapt\b' '\bcmake\b' \
    '\bxvfb' 'Linux' '~/' '/usr/' '\bduduziv-cli\b[^.]' '\bduduziv [A-Z]' '\bterminal\b'; do
    if grep -nP -- "$pattern" "$guide" >"$scratch/found"; then
      fail "the guide holds /$pattern/: $(head -n 3 "$scratch/found")"
    fi
  done
  # Notepad shows long lines unwrapped: none past 79 characters.
  local LC_ALL=C.UTF-8 line
  while IFS= read -r line; do
    ((${#line} <= 79)) || fail "the guide has a line of ${#line} characters: $line"
  done <"$guide"
}

# The main window's caption, on both platforms.
main_caption="Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722."

# The sections of the ELF program $1 that a stripped program has none of: its symbol table
# and its debugging information (none printed: stripped).
unstripped_sections() {
  { readelf -SW "$1" | grep -oE ' \.(symtab|debug_[a-z_]+) ' || true; } | tr -d ' ' | sort -u | tr '\n' ' '
}

# Fails unless a process runs whose command line holds the program $1 and the argument $2.
runs_with_argument() {
  local process cmdline
  for process in /proc/[0-9]*; do
    cmdline=$(tr '\0' ' ' 2>/dev/null <"$process/cmdline" || true)
    [[ $cmdline == *"$1"*"$2"* ]] && return 0
  done
  fail "no process $1 with the argument $2"
}

# Watches the file $1 for being opened and read, until reads_seen is asked.
watch_reads() {
  inotifywait -m -e open,access "$1" >"$scratch/watch.log" 2>&1 &
  watcher=$!
  local _
  for _ in $(seq 50); do
    grep -q 'Watches established' "$scratch/watch.log" && return 0
    sleep 0.1
  done
}
# Stops the watch; fails unless the file was read meanwhile ($1 says by what).
reads_seen() {
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  grep -q ' ACCESS' "$scratch/watch.log" || fail "$1 did not read the save: $(cat "$scratch/watch.log")"
}

# Starts the command $@ in the background, waits up to window_wait seconds (20 unless set)
# for its main window to be mapped on the X display, then ends it; fails when no window
# showed. Says so when there is no display. With on_window set to a function's name, that
# function is called with the window's id while the window is up.
shows_its_window() {
  if [[ -z ${DISPLAY:-} ]]; then
    echo "no X display: $* was not started"
    return
  fi
  local pid shown=0 state="" attempt _
  # An Xvfb resets itself whenever its last client goes, and a program that connects meanwhile
  # cannot open the display: such a start is tried again, up to three times in all.
  for attempt in 1 2 3; do
    "$@" >"$scratch/window.log" 2>&1 &
    pid=$!
    # The window may be there a moment before it is mapped: wait for both.
    for _ in $(seq $((${window_wait:-20} * 10))); do
      if grep -qF "\"$main_caption\"" <<<"$(xwininfo -root -tree 2>/dev/null)"; then
        shown=1
        state=$(xwininfo -name "$main_caption" 2>/dev/null | grep -E 'Width|Height|Map State' |
          tr -s ' ' | tr '\n' ' ' || true)
        [[ $state == *"Map State: IsViewable"* ]] && break
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    ((shown)) && break
    wait "$pid" 2>/dev/null || true
    grep -qE 'could not connect to display|no driver could be loaded' "$scratch/window.log" ||
      break
    echo "attempt $attempt of $*: the display was not there"
    sleep 0.5
  done
  if ((shown)); then
    [[ $state == *"Map State: IsViewable"* ]] || fail "the window of $* is not viewable: $state"
    echo "$* showed its window: $state"
    if [[ -n ${on_window:-} ]]; then
      "$on_window" "$(xwininfo -name "$main_caption" | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')"
    fi
  else
    fail "$* showed no window \"$main_caption\": $(cat "$scratch/window.log")"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
