#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree:
# the files are where desktops look for them, the programs run from there
# without a display, the validators accept the desktop entry and the
# metainfo, the MIME database knows a save by its content, and the programs
# find their installed settings file.
set -uo pipefail
cmake=$1 build=$2 probe=$3 samplegen=$4 version=$5 appid=$6 mimetype=$7 gui=$8
case $gui in ON|on|1|TRUE|true) gui=1 ;; *) gui=0 ;; esac

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
share=$prefix/share
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# Runs a program with no display and no data folders but those given.
# The programs speak Russian here: the checks read their Russian help.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL LC_MESSAGES=ru_RU.UTF-8 XDG_CONFIG_HOME="$tmp/nowhere" XDG_DATA_HOME="$tmp/nowhere" "$@"; }

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
}

# The files, where desktops, man and bash look for them.
expected=(bin/vesk-save share/VeskSaveEditor/VeskSaveEditor.ini share/man/man1/vesk-save.1.gz
          share/bash-completion/completions/vesk-save "share/mime/packages/$appid.xml"
          share/doc/vesksaveeditor/copyright share/doc/vesksaveeditor/changelog.gz)
programs=(vesk-save)
if ((gui)); then
  programs+=(VeskSaveEditor)
  expected+=(bin/VeskSaveEditor share/man/man1/VeskSaveEditor.1.gz "share/applications/$appid.desktop"
             "share/metainfo/$appid.metainfo.xml" "share/icons/hicolor/scalable/apps/$appid.svg")
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$appid.png")
  done
fi
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done
if ((gui)); then
  for size in 16 48 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$appid.png
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims, not ${size}x${size}"
  done
fi

# --version from the prefix with no display at all; usage errors likewise.
for program in "${programs[@]}"; do
  out=$(nodisplay "$prefix/bin/$program" --version 2>"$tmp/err")
  status=$?
  [ $status -eq 0 ] && [ "$out" = "$program $version" ] ||
    fail "$program --version: status $status, '$out' $(cat "$tmp/err")"
  nodisplay "$prefix/bin/$program" --no-such-option >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ $status -eq 2 ] && [ ! -s "$tmp/out" ] && grep -q -- "--help" "$tmp/err" ||
    fail "$program --no-such-option: status $status, stdout '$(cat "$tmp/out")', stderr '$(cat "$tmp/err")'"
done
if ((gui)); then
  nodisplay "$prefix/bin/VeskSaveEditor" -h >"$tmp/out" 2>&1 && grep -q -- "--save-folder DIR" "$tmp/out" ||
    fail "VeskSaveEditor -h does not print the help: $(cat "$tmp/out")"
  nodisplay "$prefix/bin/VeskSaveEditor" a.sav b.sav >"$tmp/out" 2>&1
  [ $? -eq 2 ] || fail "VeskSaveEditor with two saves does not stop with a usage error"
fi

# The validators desktops and software centres use.
if ((gui)); then
  desktop-file-validate "$share/applications/$appid.desktop" >"$tmp/out" 2>&1 || {
    cat "$tmp/out" >&2
    fail "desktop-file-validate"
  }
  appstreamcli validate --no-net "$share/metainfo/$appid.metainfo.xml" >"$tmp/out" 2>&1 || {
    cat "$tmp/out" >&2
    fail "appstreamcli validate --no-net"
  }
fi
for page in "$share"/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# The bash completion: its words at a few positions of the command line.
completion_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vesk_save; echo "${COMPREPLY[*]}"' \
    _ "$share/bash-completion/completions/vesk-save" "$@" 2>&1
}
[ "$(completion_words vesk-save re)" = "rename retype restriction resave restore" ] ||
  fail "completion of commands: $(completion_words vesk-save re)"
[ "$(completion_words vesk-save --wait 5 b)" = "backups" ] ||
  fail "completion after --wait: $(completion_words vesk-save --wait 5 b)"
[ "$(completion_words vesk-save restore slot.sav --fi)" = "--first" ] ||
  fail "completion of restore's options: $(completion_words vesk-save restore slot.sav --fi)"
[ "$(completion_words vesk-save help app)" = "apply" ] ||
  fail "completion of help's command: $(completion_words vesk-save help app)"
[ "$(completion_words vesk-save --settings my.ini vars slot.sav '')" = "global local" ] ||
  fail "completion of a list name: $(completion_words vesk-save --settings my.ini vars slot.sav '')"
[ "$(completion_words vesk-save pers slot.sav Артём ability3)" = "ability3 ability30 ability31 ability32 ability33 ability34 ability35 ability36 ability37 ability38" ] ||
  fail "completion of a character field: $(completion_words vesk-save pers slot.sav Артём ability3)"
[ "$(completion_words vesk-save restriction slot.sav map_movement '')" = "allowed forbidden" ] ||
  fail "completion of a restriction state"

