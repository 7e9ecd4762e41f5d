#!/usr/bin/env bash
# Builds the editor and the tool for 64-bit Windows on Qt for Windows (built
# once by build-qt-windows.sh and taken from its cache), packs them as a
# portable zip and a per-user installer, and tries both under Wine:
#   - the tool's round trips on generated saves, from the zip unpacked into a
#     folder with Cyrillic letters and spaces in its path;
#   - the Qt Test suites of the pages and the editor, on the offscreen platform;
#   - the installer: install, install again (an upgrade in place), uninstall
#     (the player's saves and history stay).
# Everything goes into build-windows-gui/ (the Wine prefix too); the zip and
# the installer end up in build-windows-gui/package/.
#
# Usage: scripts/windows-package.sh [BUILD_DIR]
#   VESK_WINDOWS_NEED_CACHE=1  skip (exit 0, saying why) when Qt for Windows is
#                              not cached yet, instead of building it (CI)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(realpath -m "${1:-build-windows-gui}")
started=$(date +%s)

if [ "${VESK_WINDOWS_NEED_CACHE:-0}" = 1 ] && ! qt=$(scripts/build-qt-windows.sh --cached-only 2>/dev/null); then
  echo "Windows packages skipped: Qt for Windows is not in the cache (scripts/build-qt-windows.sh builds it, about an hour on two cores)."
  exit 0
fi
scripts/ensure-deps.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev \
  wine wine64 nsis icoutils librsvg2-bin zip unzip qt6-translations-l10n
qt=$(scripts/build-qt-windows.sh | tail -n 1)
qt_built=$(date +%s)
mingw=x86_64-w64-mingw32

# The programs and the Qt Test suites, against that Qt. zlib and the C++
# runtime come as DLLs, as Qt's own libraries use them.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1
if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    "${launcher[@]}" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)"
built=$(date +%s)

# Wine, without a display and quiet; its prefix lives in the build folder.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
unset WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

# The DLLs a Windows program needs, found by following the import tables
# through Qt's bin folder and the MinGW runtime; system DLLs are left out.
dll_dirs=("$qt/bin" /usr/$mingw/lib "$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")"
  /usr/lib/gcc/$mingw/*-posix /usr/$mingw/bin)
find_dll() {
  local dir
  for dir in "${dll_dirs[@]}"; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}
needed_dlls() {
  local -A seen=()
  local queue=("$@") file name path
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r name; do
      [ -n "${seen[$name]:-}" ] && continue
      seen[$name]=1
      if path=$(find_dll "$name"); then
        echo "$path"
        queue+=("$path")
      fi
    done < <($mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done | sort -u
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=VeskSaveEditor-$version-windows-x64
package=$build/package
stage=$package/$name
rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
programs=("$build/bin/VeskSaveEditor.exe" "$build/bin/vesk-save.exe")
plugins=("$qt/plugins/platforms/qwindows.dll" "$qt/plugins/styles/qwindowsvistastyle.dll")
cp "${programs[@]}" "$stage/"
for plugin in "${plugins[@]}"; do  # into platforms/ and styles/, as Qt looks for them
  cp "$plugin" "$stage/$(basename "$(dirname "$plugin")")/"
done
needed_dlls "${programs[@]}" "${plugins[@]}" | xargs -r cp -t "$stage/"
$mingw-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
cp resources/VeskSaveEditor.ini dist/windows/qt.conf "$stage/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
sed 's/\r*$/\r/' LICENSE >"$stage/LICENSE.txt"
sed "s/@VERSION@/$version/; s/\r*\$/\r/" dist/windows/README.txt >"$stage/README.txt"
cp "$build/resources/VeskSaveEditor.ico" "$stage/"

zip_file=$package/$name.zip
rm -f "$zip_file"
(cd "$package" && zip -qr9 "$zip_file" "$name")

# The installer lists every staged file, so that it removes exactly those.
files_nsh=$package/files.nsh
{
  echo '!ifdef INSTALL_FILES'
  (cd "$stage" && find . -type d ! -name . | sed 's|^\./||' | sort) | while read -r dir; do
    printf '  CreateDirectory "$INSTDIR\\%s"\n' "${dir//\//\\}"
  done
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
    dir=$(dirname "$file")
    [ "$dir" = . ] && dir="" || dir="\\${dir//\//\\}"
    printf '  SetOutPath "$INSTDIR%s"\n  File "%s"\n' "$dir" "$stage/$file"
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!endif'
  echo '!ifdef UNINSTALL_FILES'
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
    printf '  Delete "$INSTDIR\\%s"\n' "${file//\//\\}"
  done
  (cd "$stage" && find . -type d ! -name . | sed 's|^\./||' | sort -r) | while read -r dir; do
    printf '  RMDir "$INSTDIR\\%s"\n' "${dir//\//\\}"
  done
  echo '!endif'
} >"$files_nsh"
setup=$package/VeskSaveEditor-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files_nsh" -DOUTFILE="$setup" dist/windows/installer.nsi
packed=$(date +%s)

echo "== Built"
ls -l "$zip_file" "$setup" | awk '{printf "   %s  %.1f MiB\n", $NF, $5 / 1048576}'

# Tried from the zip, unpacked where paths are hard.
status=0
try=$build/try
rm -rf "$try" && mkdir -p "$try/Папка с пробелом"
(cd "$try/Папка с пробелом" && unzip -q "$zip_file")
unpacked="$try/Папка с пробелом/$name"
WINEPATH="Z:${qt//\//\\}\\bin;Z:\\usr\\$mingw\\lib;Z:${dll_dirs[2]//\//\\}" \
  scripts/windows/try-tool.sh "$unpacked" "$build/bin/vesk-sample-gen.exe" "$try/tool" || status=1
scripts/windows/try-suites.sh "$build" "$qt" "${dll_dirs[@]}" || status=1
scripts/windows/try-installer.sh "$setup" "$stage" "$try/installer" || status=1
ended=$(date +%s)

echo "== Times: Qt $((qt_built - started)) s (cached when short), build $((built - qt_built)) s," \
  "packing $((packed - built)) s, tries under Wine $((ended - packed)) s"
[ "$status" -eq 0 ] && echo "Windows packages built and tried: $zip_file, $setup"
exit "$status"
