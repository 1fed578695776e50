#!/usr/bin/env bash
# Builds the plug-ins and the test host, then runs the test host's default session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target kelto_host kelto_a2 kelto_a1 kelto_b2 kelto_b1 kelto_b3
./build/host/kelto_host "$@"