# The MIME type, as an installed system sees it: the package's type merged
# into one database with the system's own types (which give *.sav to SPSS
# data). A save is known by its content under any name and wins *.sav; an
# SPSS file stays SPSS; a text file or another program's binary file named
# like a save is not claimed.
mime=$tmp/merged/mime
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/*.xml "$mime/packages/"
cp "$share/mime/packages/$appid.xml" "$mime/packages/"
update-mime-database "$mime" >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; fail "update-mime-database"; }
mkdir -p "$tmp/files"
"$samplegen" save "$tmp/files/slot.sav" >/dev/null || fail "vesk-sample-gen save"
cp "$tmp/files/slot.sav" "$tmp/files/no-extension"
cp "$tmp/files/slot.sav" "$tmp/files/renamed.dat"
printf 'Not a save, only a note.\n' >"$tmp/files/x.sav"
printf '\001\002\003\000other game\000\377\376' >"$tmp/files/other-game.sav"
printf '$FL2@(#) SPSS DATA FILE MS Windows 21.0.0\002\000\000\000' >"$tmp/files/survey.sav"
XDG_DATA_DIRS=$tmp/merged XDG_DATA_HOME=$tmp/nowhere "$probe" "$tmp"/files/* >"$tmp/types"
for name in slot.sav no-extension renamed.dat; do
  grep -qx "$tmp/files/$name	$mimetype" "$tmp/types" || fail "$name is not $mimetype: $(cat "$tmp/types")"
done
for name in x.sav other-game.sav survey.sav; do
  grep -q "^$tmp/files/$name	$mimetype\$" "$tmp/types" && fail "$name is taken for a save: $(cat "$tmp/types")"
done
grep -qx "$tmp/files/survey.sav	application/x-spss-sav" "$tmp/types" ||
  fail "an SPSS file is no longer SPSS: $(cat "$tmp/types")"
# GLib's reading of the same database, as GTK file managers see it.
if command -v gio >/dev/null 2>&1; then
  gio_type() {
    XDG_DATA_DIRS=$tmp/merged XDG_DATA_HOME=$tmp/nowhere gio info -a standard::content-type "$1" 2>/dev/null |
      sed -n 's/^ *standard::content-type: //p'
  }
  [ "$(gio_type "$tmp/files/slot.sav")" = "$mimetype" ] || fail "gio: slot.sav is $(gio_type "$tmp/files/slot.sav")"
  [ "$(gio_type "$tmp/files/survey.sav")" = "application/x-spss-sav" ] ||
    fail "gio: survey.sav is $(gio_type "$tmp/files/survey.sav")"
fi

# The settings file: the installed programs find the installed one (no XDG
# folder holds one), read it (the save's party gets its names) and name it
# in --help; a copy beside the program comes first; without any they say
# where they looked.
installed_ini=$share/VeskSaveEditor/VeskSaveEditor.ini
for program in "${programs[@]}"; do
  nodisplay XDG_DATA_DIRS="$tmp/nowhere" "$prefix/bin/$program" --help >"$tmp/out" 2>&1
  grep -q "Файл настроек: $installed_ini\$" "$tmp/out" || fail "$program --help does not name $installed_ini: $(tail -n 3 "$tmp/out")"
done
nodisplay XDG_DATA_DIRS="$tmp/nowhere" "$prefix/bin/vesk-save" dump "$tmp/files/slot.sav" >"$tmp/out" 2>"$tmp/err" ||
  fail "the installed vesk-save cannot read a save: $(cat "$tmp/err")"

cp "$installed_ini" "$prefix/bin/"
nodisplay XDG_DATA_DIRS="$tmp/nowhere" "$prefix/bin/vesk-save" --help | grep -q "Файл настроек: $prefix/bin/VeskSaveEditor.ini\$" ||
  fail "a settings file beside the program does not come first"
rm "$prefix/bin/VeskSaveEditor.ini"

mkdir -p "$tmp/xdg/VeskSaveEditor"
mv "$installed_ini" "$tmp/xdg/VeskSaveEditor/"
nodisplay XDG_DATA_DIRS="$tmp/nowhere:$tmp/xdg" "$prefix/bin/vesk-save" dump "$tmp/files/slot.sav" >/dev/null 2>"$tmp/err" ||
  fail "the settings file in XDG_DATA_DIRS is not found: $(cat "$tmp/err")"

nodisplay XDG_DATA_DIRS="$tmp/nowhere" "$prefix/bin/vesk-save" dump "$tmp/files/slot.sav" >"$tmp/out" 2>"$tmp/err"
status=$?
[ $status -eq 1 ] && [ ! -s "$tmp/out" ] || fail "vesk-save without a settings file: status $status"
for place in "$prefix/bin/VeskSaveEditor.ini" "$installed_ini" "$tmp/nowhere/VeskSaveEditor/VeskSaveEditor.ini"; do
  grep -qF "$place" "$tmp/err" || fail "the message without a settings file does not name $place: $(cat "$tmp/err")"
done

if [ $failures -gt 0 ]; then
  echo "$failures check(s) of the installed tree failed" >&2
  exit 1
fi
echo "installed tree in a temporary prefix: all checks passed"
