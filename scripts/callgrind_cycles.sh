#!/usr/bin/env bash
# Host instructions per simulated main-clock cycle of KeltoB-03, counted by callgrind over the
# measured stretch only (bench_device_cycles' measuredStretch: the device's cycle(n) after its reset
# and first cycles), for each row given: crc (the CRC example), idle (a relative jump to itself),
# erased (erased flash).
#
#   bash scripts/callgrind_cycles.sh [-n cycles] [-b build] [row ...]    # default: crc idle erased
#
# Prints one line per row: instructions, cycles, instructions per cycle. Keeps the callgrind output
# in <build>/callgrind/<row>.out for callgrind_annotate. Needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=20000
build=build
while getopts "n:b:" opt; do
  case $opt in
    n) cycles=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(crc idle erased)
bench="$build/bench/bench_device_cycles"
[ -x "$bench" ] || { echo "missing $bench (build the bench first)" >&2; exit 1; }
mkdir -p "$build/callgrind"
for row in "${rows[@]}"; do
  out="$build/callgrind/$row.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*measuredStretch*' \
    "$bench" --stretch="$row" --cycles="$cycles" >/dev/null 2>"$build/callgrind/$row.log"
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  [ -n "$total" ] || total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out")
  awk -v r="$row" -v t="$total" -v c="$cycles" \
    'BEGIN { printf "%-7s %13d instructions %8d cycles %9.0f per cycle\n", r, t, c, t / c }'
done
