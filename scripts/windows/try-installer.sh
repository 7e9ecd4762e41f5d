#!/usr/bin/env bash
# The installer under Wine: a silent per-user install, a second run over it
# (an upgrade in place), and the uninstaller, which must remove every file it
# installed, its Start-menu entry and its registry keys, and keep the player's
# saves, backup history and settings.
#   scripts/windows/try-installer.sh SETUP_EXE STAGED_FOLDER WORK_FOLDER
# Needs WINEPREFIX set.
set -euo pipefail
setup=$1 stage=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failures=0 checks=0
expect() {  # expect DESCRIPTION TEST...
  local what=$1
  shift
  checks=$((checks + 1))
  if ! "$@" >/dev/null 2>&1; then
    failures=$((failures + 1))
    echo "   FAILED: $what"
  fi
}
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
registry_has() { wine reg query "$1" >/dev/null 2>&1; }
every_staged_file_in() {
  local target=$1 file
  while read -r file; do
    cmp -s "$stage/$file" "$target/$file" || return 1
  done < <(cd "$stage" && find . -type f | sed 's|^\./||')
}
nothing_staged_left_in() {
  local target=$1 file
  while read -r file; do
    [ ! -e "$target/$file" ] || return 1
  done < <(cd "$stage" && find . -type f | sed 's|^\./||')
}

echo "== The installer under Wine"
local_app_data=$(unix_path "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
app_data=$(unix_path "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
target="$local_app_data/Programs/VeskSaveEditor"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/VeskSaveEditor.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeskSaveEditor'
rm -rf "$target"

wine "$setup" /S && wineserver --wait
expect "installed into Local AppData\\Programs\\VeskSaveEditor" every_staged_file_in "$target"
expect "an uninstaller beside the programs" test -f "$target/Uninstall.exe"
expect "a Start-menu entry" test -f "$shortcut"
expect "an entry in Apps & features" registry_has "$uninstall_key"
expect "\"Open with\" for .sav" registry_has 'HKCU\Software\Classes\.sav\OpenWithProgids'
expect "no default program for .sav" bash -c '! wine reg query "HKCU\Software\Classes\.sav" /ve 2>/dev/null | grep -q VeskSaveEditor'

# The player's own files, which nothing may remove.
documents=$(unix_path "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')")/Documents
mkdir -p "$documents/Веск/Save" "$local_app_data/VeskSaveEditor/backups/x"
echo save >"$documents/Веск/Save/мой.sav"
echo history >"$local_app_data/VeskSaveEditor/backups/x/1.sav"
echo mine >"$target/заметки игрока.txt"

wine "$setup" /S && wineserver --wait
expect "a second run upgrades in place" every_staged_file_in "$target"
expect "one entry after the upgrade" test "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | grep -c 'Uninstall\\VeskSaveEditor')" = 1

wine "$target/Uninstall.exe" /S && wineserver --wait
# The uninstaller copies itself away and runs from there: give it a moment.
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e "$target/Uninstall.exe" ] || break; sleep 1; done
expect "every installed file removed" nothing_staged_left_in "$target"
expect "the uninstaller removed" test ! -e "$target/Uninstall.exe"
expect "the Start-menu entry removed" test ! -e "$shortcut"
expect "the Apps & features entry removed" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
expect "\"Open with\" removed" bash -c "! wine reg query 'HKCU\Software\Classes\VeskSaveEditor.Save' >/dev/null 2>&1"
expect "the player's save kept" test -f "$documents/Веск/Save/мой.sav"
expect "the backup history kept" test -f "$local_app_data/VeskSaveEditor/backups/x/1.sav"
expect "a file the player put into the folder kept" test -f "$target/заметки игрока.txt"
rm -rf "$documents/Веск" "$local_app_data/VeskSaveEditor/backups/x" "$target"

echo "   $checks checks, $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
