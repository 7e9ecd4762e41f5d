#!/usr/bin/env bash
# The Qt Test suites of the pages and the editor, built for Windows, run by
# CTest through Wine (the build's cross-compiling emulator) on Qt's offscreen
# platform; the DLLs come from Qt's folder and the MinGW runtime's.
#   scripts/windows/try-suites.sh BUILD_DIR QT_PREFIX DLL_FOLDER...
# Needs WINEPREFIX set.
set -euo pipefail
build=$1 qt=$2
shift 2
winepath=""
for dir in "$@"; do
  [ -d "$dir" ] && winepath+="Z:${dir//\//\\};"
done
# Wine keeps the host's QT_* variables from Windows programs; the WINE-
# prefixed names reach them without the prefix.
export WINEPATH="$winepath" WINEQT_PLUGIN_PATH="Z:${qt//\//\\}\\plugins" WINEQT_QPA_PLATFORM=offscreen
echo "== The Qt Test suites under Wine"
log=$build/suites.wine.log
set +e
ctest --test-dir "$build" --output-on-failure -j 2 >"$log" 2>&1
rc=$?
set -e
grep -E '^ *[0-9]+/[0-9]+ Test|tests passed|tests failed' "$log" | sed 's/^/   /'
[ "$rc" -eq 0 ] || { grep -A 30 -E '\*\*\*Failed|\*\*\*Timeout' "$log" | head -n 80; }
exit "$rc"
