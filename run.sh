#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo saves and starts the editor on them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
extra=()
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && extra=(xvfb xauth)
"$root/scripts/ensure-deps.sh" "${extra[@]}"
"$root/scripts/build.sh" "$root/build"

bin=$root/build/bin
demo=$root/build/demo
if [ -x "$bin/vesk-sample-gen" ]; then
  "$bin/vesk-sample-gen" demo "$demo"
fi

if [ -x "$bin/VeskSaveEditor" ]; then
  cmd=("$bin/VeskSaveEditor" --save-folder "$demo" "$@")
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running the editor under a virtual X server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "${cmd[@]}"
  fi
  exec "${cmd[@]}"
fi

# Until the editor exists, show what the core reads from the demo saves.
if [ -x "$bin/vesk-save" ]; then
  exec "$bin/vesk-save" list "$demo/Save"
fi
echo "Built in $root/build; the editor is not part of this build yet."
