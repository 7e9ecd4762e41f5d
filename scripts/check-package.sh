#!/usr/bin/env bash
# Builds the Debian package and checks it as a package manager would see it:
# its control data and file list, and both programs run from the package's
# files unpacked into a temporary root (no display needed for --version).
# Usage: scripts/check-package.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
deb=$("$root/scripts/package.sh" "$build" | tail -n 1)
version=$(sed -n 's/^project(VeskSaveEditor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

fail() { echo "package check: $*" >&2; exit 1; }
info=$(dpkg-deb --info "$deb")
for field in "Package: vesksaveeditor" "Version: $version" "Depends: .*libqt6core6" "Depends: .*libqt6svg6" \
             "Depends: .*zlib1g"; do
  grep -q "^ $field" <<<"$info" || fail "control data lacks '$field'"
done
contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/VeskSaveEditor ./usr/bin/vesk-save ./usr/share/VeskSaveEditor/VeskSaveEditor.ini \
            ./usr/share/applications/ ./usr/share/metainfo/ ./usr/share/mime/packages/ \
            ./usr/share/icons/hicolor/scalable/apps/ ./usr/share/man/man1/vesk-save.1.gz \
            ./usr/share/doc/vesksaveeditor/copyright; do
  grep -qF " $file" <<<"$contents" || fail "$file is not in the package"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
for program in VeskSaveEditor vesk-save; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$unpacked/usr/bin/$program" --version)
  [ "$out" = "$program $version" ] || fail "$program --version from the package prints '$out'"
done
echo "package $(basename "$deb"): control data, contents and both programs' --version checked"
