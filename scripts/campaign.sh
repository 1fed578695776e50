#!/usr/bin/env bash
# Long seeded campaigns outside CI, in the sanitized build: random host calls and random programs
# on every deliverable, each seed in its own process.
#
#   bash scripts/campaign.sh [SEEDS [FIRST_SEED [JOBS]]]
#
# SEEDS per deliverable and kind (default 1000), starting at FIRST_SEED (default 1), JOBS seeds at
# a time (default half the processors). A failing seed is printed with the command that replays
# it and its call log; the script then exits non-zero. Each campaign ends with its figures: seeds,
# calls, cycles and the longest call per entry point.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-1000}
first=${2:-1}
jobs=${3:-$(( ($(nproc) + 1) / 2 ))}
last=$(( first + seeds - 1 ))
bash scripts/setup.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELTO_SANITIZE=ON -DKELTO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs" --target kelto_campaign kelto_a2 kelto_a1 kelto_b2 kelto_b1 kelto_b3
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
campaign=build-sanitize/tests/campaign/kelto_campaign
plugin() { echo "build-sanitize/plugins/$1.so"; }
declare -A devices=(
  [kelto_a2]="KeltoA-01 KeltoA-02 KeltoA-03 KeltoA-04"
  [kelto_a1]="KeltoA-05 KeltoA-06 KeltoA-06_ssop28 KeltoA-07 KeltoA-08 KeltoA-08_ssop28"
  [kelto_b2]="KeltoB-03"
  [kelto_b1]="KeltoB-01 KeltoB-02"
  [kelto_b3]="KeltoB-04 KeltoB-05 KeltoB-06 KeltoB-07 KeltoB-08 KeltoB-09"
)
declare -A other=([kelto_a2]="kelto_b2 KeltoB-03" [kelto_a1]="kelto_a2 KeltoA-02" [kelto_b2]="kelto_a1 KeltoA-06"
                  [kelto_b1]="kelto_b2 KeltoB-03" [kelto_b3]="kelto_a2 KeltoA-04")
status=0
for d in kelto_a2 kelto_a1 kelto_b2 kelto_b1 kelto_b3; do
  args=(--plugin "$(plugin "$d")")
  for n in ${devices[$d]}; do args+=(--device "$n"); done
  read -r o oname <<<"${other[$d]}"
  "$campaign" host "${args[@]}" --other "$(plugin "$o")" --other-device "$oname" \
    --seeds "$first-$last" --calls 300 --wall 600 --jobs "$jobs" || status=1
  "$campaign" programs "${args[@]}" --seeds "$first-$last" --programs 2 --cycles 5000 --wall 600 \
    --jobs "$jobs" || status=1
done
exit $status
