#!/usr/bin/env bash
# Builds the plug-ins, the test host and the example programs.
# With arguments: runs the test host with them (see build/host/kelto_host --help).
# Without: runs the CRC example on KeltoA-03 and KeltoB-03 to its break instruction and shows the
# registers, the result bytes, the cycle count and the simulated speed. A device that does not
# complete its reset is reported on one line and the script goes on with the next one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELTO_PGO=ON >/dev/null
cmake --build build -j "$jobs" --target kelto_host kelto_a2 kelto_a1 kelto_b2 kelto_b1 kelto_b3 examples
if [ "$#" -gt 0 ]; then
  exec ./build/host/kelto_host "$@"
fi

# Cycles an example may take before the run is given up.
limit=2000000
status=0
# Lines the plug-ins print when a reset does not complete.
reset_failed='reset (failed|not entered)|not raised after|not entered after'
# run_example PLUGIN DEVICE IMAGE RESULT_ADDRESS RESULT_LENGTH
run_example() {
  local plugin=$1 device=$2 image=$3 address=$4 length=$5 output rc
  echo "==> $device ($plugin): $(basename "$image")"
  # Creating the device resets it; a device that does not complete that reset is not run.
  output=$(./build/host/kelto_host -p "build/plugins/$plugin.so" -d "$device" info 2>&1) || true
  if grep -qiE "$reset_failed" <<<"$output"; then
    echo "$output"
    echo "==> $device: did not complete its reset; the example was not run"
    echo
    return
  fi
  set +e
  output=$(./build/host/kelto_host -p "build/plugins/$plugin.so" -d "$device" \
             "exec $image $limit" "dump 1 $address $length" 2>&1)
  rc=$?
  set -e
  echo "$output"
  if [ "$rc" -eq 0 ]; then
    echo "==> $device: ran to its break instruction"
  elif grep -qiE "$reset_failed" <<<"$output"; then
    echo "==> $device: did not complete its reset; the example was not run to its end"
  else
    echo "==> $device: the example did not run to its break instruction (exit status $rc)"
    status=1
  fi
  echo
}

run_example kelto_a2 KeltoA-03 build/examples/crc16-a.hex 0x3000 2
run_example kelto_b2 KeltoB-03 build/examples/crc16-b.hex 0x100 2
exit "$status"
