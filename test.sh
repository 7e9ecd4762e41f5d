#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: ./test.sh            the whole suite
#        ./test.sh --asan     the same suite under AddressSanitizer + UBSan (build-asan/)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-deps.sh"

build=$root/build
opts=()
if [ "${1:-}" = "--asan" ]; then
  build=$root/build-asan
  opts=(-DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF)
  shift
fi
"$root/scripts/build.sh" "$build" "${opts[@]}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
