#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: ./test.sh            the whole suite, then each fuzz target briefly
#        ./test.sh --asan     the same suite under AddressSanitizer + UBSan (build-asan/)
# Extra arguments go to ctest. VESK_FUZZ_SECONDS sets the time per fuzz target
# (10 by default, about two minutes for all; 0 leaves fuzzing out).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-deps.sh"

build=$root/build
opts=()
fuzz_seconds=${VESK_FUZZ_SECONDS:-10}
if [ "${1:-}" = "--asan" ]; then
  build=$root/build-asan
  opts=(-DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF)
  fuzz_seconds=0
  shift
fi
"$root/scripts/build.sh" "$build" "${opts[@]}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"

# The fuzz targets must keep building and their seeds keep passing.
if [ "$fuzz_seconds" -gt 0 ]; then
  log=$root/build-fuzz/fuzz.log
  mkdir -p "$root/build-fuzz"
  "$root/scripts/fuzz.sh" "$fuzz_seconds" >"$log" 2>&1 || {
    tail -n 60 "$log"
    echo "Fuzzing failed; the whole output is in build-fuzz/fuzz.log" >&2
    exit 1
  }
  grep -E '^== |^Done ' "$log"
fi
