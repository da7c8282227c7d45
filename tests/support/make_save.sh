#!/usr/bin/env bash
# Writes a small saved game whose records chain as a real one's do, for the tests that run the
# built programs from the shell: the header "TES3" (HEDR with the save's file type and name,
# GMDT with the place, the days and the 32-byte name field, SCRD, SCRS with a 128 x 128
# screenshot), a record before the player's, the player's NPC_ (NAME "player", FNAM with the
# name, RNAM) and a record after it. The name is written as its bytes are given (Windows-1251
# for Cyrillic).
# Usage: make_save.sh [--place PLACE] [--days N] [--picture FILE] [--save-name TEXT]
#                     FILE [NAME [FILLER]]
#   NAME: Kendo unless given; at most 31 bytes. FILLER: the size of a DATA subrecord of 'Z'
#   bytes in the last record, to make a large save. PLACE: the header's place (Velmire unless
#   given, at most 63 bytes). N: the whole days passed (0 unless given). FILE of --picture:
#   the screenshot's 65 536 bytes (blue, green, red, unused; the top row first), a flat grey
#   one unless given.
set -euo pipefail
place=Velmire days=0 picture="" save_name="Made by a test"
while [[ ${1:-} == --* ]]; do
  case $1 in
    --place) place=$2 ;;
    --days) days=$2 ;;
    --picture) picture=$2 ;;
    --save-name) save_name=$2 ;;
    *) echo "make_save.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
out=$1 name=${2:-Kendo} filler=${3:-0}
LC_ALL=C
((${#name} >= 1 && ${#name} <= 31)) || { echo "make_save.sh: a name of 1 to 31 bytes" >&2; exit 2; }
((${#place} <= 63)) || { echo "make_save.sh: a place of at most 63 bytes" >&2; exit 2; }
[[ $days =~ ^[0-9]+$ ]] && ((days < 1 << 24)) || { echo "make_save.sh: whole days below 2^24" >&2; exit 2; }
[[ -z $picture || $(stat -c %s "$picture") == 65536 ]] || { echo "make_save.sh: a picture of 65536 bytes" >&2; exit 2; }
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT

# Bytes for the shell's printf: a little-endian 32-bit number; a text in a field of N bytes.
# float_bits: the bits of a whole number below 2^24 as a 32-bit float.
float_bits() {
  local n=$1 e=0
  ((n == 0)) && { echo 0; return; }
  while ((n >> (e + 1))); do e=$((e + 1)); done
  echo $(((127 + e) << 23 | (n - (1 << e)) << (23 - e)))
}
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
fixed() { printf '%s' "$1" | head -c "$2"; head -c $(($2 - ${#1} > 0 ? $2 - ${#1} : 0)) /dev/zero; }
repeated() { head -c "$2" /dev/zero | tr '\0' "$1"; }
# A subrecord of type $1 and a record of type $1 around the data in the file $2.
subrecord() { printf '%s' "$1"; printf "$(le32 "$(stat -c %s "$2")")"; cat "$2"; }
record() { printf '%s' "$1"; printf "$(le32 "$(stat -c %s "$2")")"; head -c 8 /dev/zero; cat "$2"; }

{ printf '\x66\x66\xa6\x3f'; printf "$(le32 32)"; head -c 32 /dev/zero
  fixed "$save_name" 256; head -c 4 /dev/zero; } >"$parts/hedr"
{ repeated '\021' 24; fixed "$place" 64; printf "$(le32 "$(float_bits "$days")")"; fixed "$name" 32; } >"$parts/gmdt"
repeated '\001' 20 >"$parts/scrd"
if [[ -n $picture ]]; then cp "$picture" "$parts/scrs"; else repeated '\100' 65536 >"$parts/scrs"; fi
{ subrecord HEDR "$parts/hedr"; subrecord GMDT "$parts/gmdt"; subrecord SCRD "$parts/scrd"
  subrecord SCRS "$parts/scrs"; } >"$parts/header"
printf 'Day\0' >"$parts/day"
subrecord NAME "$parts/day" >"$parts/glob"
printf 'player\0' >"$parts/player"
{ printf '%s' "$name"; head -c 1 /dev/zero; } >"$parts/fnam"
printf 'Fenkin\0' >"$parts/race"
{ subrecord NAME "$parts/player"; subrecord FNAM "$parts/fnam"; subrecord RNAM "$parts/race"; } >"$parts/npc"
printf 'Velmire\0' >"$parts/cell_name"
subrecord NAME "$parts/cell_name" >"$parts/cell"
if ((filler > 0)); then
  repeated Z "$filler" >"$parts/filler"
  subrecord DATA "$parts/filler" >>"$parts/cell"
fi
{ record TES3 "$parts/header"; record GLOB "$parts/glob"; record NPC_ "$parts/npc"
  record CELL "$parts/cell"; } >"$out"
