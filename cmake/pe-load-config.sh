#!/usr/bin/env bash
# Points a 64-bit PE program's load configuration directory (data directory
# 10) at the table the program defines as _load_config_used, which Debian
# 12's GNU ld (2.40) leaves unset. The table's place comes from the link's
# map file; its size is the table's own first field.
#
#   cmake/pe-load-config.sh program.exe program.map
set -euo pipefail
exe=$1 map=$2

fail() {
  echo "pe-load-config: $exe: $*" >&2
  exit 1
}
# Little-endian numbers at a file offset.
u16() { od -An -tu2 -j "$1" -N2 "$exe" | tr -d ' '; }
u32() { od -An -tu4 -j "$1" -N4 "$exe" | tr -d ' '; }
u64() { od -An -tu8 -j "$1" -N8 "$exe" | tr -d ' '; }
put32() {
  local value=$2
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((value & 255)) $(((value >> 8) & 255)) \
    $(((value >> 16) & 255)) $(((value >> 24) & 255)))" |
    dd of="$exe" bs=1 seek="$1" conv=notrunc status=none
}

address=$(awk '$2 == "_load_config_used" && $1 ~ /^0x/ { print $1; exit }' "$map")
[ -n "$address" ] || fail "no _load_config_used in $map"
pe=$(u32 60)
[ "$(u32 "$pe")" = 17744 ] || fail "not a PE file"  # "PE\0\0"
optional=$((pe + 24))
[ "$(u16 "$optional")" = 523 ] || fail "not a 64-bit (PE32+) program"
image_base=$(u64 $((optional + 24)))
rva=$((address - image_base))

# The table's file offset, through the section that holds it.
sections=$(u16 $((pe + 6)))
table=$((optional + $(u16 $((pe + 20)))))
offset=
for ((i = 0; i < sections; i++)); do
  section=$((table + 40 * i))
  start=$(u32 $((section + 12))) raw_size=$(u32 $((section + 16))) raw=$(u32 $((section + 20)))
  if ((rva >= start && rva < start + raw_size)); then
    offset=$((raw + rva - start))
    break
  fi
done
[ -n "$offset" ] || fail "_load_config_used lies in no section"
size=$(u32 "$offset")
((size >= 64 && size <= 1024)) || fail "_load_config_used's size $size is not a load configuration's"

# Data directory 10 of a PE32+ optional header, at 112 + 10 * 8.
directory=$((optional + 112 + 10 * 8))
put32 "$directory" "$rva"
put32 $((directory + 4)) "$size"
