#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the demo and the tests need.
# Quick when everything is already there: apt runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libyaml-dev
  libcairo2-dev libx11-dev libfontconfig-dev fontconfig fonts-liberation fonts-wine
  libsndfile1-dev libsmf-dev
  xvfb xauth xdotool
  libxtst-dev
  amsynth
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
$SUDO apt-get update
$SUDO apt-get install -y "${missing[@]}"
