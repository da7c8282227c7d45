#!/usr/bin/env bash
# duduziv-cli.exe's saves seen at its calls into Windows (Wine's relay trace): the grow's new
# file is flushed (FlushFileBuffers) after its last write and before ReplaceFileW puts it in
# the save's place; the save in place is flushed after its last write, before it is closed and
# before "saved" is printed.
# Usage: cli_durability_wine_test.sh DUDUZIV_CLI_EXE SCRATCH_FOLDER
set -euo pipefail
exe=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
# A chained fixture save: the program's own test helpers would need a Windows program; the
# sample-free way is a save grown once by the program itself from a tiny chained save made
# here (header with its name field, the player's record).
python3 - "$scratch/a.ess" <<'PY'
import struct, sys
def sub(t, d): return t + struct.pack('<I', len(d)) + d
def rec(t, d): return t + struct.pack('<I', len(d)) + b'\0' * 8 + d
gmdt = b'\x11' * 92 + b'Marina'.ljust(32, b'\0')
header = sub(b'HEDR', b'\0' * 300) + sub(b'GMDT', gmdt) + sub(b'SCRD', b'\x01' * 20) + \
    sub(b'SCRS', b'\x40' * 512)
player = sub(b'NAME', b'player\0') + sub(b'FNAM', b'Marina\0') + sub(b'RNAM', b'Fenkin\0')
open(sys.argv[1], 'wb').write(rec(b'TES3', header) + rec(b'NPC_', player) +
                              rec(b'CELL', sub(b'NAME', b'Velmire\0')))
PY
save=$(winepath -w "$scratch/a.ess" 2>/dev/null)

# Runs the program under the relay trace (kernel32's file calls only); the trace goes to $1.
traced() {
  local trace=$1
  shift
  WINEDEBUG=trace+relay wine "$exe" "$@" >"$scratch/out" 2>"$trace" || true
}

# The checks on a trace: each handle that the program opened on a file named $3, with the
# access $4 (hex), its last WriteFile, then its FlushFileBuffers, then its CloseHandle, all
# before the ReplaceFileW that a grow makes ("grow"), or before the end ("place").
check() {
  python3 - "$@" <<'PY'
import re, sys
trace, kind, name, access = sys.argv[1:5]
opened = None
events = {}   # handle -> [(index, call)]
replaced = None
for i, line in enumerate(open(trace, errors='replace')):
    m = re.search(r'Call KERNEL32\.CreateFileW\([0-9a-f]+ L"([^"]*)",([0-9a-f]+),', line)
    if m:
        opened = m.group(2) == access and m.group(1).endswith(name)
        continue
    m = re.search(r'Ret  KERNEL32\.CreateFileW\(\) retval=([0-9a-f]+)', line)
    if m:
        if opened: events[m.group(1)] = [(i, 'open')]
        opened = None
        continue
    m = re.search(r'Call KERNEL32\.(WriteFile|FlushFileBuffers|CloseHandle)\(([0-9a-f]+)', line)
    if m and m.group(2) in events and events[m.group(2)][-1][1] != 'CloseHandle':
        events[m.group(2)].append((i, m.group(1)))
    if 'Call KERNEL32.ReplaceFileW(' in line and replaced is None:
        replaced = i
if not events:
    print(kind + ': the program opened no ' + name + ' with access ' + access); sys.exit(1)
end = replaced if kind == 'grow' else float('inf')
if kind == 'grow' and replaced is None:
    print('grow: no ReplaceFileW'); sys.exit(1)
for handle, calls in events.items():
    writes = [i for i, c in calls if c == 'WriteFile']
    if not writes: continue
    flushes = [i for i, c in calls if c == 'FlushFileBuffers' and i > writes[-1]]
    closes = [i for i, c in calls if c == 'CloseHandle']
    if not flushes or not closes or not flushes[0] < closes[0] < end:
        print(kind + ': ' + name + ' (handle ' + handle + ') is not flushed after its last '
              'write, before it is closed' + (' and replaces the save' if kind == 'grow' else ''))
        sys.exit(1)
PY
}

failed=0
traced "$scratch/grow.trace" rename --yes --grow "$save" "Marina the Bold"
grep -q '^saved: ' "$scratch/out" || { echo "grow: not saved: $(cat "$scratch/out")"; failed=1; }
check "$scratch/grow.trace" grow a.ess.tmp c0000000 || failed=1
traced "$scratch/place.trace" rename --yes "$save" "Olga"
grep -q '^saved: ' "$scratch/out" || { echo "in place: not saved: $(cat "$scratch/out")"; failed=1; }
check "$scratch/place.trace" place a.ess c0000000 || failed=1
((failed == 0)) && echo "cli_durability_wine_test: flushed before the replace and before saved"
exit $failed
