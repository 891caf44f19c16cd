#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on Debian 12; does nothing when all is there.
set -euo pipefail
pkgs=(
  build-essential make cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-pdf-dev qt6-image-formats-plugins qt6-qpa-plugins libgl-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev x11proto-dev libfontconfig-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils xclip openbox imagemagick
  python3 fonts-dejavu-core time git clang-format
  qt6-svg-dev qt6-translations-l10n libxtst-dev xcompmgr
  clang libfuzzer-14-dev libclang-rt-14-dev
  desktop-file-utils appstream lintian dpkg-dev file man-db
  libpng-dev libxcb-shm0-dev libxcb-xinput-dev libxcb-composite0-dev
  kwin-wayland mutter sway xwayland grim wtype wl-clipboard pipewire libpipewire-0.3-dev
  libwayland-dev libwayland-bin librust-wayland-protocols-dev qt6-wayland dbus
  tesseract-ocr tesseract-ocr-eng swaybg
  xdg-desktop-portal xdg-desktop-portal-wlr wireplumber
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
