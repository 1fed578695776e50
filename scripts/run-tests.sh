#!/usr/bin/env bash
# Builds everything and runs every test; then runs the frame's, the test host's and the chip
# plug-ins' tests and the seeded campaigns again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The Release half optimises the chip models with the profile of a short training run (KELTO_PGO,
# README: bench/); the sanitized half below never does.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELTO_TESTS_PER_CASE=OFF -DKELTO_PGO=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

# The sanitized half: the frame's and the test host's tests, the plug-in and program tests of every
# deliverable with devices (one or two device names per plug-in; the checking-mode and boot-routine
# suites stay in the Release half) and a short seeded campaign of host calls and of random programs
# per deliverable. The target sanitized_tests builds each sanitized plug-in once for all of them.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELTO_SANITIZE=ON -DKELTO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs" --target sanitized_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 1800 -L '^sanitized$'
