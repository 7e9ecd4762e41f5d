#!/usr/bin/env bash
# Builds Qt for Windows from the distribution's own Qt sources (qt6-base and
# qt6-svg, the version of the installed host Qt) with the distribution's
# MinGW-w64, with only what the programs use: Core, Gui, Widgets, Test, the
# windows platform plugin, the Windows styles and (when its source can be
# fetched) Svg. The result goes into
# a cache folder outside the clone, keyed by the version and the options, and
# is reused when it is there: the build takes about an hour on two cores.
#
# Usage: scripts/build-qt-windows.sh        prints the Qt prefix as its last line
#        scripts/build-qt-windows.sh --cached-only   the same, or exit 1 when
#                                           the cache does not hold it yet
# VESK_QT_CACHE sets the cache folder (default ~/.cache/VeskSaveEditor-build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

version=6.4.2
options=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  # The distribution's source leaves out the tablet library the Windows
  # plugin would include; without Direct2D, DirectWrite 3 must go too.
  -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF
)
key=$(printf '%s\n' "$version" "${options[@]}" | sha256sum | cut -c1-12)
cache=${VESK_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/VeskSaveEditor-build}
prefix=$cache/qt-$version-mingw-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
[ "${1:-}" = --cached-only ] && exit 1

"$root/scripts/ensure-deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev

# The sources come from the distribution's source packages: they need a
# deb-src entry once.
work=$cache/work-$key
mkdir -p "$work"
fetch_source() {
  local package=$1 exact
  # The same Debian version as the host Qt's, whose tools the build uses.
  exact=$(dpkg-query -W -f='${Version}' "$package-dev")
  case "$exact" in "$version"*) ;; *) echo "$package-dev is $exact, not $version" >&2; exit 1 ;; esac
  if ! ls -d "$work/$package"-*/ >/dev/null 2>&1; then
    if ! (cd "$work" && apt-get source -qq "$package=$exact" >/dev/null 2>&1); then
      local list=/etc/apt/sources.list.d/vesk-deb-src.sources
      if [ ! -f "$list" ]; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' >"$list"
        apt-get update -qq
      fi
      (cd "$work" && apt-get source -qq "$package=$exact" >/dev/null)
    fi
  fi
  ls -d "$work/$package"-*/ | head -n 1
}
base_src=$(fetch_source qt6-base)
# Svg is built when its source can be had (the package mirror has answered
# 404 for qt6-svg's source tarball); without it the programs must not need
# QtSvg on Windows.
svg_src=$(fetch_source qt6-svg 2>/dev/null) || { echo "qt6-svg's source cannot be fetched: Qt Svg left out" >&2; svg_src=""; }

# Qt's libraries are DLLs linked against the MinGW runtime DLLs (the
# project's own toolchain file links programs statically instead).
toolchain=$work/mingw-shared.cmake
cat >"$toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

jobs=${VESK_QT_JOBS:-$(nproc)}
if [ ! -f "$work/base-build/build.ninja" ]; then
  cmake -S "$base_src" -B "$work/base-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}"
fi
cmake --build "$work/base-build" -j "$jobs"
cmake --install "$work/base-build"

if [ -n "$svg_src" ] && [ ! -f "$work/svg-build/build.ninja" ]; then
  cmake -S "$svg_src" -B "$work/svg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
fi
if [ -n "$svg_src" ]; then
  cmake --build "$work/svg-build" -j "$jobs"
  cmake --install "$work/svg-build"
fi

# Qt's own translations are the same on every system: the distribution's,
# where Qt for Windows looks for them (the programs' tests use this prefix).
"$root/scripts/ensure-deps.sh" qt6-translations-l10n
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"

touch "$prefix/.complete"
echo "$prefix"
