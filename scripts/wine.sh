# Wine for the Windows build: the prefix in the build folder and a wineserver kept running.
# Sourced by ./test and ./run.

DUDUZIV_WINESERVER_STARTED=0

# Makes WINEPREFIX (exported by the caller) usable: created once with wineboot, and with the
# X11 driver's window management off so test windows need no window manager.
duduziv_wine_prefix() {
  : "${WINEPREFIX:?WINEPREFIX must be set}"
  export WINEDEBUG=${WINEDEBUG:--all}
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "==> Creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # No Mono or Gecko: nothing here needs them, and asking to install them would wait forever.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
  fi
  if ! grep -qx '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1
  fi
  # Wine looks for these in the prefix's Fonts folder only and otherwise draws the windows
  # with a wider stand-in for Tahoma and odd glyphs on the title bar's buttons (Marlett): give
  # it the fonts that Debian ships with Wine.
  local font
  for font in /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf; do
    if [[ -f $font && ! -e $WINEPREFIX/drive_c/windows/Fonts/${font##*/} ]]; then
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  done
  # Let the server that wineboot or reg started end, so the next one can be made persistent.
  wineserver -w </dev/null >/dev/null 2>&1 || true
}

# Starts a persistent wineserver for WINEPREFIX and Wine's own services, all detached from
# the caller's output: otherwise they inherit it and a pipeline reading it never ends.
duduziv_start_wineserver() {
  wineserver -p </dev/null >/dev/null 2>&1
  DUDUZIV_WINESERVER_STARTED=1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# Stops the wineserver that duduziv_start_wineserver started, with every Wine process of it.
duduziv_stop_wineserver() {
  if ((DUDUZIV_WINESERVER_STARTED)); then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    DUDUZIV_WINESERVER_STARTED=0
  fi
}
