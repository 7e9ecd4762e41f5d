#!/usr/bin/env bash
# Takes the README's screenshot: the editor on a demo save, under a virtual
# X server, written to docs/screenshot.png.
# Usage: scripts/screenshot.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
"$root/scripts/ensure-deps.sh" xvfb xauth imagemagick
"$root/scripts/build.sh" "$build"

work=$(mktemp -d)
xvfb=""
editor=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/vesk-sample-gen" demo "$work/demo" >/dev/null
# The newest demo save that loads (the demo folder also holds odd files).
save=""
while IFS=$'\t' read -r path _; do
  if "$build/bin/vesk-save" dump "$path" >/dev/null 2>&1; then save=$path; break; fi
done < <("$build/bin/vesk-save" list "$work/demo/Save")
[ -n "$save" ] || { echo "no demo save loads" >&2; exit 1; }

# A display number that is free.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" "$build/bin/VeskSaveEditor" --save-folder "$work/demo" "$save" &
editor=$!
sleep 4
mkdir -p "$root/docs"
DISPLAY=":$display" import -window root "$root/docs/screenshot.png"
echo "$root/docs/screenshot.png"
