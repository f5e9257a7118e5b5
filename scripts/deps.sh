#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing need. Idempotent: it asks apt only
# for what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth libx11-dev libxext-dev libxrender-dev libopenmpt-dev libxmp-dev
  # SDL draws its X11 message boxes (start-up and save errors) in the X server's core fonts; without
  # them a box cannot open and its text reaches stderr alone.
  xfonts-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
