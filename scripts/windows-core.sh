#!/usr/bin/env bash
# Builds the Qt-free core (foundation, string table, save layer) and its
# GoogleTest programs for 64-bit Windows with MinGW-w64, and runs them under
# Wine, headless. Everything goes into build-windows/ (the Wine prefix too).
#   scripts/windows-core.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
started=$(date +%s)

scripts/ensure-deps.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  libz-mingw-w64-dev googletest wine wine64

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVESK_CORE_ONLY=ON \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    "${launcher[@]}"
fi
cmake --build "$build" --target foundation_tests save_tests
built=$(date +%s)

# Wine, without a display and quiet; its prefix lives in the build folder.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
unset WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix in $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

total=0 passed=0 failed=0 skipped=0 status=0
for program in foundation_tests save_tests; do
  log="$build/$program.wine.log"
  echo "== $program.exe under Wine"
  set +e
  (cd "$build/bin" && wine "./$program.exe" --gtest_color=no) >"$log" 2>&1
  rc=$?
  set -e
  grep -E '^\[  (FAILED|SKIPPED) +\] [A-Za-z]' "$log" | sort -u || true
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -1)
  ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -1)
  skip=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:.*/\1/p' "$log" | tail -1)
  bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:.*/\1/p' "$log" | tail -1)
  echo "   ran ${ran:-0}, passed ${ok:-0}, skipped ${skip:-0}, failed ${bad:-0} (exit $rc)"
  total=$((total + ${ran:-0})) passed=$((passed + ${ok:-0})) skipped=$((skipped + ${skip:-0}))
  failed=$((failed + ${bad:-0}))
  if [ "$rc" -ne 0 ] || [ -z "$ran" ]; then
    status=1
    [ -z "$ran" ] && tail -20 "$log"
  fi
done
wineserver --kill >/dev/null 2>&1 || true
ended=$(date +%s)
echo "Windows core under Wine: $total tests ran: $passed passed, $skipped skipped, $failed failed;" \
  "build $((built - started)) s, tests $((ended - built)) s"
exit $status
