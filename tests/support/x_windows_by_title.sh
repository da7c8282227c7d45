# Windows on the X display found by their titles, and keys pressed in them once they have the
# focus, for the tests that drive a window program through its keys; sourced after
# x_program_run.sh (whose `fail` they call).
# The visible window whose title is $1, waited for up to twenty seconds.
window_of() {
  local id tries
  for ((tries = 0; tries < 200; tries++)); do
    id=$(xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
focus_in() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$1" ]] && return 0
    xdotool windowactivate "$1" 2>/dev/null
    sleep 0.1
  done
  return 1
}
gone() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xdotool search --all --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# Presses the keys in the window titled $1, once it has the focus.
keys_in() {
  local title=$1 id
  shift
  id=$(window_of "$title") || { fail "no window \"$title\""; return 1; }
  focus_in "$id" || { fail "the window \"$title\" did not take the focus"; return 1; }
  "$@"
}
