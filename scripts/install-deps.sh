#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and re-render
# its artwork. Does nothing when all of them are present. Runs apt through sudo when
# not root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # libraries the game links
  libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev libgtk-3-dev
  # the Japanese gothic face the game draws its text with
  fonts-ipafont-gothic
  # tests, display tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xdotool x11-utils imagemagick
  # the whole-program benchmark's start-up probe reads the X server directly
  libx11-dev
  # re-rendering the artwork
  librsvg2-bin libjpeg-turbo-progs python3 fonts-mplus fonts-rocknroll
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_prefix[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
