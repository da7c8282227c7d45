#!/usr/bin/env bash
# The windows preset's emulator: a Windows test program under Wine, on an X display of its own.
exec "$(dirname "${BASH_SOURCE[0]}")/own-display.sh" wine "$@"
