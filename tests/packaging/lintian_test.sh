#!/usr/bin/env bash
# lintian finds no error in the .deb (warnings and notes are printed, not failed).
# Usage: lintian_test.sh DEB
deb=$1
[[ -f $deb ]] || { echo "no package $deb" >&2; exit 1; }
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges'
exit "${PIPESTATUS[0]}"
