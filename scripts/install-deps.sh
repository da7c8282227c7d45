#!/usr/bin/env bash
# Installs the Debian packages of the named groups (linux, qt, packaging, windows, display, fuzz,
# all).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

(($# > 0)) || set -- all
packages=()
for group in "$@"; do
  case $group in
  linux) packages+=("${DUDUZIV_PKGS_LINUX[@]}") ;;
  qt) packages+=("${DUDUZIV_PKGS_QT[@]}") ;;
  packaging) packages+=("${DUDUZIV_PKGS_PACKAGING[@]}") ;;
  windows) packages+=("${DUDUZIV_PKGS_WINDOWS[@]}") ;;
  display) packages+=("${DUDUZIV_PKGS_DISPLAY[@]}") ;;
  fuzz) packages+=("${DUDUZIV_PKGS_FUZZ[@]}") ;;
  all) packages+=("${DUDUZIV_PKGS_LINUX[@]}" "${DUDUZIV_PKGS_QT[@]}" "${DUDUZIV_PKGS_PACKAGING[@]}"
    "${DUDUZIV_PKGS_WINDOWS[@]}"
    "${DUDUZIV_PKGS_DISPLAY[@]}" "${DUDUZIV_PKGS_FUZZ[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [linux|qt|packaging|windows|display|fuzz|all]..." >&2; exit 2 ;;
  esac
done
duduziv_install_packages "${packages[@]}"
echo "==> Packages present for: $*"
