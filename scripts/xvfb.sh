# A virtual X display for window tests: start Xvfb on a free display number, stop it again.
# Sourced by ./test; sets DISPLAY and DUDUZIV_XVFB_PID.

DUDUZIV_XVFB_PID=

# Starts Xvfb on the first free display from :99 up, waits until it accepts connections and
# exports DISPLAY. Its output goes to /dev/null so it holds no pipe of the caller's.
duduziv_start_xvfb() {
  local n tries
  for ((n = 99; n < 199; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    DUDUZIV_XVFB_PID=$!
    for ((tries = 0; tries < 100; tries++)); do
      if [[ -S /tmp/.X11-unix/X$n ]]; then
        export DISPLAY=":$n"
        echo "==> Started Xvfb on display $DISPLAY"
        return 0
      fi
      kill -0 "$DUDUZIV_XVFB_PID" 2>/dev/null || break # lost the race for this number
      sleep 0.1
    done
    kill "$DUDUZIV_XVFB_PID" 2>/dev/null || true
    wait "$DUDUZIV_XVFB_PID" 2>/dev/null || true
    DUDUZIV_XVFB_PID=
  done
  echo "error: could not start Xvfb on any display from :99 to :198" >&2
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
