#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Quiet when everything is present; safe to run any number of times.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev zlib1g-dev
          qt6-base-dev qt6-svg-dev
          # the translations: lupdate/lrelease and Qt's own texts in Russian
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          # the installed tree and the package: icons rendered from SVG, the
          # validators of the desktop entry and the metainfo, the MIME
          # database, the manual pages' checker and the Debian package tools
          librsvg2-bin desktop-file-utils appstream shared-mime-info groff-base dpkg-dev
          # Intel ISA-L's inflater: the programs open saves with it where the
          # build finds it (zlib otherwise), the save benchmark compares the two
          libisal-dev
          # the tests validate the tool's JSON output against its schema files
          python3 python3-jsonschema)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
