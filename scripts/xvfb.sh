# A virtual X display for window tests: start Xvfb on a free display number, stop it again.
# Sourced by ./test; sets DISPLAY and DUDUZIV_XVFB_PID. Its screen is 1280x1024 at 24 bits, or
# what DUDUZIV_XVFB_SCREEN says (WIDTHxHEIGHTxDEPTH).

DUDUZIV_XVFB_PID=

# Starts Xvfb on a display number that the server itself picks as free (-displayfd: it claims
# the number's lock first, so two runs starting at once never share a display), waits until it
# says which one it took, and exports DISPLAY. Its output goes to /dev/null so it holds no
# pipe of the caller's.
duduziv_start_xvfb() {
  local out tries n=
  out=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${DUDUZIV_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$out" </dev/null >/dev/null 2>&1 &
  DUDUZIV_XVFB_PID=$!
  for ((tries = 0; tries < 200; tries++)); do
    n=$(tr -dc 0-9 <"$out")
    [[ -n $n ]] && break
    kill -0 "$DUDUZIV_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$out"
  if [[ -n $n ]]; then
    export DISPLAY=":$n"
    echo "==> Started Xvfb on display $DISPLAY"
    return 0
  fi
  kill "$DUDUZIV_XVFB_PID" 2>/dev/null || true
  wait "$DUDUZIV_XVFB_PID" 2>/dev/null || true
  DUDUZIV_XVFB_PID=
  echo "error: could not start Xvfb" >&2
  return 1
}

# Stops the Xvfb that duduziv_start_xvfb started, if any.
duduziv_stop_xvfb() {
  if [[ -n $DUDUZIV_XVFB_PID ]]; then
    kill "$DUDUZIV_XVFB_PID" 2>/dev/null || true
    wait "$DUDUZIV_XVFB_PID" 2>/dev/null || true
    DUDUZIV_XVFB_PID=
  fi
}
