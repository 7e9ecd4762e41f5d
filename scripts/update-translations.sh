#!/usr/bin/env bash
# Brings translations/*.ts up to date with the texts in the sources (new
# texts arrive unfinished; texts gone from the sources are dropped). Then
# translate the new entries in Qt Linguist (linguist translations/...ts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
cd "$root"
"$lupdate" -no-obsolete -locations none -source-language ru -target-language en \
    appcore app views cli resources -ts translations/vesksaveeditor_en.ts
