#!/usr/bin/env bash
# Builds the Debian package of the editor and the tool with CPack.
# Usage: scripts/package.sh [build-dir]     (build/ by default)
# The package lands in <build-dir>/package/; its name is printed last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
"$root/scripts/ensure-deps.sh"
"$root/scripts/build.sh" "$build"
out=$build/package
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$build/cpack.log" 2>&1) || {
  cat "$build/cpack.log" >&2
  exit 1
}
ls "$out"/*.deb
