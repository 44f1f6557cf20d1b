#!/usr/bin/env bash
# Makes a fresh Debian 12 machine ready: installs the missing packages and builds the game in
# build/ (the build makes the sounds too). Usage: scripts/setup.sh [--no-build]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${MUFFORA_BUILD_DIR:-$ROOT/build}"
DO_BUILD=1
[[ "${1:-}" == "--no-build" ]] && DO_BUILD=0

PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libsdl2-mixer-dev libvorbis-dev
  libsdl2-ttf-dev librsvg2-dev libcairo2-dev zlib1g-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev
  libgmock-dev libbenchmark-dev fonts-dejavu-core sox libsox-fmt-all espeak-ng vorbis-tools
  xvfb xauth clang-format dpkg-dev file)

source "$ROOT/scripts/packages.sh"
ensure_packages "${PACKAGES[@]}"

if ((DO_BUILD)); then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${MUFFORA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  ninja -C "$BUILD_DIR" muffora
fi
