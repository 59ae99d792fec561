#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, where missing: the
# Linux build, and the Windows release with its tests under Wine (MinGW-w64, Wine, NSIS;
# Qt for Windows itself is built from Debian's source by scripts/build-qt-windows.sh).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev libxcb1-dev libxcb-xtest0-dev qt6-translations-l10n
  fonts-ipafont-gothic fonts-liberation
  xclip
  xvfb xauth xdotool x11-utils time imagemagick openbox
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pytest python3-xlib
  orca speech-dispatcher espeak-ng
  desktop-file-utils appstream dpkg-dev file fakeroot lintian man-db
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 nsis tcl osslsigncode openssl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
