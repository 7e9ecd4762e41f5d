#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each for a while.
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   targets: saveheader saveload savedata inifile varlist character catalogue
#            locatortext historynames compare roundtrip applyedits charactersearch
#            (all by default)
# Each target starts from the seeds the sample-save generator writes into
# build-fuzz/seeds/<target>/ and those kept in fuzz/seeds/<target>/ (text
# inputs written by hand), and keeps what it finds new in
# build-fuzz/corpus/<target>/. A crash stops the script with a non-zero exit;
# the input that caused it is left in build-fuzz/findings/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(saveheader saveload savedata inifile varlist character catalogue \
  locatortext historynames compare roundtrip applyedits charactersearch)

"$root/scripts/ensure-deps.sh" clang-14 libclang-rt-14-dev

build=$root/build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESK_FUZZ=ON -DVESK_BUILD_GUI=OFF -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
fi
jobs=$(nproc); [ "$jobs" -gt 2 ] && jobs=2
cmake --build "$build" -j "$jobs" --target vesk-fuzz-seeds $(printf 'fuzz_%s ' "${targets[@]}")

# Fresh seeds every run: they follow the generator.
rm -rf "$build/seeds"
ASAN_OPTIONS=detect_leaks=0 "$build/bin/vesk-fuzz-seeds" "$build/seeds" "$root/resources/VeskSaveEditor.ini"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings" "$build/seeds/$t"
  kept=(); [ -d "$root/fuzz/seeds/$t" ] && kept=("$root/fuzz/seeds/$t")
  echo "== fuzz_$t for ${seconds}s"
  # One worker at a time; inputs up to 1 MiB (whole saves are tens of KiB).
  (cd "$build" && "$build/bin/fuzz_$t" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 \
      -timeout=20 -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$build/seeds/$t" "${kept[@]}")
done
