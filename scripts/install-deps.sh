#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the demo and the tests need.
# Quick when everything is already there: apt runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format ccache
  libyaml-dev
  libcairo2-dev libx11-dev libfontconfig-dev fontconfig fonts-liberation fonts-wine
  libsndfile1-dev libfftw3-dev
  xvfb xauth xdotool
  libxtst-dev
  amsynth
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine32 wine64
  # qemu-i386-static: the 32-bit wine where the kernel cannot start 32-bit programs (scripts/wine32.sh)
  qemu-user-static
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 (the Windows tests' 32-bit wine) is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update
$SUDO apt-get install -y "${missing[@]}"
