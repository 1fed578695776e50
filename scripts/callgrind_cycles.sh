#!/usr/bin/env bash
# Host instructions per simulated main-clock cycle, counted by callgrind over the measured stretch
# only: one row of bench_device_cycles runs one batch, with collection switched on inside
# measuredCycles alone (device creation, reset, boot and warm-up are not counted).
#
#   scripts/callgrind_cycles.sh [-B build-dir] [-k] ROW...
#
# ROW is a row name of bench_device_cycles (KeltoA_03_crc, KeltoA_03_idle, KeltoA_01, ...); -k keeps
# the callgrind output files (callgrind.<ROW>.out) in the build directory for callgrind_annotate.
# With a build carrying debug information (-DCMAKE_CXX_FLAGS=-g) the script also splits the count by
# source folder (family_a/<module>, frame, ...). Prints the load average beside the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
keep=0
while getopts "B:k" opt; do
  case $opt in
    B) build=$OPTARG ;;
    k) keep=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-B build-dir] [-k] ROW..." >&2; exit 2; }
bench=$build/bench/bench_device_cycles
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for row in "$@"; do
  out=$build/callgrind.$row.out
  json=$build/callgrind.$row.json
  # The JSON goes to a file of its own: a device's binding may print its reset line on stdout.
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredCycles*' \
    --callgrind-out-file="$out" "$bench" --benchmark_filter="/$row/" --benchmark_min_time=0.000001 \
    --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1
  python3 - "$out" "$json" "$row" <<'PY'
import json, re, subprocess, sys
out, js, row = sys.argv[1:]
runs = [b for b in json.load(open(js))["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
if len(runs) != 1:
    sys.exit(f"{row}: expected one benchmark run, found {len(runs)}")
batch = int(runs[0]["name"].rsplit("/", 1)[1])
cycles = runs[0]["iterations"] * batch
total = None
for line in open(out):
    if line.startswith(("summary:", "totals:")):
        total = int(line.split()[1])
if total is None:
    sys.exit(f"{row}: no totals in {out}")
print(f"{row}: {total / cycles:,.0f} instructions per main-clock cycle ({cycles} cycles)")
# By source folder, where the build has debug information.
text = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100", out],
                      capture_output=True, text=True).stdout
folders = {}
for line in text.splitlines():
    m = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+(\S+):", line) or re.match(r"\s*([\d,]+)\s+(\S+):", line)
    if not m or "/" not in m.group(2):
        continue
    path = m.group(2)
    parts = path.split("/")
    for i, p in enumerate(parts):
        if p in ("family_a", "family_b", "chip_common", "frame", "bench"):
            key = "/".join(parts[i:i + 2]) if p.startswith("family_") and i + 2 < len(parts) else p
            break
    else:
        key = "other"
    folders[key] = folders.get(key, 0) + int(m.group(1).replace(",", ""))
if len(folders) > 1:
    for key, n in sorted(folders.items(), key=lambda kv: -kv[1]):
        print(f"  {key:28s} {n / cycles:10,.1f}")
PY
  [ "$keep" = 1 ] || rm -f "$out" "$json"
done
