#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the program and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang pkg-config libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  libepoxy-dev libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev
  libstb-dev libpng-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2
  xvfb xauth xdotool x11-apps x11-utils imagemagick libx11-dev openbox wmctrl
  desktop-file-utils shared-mime-info
  lintian appstream dpkg-dev fakeroot file mandoc man-db librsvg2-bin libglib2.0-bin
  libtinygltf-dev nlohmann-json3-dev
  libassimp-dev assimp-utils lib3mf-dev libcairo2-dev admesh prusa-slicer
  strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm carry the glTF validator the export tests use; a machine that has them
# from elsewhere keeps its own (Debian's npm would conflict with it).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Khronos glTF validator, from npm, into the checkout's .tools/.
validator_version=2.0.0-dev.3.10
tools=$(cd "$(dirname "$0")/.." && pwd)/.tools
if ! grep -qs "\"version\": \"$validator_version\"" "$tools/node_modules/gltf-validator/package.json"; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --no-save --loglevel=error \
    "gltf-validator@$validator_version"
fi
