# Debian packages that Duduziv's builds, tests and tools need, and a function to install them.
# Sourced by ./test, ./run and the other scripts; nothing here runs on its own.

# Native build, unit tests and benchmarks; libjpeg (62 API) for the pictures on Linux; strace,
# through which a test sees the grow's system calls; nlohmann-json (header-only), with which
# the tests read the command line's JSON; libattr and libacl, with which a grow keeps the
# save's extended attributes and access control list, and their tools (setfacl, setfattr),
# with which the tests give a save both; gettext, whose msgfmt compiles the Russian messages
# into the programs (and whose xgettext and msgcmp the test of their completeness runs);
# locales, from whose sources localedef makes the Russian locale for the tests; GLib's GIO
# (libglib2.0-dev), through which a backup is moved into the freedesktop trash; python3, which
# runs packaging/make_docs.py, the maker of the manual pages and Guide.txt from docs/.
DUDUZIV_PKGS_LINUX=(cmake ninja-build g++ pkg-config libgtest-dev googletest libbenchmark-dev
  libjpeg62-turbo-dev strace nlohmann-json3-dev libattr1-dev libacl1-dev acl attr gettext
  locales libglib2.0-dev python3)
# The window program on Linux (Qt 6 Widgets, QTest, the xcb, offscreen and wayland platforms;
# Wine's Tahoma for the layouts' font, Qt's Russian texts for the dialogs' buttons; weston,
# whose headless backend the Wayland tests run on).
DUDUZIV_PKGS_QT=(qt6-base-dev fonts-wine qt6-translations-l10n qt6-wayland weston)
# The 32-bit Windows cross build, its tests under Wine (which read JSON with nlohmann-json's
# headers too), the source packages it builds libjpeg-turbo from, the installer's compiler
# (NSIS) and the file watcher with which the installer's test sees the installed program
# read a save; gettext's msgfmt for the Russian messages, and the locales from which the
# tests make the Russian locale that Wine takes the interface language from; python3 for
# packaging/make_docs.py, which makes Guide.txt from docs/.
DUDUZIV_PKGS_WINDOWS=(cmake ninja-build mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  wine wine32:i386 wine64 dpkg-dev unzip nlohmann-json3-dev nsis inotify-tools binutils gettext
  locales python3)
# The install and package tests on Linux: the validators of the desktop entry and metainfo,
# the MIME database and a reader of it (gio), the .deb's tools and lintian, the X window
# lister and property reader, the file watcher that sees a started program read its save.
DUDUZIV_PKGS_PACKAGING=(desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev
  lintian binutils x11-utils gzip inotify-tools)
# A virtual display for window tests on a machine without one, and the X tools that drive and
# grab the Linux window program there; the accessibility bus (at-spi2-core), a session bus of
# the test's own (dbus-run-session, of dbus-daemon) and python3's AT-SPI client
# (python3-pyatspi), through which a test reads the window program as a screen reader does.
DUDUZIV_PKGS_DISPLAY=(xvfb xauth xdotool x11-apps at-spi2-core dbus-daemon
  python3-pyatspi)
# Fuzzing with libFuzzer (clang's runtime).
DUDUZIV_PKGS_FUZZ=(clang libclang-rt-14-dev)

# Runs a command as root: directly when root, through sudo when it is there and otherwise fails
# (returns 1) so the caller can say what to do by hand.
duduziv_as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    return 1
  fi
}

# Prints the packages of the arguments that are not installed, one a line.
duduziv_missing_packages() {
  local pkg status
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || printf '%s\n' "$pkg"
  done
}

# Installs the packages of the arguments that are missing (duplicates are fine); adds the i386
# architecture first when a package needs it. Says what it installs; returns non-zero, with
# the command to run by hand, when it cannot.
duduziv_install_packages() {
  local -a missing
  mapfile -t missing < <(duduziv_missing_packages "$@" | sort -u)
  ((${#missing[@]} == 0)) && return 0

  echo "==> Missing packages: ${missing[*]}"
  local need_i386=0 pkg
  for pkg in "${missing[@]}"; do
    [[ $pkg == *:i386 ]] && need_i386=1
  done
  local -a steps=()
  if ((need_i386)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
    steps+=("dpkg --add-architecture i386")
  fi
  steps+=("apt-get update" "apt-get install -y ${missing[*]}")

  if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null 2>&1; then
    echo "error: not root and no sudo; install the packages by hand as root:" >&2
    printf '  %s\n' "${steps[@]}" >&2
    return 1
  fi
  if ((need_i386)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "==> Adding the i386 architecture (for wine32)"
    duduziv_as_root dpkg --add-architecture i386 || return 1
  fi
  echo "==> apt-get update"
  duduziv_as_root apt-get update -q || return 1
  echo "==> apt-get install ${missing[*]}"
  duduziv_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" \
    </dev/null || return 1
}
