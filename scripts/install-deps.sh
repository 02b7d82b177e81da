#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and re-render
# its artwork. Does nothing when all of them are present. Runs apt through sudo when
# not root.
#
#   scripts/install-deps.sh            the Linux build
#   scripts/install-deps.sh --windows  also the Windows cross build and its tests under
#                                      Wine; enables source packages for the machine's
#                                      own apt sources, since the Windows libraries are
#                                      built from Debian's sources (build-windows-deps.sh)
set -euo pipefail

windows=0
if [ "${1:-}" = "--windows" ]; then
  windows=1
fi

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
  # re-rendering the artwork
  librsvg2-bin libjpeg-turbo-progs python3 fonts-mplus fonts-rocknroll
)
if [ "$windows" -eq 1 ]; then
  packages+=(
    # the cross toolchain (posix threads: std::thread and std::mutex) and its zlib
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    # fetching and building the other libraries from Debian's source packages
    dpkg-dev autoconf automake libtool make
    # running the Windows binaries here, and packing the release archive
    wine wine64 zip
  )
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi

# Source packages from the same archive the machine installs from: every deb822 stanza
# that offers binaries also offers sources, and every one-line "deb" entry gets its
# "deb-src" twin. Nothing is changed when sources are already enabled.
enable_source_packages() {
  local changed=0 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    if grep -Eq '^Types:.*\bdeb\b' "$file" && ! grep -Eq '^Types:.*deb-src' "$file"; then
      "${sudo_prefix[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$file"
      changed=1
    fi
  done
  local list=/etc/apt/sources.list twin=/etc/apt/sources.list.d/tobimeku-deb-src.list
  if [ -f "$list" ] && grep -Eq '^deb[[:space:]]' "$list" && ! grep -Eq '^deb-src[[:space:]]' "$list" &&
    [ ! -f "$twin" ]; then
    sed -n -E 's/^deb([[:space:]])/deb-src\1/p' "$list" | "${sudo_prefix[@]}" tee "$twin" >/dev/null
    changed=1
  fi
  if [ "$changed" -eq 1 ] || ! apt-cache showsrc libpng1.6 >/dev/null 2>&1; then
    "${sudo_prefix[@]}" apt-get update -qq
  fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "$windows" -eq 1 ]; then
  enable_source_packages
fi

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
"${sudo_prefix[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
