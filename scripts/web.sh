#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, page.js, muffora.js,
# muffora.wasm, muffora.data) with Debian's emscripten, on a fresh Debian 12 machine:
# installs the packages it needs, builds SDL2, SDL2_mixer, SDL2_ttf, FreeType and SQLite
# from Debian's source packages once into a cache folder, then the game.
#   scripts/web.sh            build
#   scripts/web.sh serve [P]  build, then serve build-web/ on http://127.0.0.1:P/ (default 8080)
# MUFFORA_WEB_CACHE: the cache folder (default ~/.cache/muffora-web); MUFFORA_JOBS: parallel
# jobs (default: the number of cores).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/build-web"
TREE="$ROOT/build-web-cmake"
CACHE="${MUFFORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/muffora-web}"
JOBS="${MUFFORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Debian's source packages the web libraries are built from.
SOURCES=(libsdl2 libsdl2-mixer libsdl2-ttf freetype sqlite3)
PACKAGES=(emscripten nodejs cmake ninja-build build-essential dpkg-dev xz-utils tcl libstb-dev
  nlohmann-json3-dev fonts-dejavu-core fonttools sox libsox-fmt-all espeak-ng vorbis-tools)

# Debian's emscripten runs offline with its own node modules and no fetch in node.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS="--no-experimental-fetch"

timings=()
phase() {  # phase NAME COMMAND...: runs it and notes how long it took
  local name="$1" start=$SECONDS
  shift
  "$@"
  timings+=("$name $((SECONDS - start))s")
}

apt_private() {  # apt-get on the cache's own source lists, leaving the system's alone
  apt-get -o Dir::Etc::SourceList="$CACHE/apt/sources.list" -o Dir::Etc::SourceParts="$CACHE/apt/parts" \
    -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache" \
    -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1 "$@"
}

fetch_sources() {
  mkdir -p "$CACHE/apt/parts" "$CACHE/apt/lists/partial" "$CACHE/apt/cache/archives/partial" "$CACHE/src"
  local mirror="${MUFFORA_DEBIAN_MIRROR:-http://deb.debian.org}"
  local key="signed-by=/usr/share/keyrings/debian-archive-keyring.gpg"
  cat >"$CACHE/apt/sources.list" <<LIST
deb-src [$key] $mirror/debian bookworm main
deb-src [$key] $mirror/debian bookworm-updates main
deb-src [$key] $mirror/debian-security bookworm-security main
LIST
  apt_private update -qq
  # The source packages are checked against the archive's signed index as they come.
  (cd "$CACHE/src" && apt_private source --download-only -qq "${SOURCES[@]}")
  local dsc
  for dsc in "$CACHE"/src/*.dsc; do
    local dir="$CACHE/src/$(basename "$dsc" .dsc)"
    # dpkg-source says it cannot check the uploader's signature (the Debian keyring is not
    # installed); the files were already checked against the archive's signed index.
    [[ -d "$dir" ]] || (cd "$CACHE/src" && dpkg-source -x "$dsc" "$dir" >"$dir.log" 2>&1) || {
      cat "$dir.log" >&2
      return 1
    }
  done
}

# The unpacked source folder of a source package (the newest when several are there).
source_dir() {
  local d
  d="$(ls -d "$CACHE"/src/"$1"_*/ 2>/dev/null | sort -V | tail -n 1)"
  [[ -n "$d" ]] || { echo "web: no unpacked source of $1 in $CACHE/src" >&2; exit 1; }
  echo "${d%/}"
}

# SQLite's single-file source is generated from its source tree by its own host tools.
sqlite_amalgamation() {
  local src
  src="$(source_dir sqlite3)"
  mkdir -p "$CACHE/sqlite"
  (cd "$CACHE/sqlite" && "$src/configure" --disable-tcl >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null)
}

build_libraries() {
  emcmake cmake -S "$ROOT/scripts/web/deps" -B "$CACHE/deps-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$CACHE/prefix" -DSDL2_SRC="$(source_dir libsdl2)" \
    -DMIXER_SRC="$(source_dir libsdl2-mixer)" -DTTF_SRC="$(source_dir libsdl2-ttf)" \
    -DFREETYPE_SRC="$(source_dir freetype)" -DSQLITE_AMALGAMATION="$CACHE/sqlite" >/dev/null
  ninja -C "$CACHE/deps-build" -j"$JOBS" install >/dev/null
  # Header-only libraries come from Debian's packages as they are.
  mkdir -p "$CACHE/prefix/include/stb"
  cp -r /usr/include/nlohmann "$CACHE/prefix/include/"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$CACHE/prefix/include/stb/"
}

# What the libraries were built from: a change to any of it builds them again.
libraries_key() {
  {
    cat "$ROOT/scripts/web/deps/CMakeLists.txt"
    ls -d "$CACHE"/src/*/ 2>/dev/null
    dpkg-query -W -f='${Version}\n' emscripten
  } | sha256sum | cut -d' ' -f1
}

libraries() {
  local stamp="$CACHE/prefix/.built-from"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$(libraries_key)" ]]; then return 0; fi
  echo "web: building the libraries from Debian's sources into $CACHE (once)"
  rm -rf "$CACHE/prefix" "$CACHE/deps-build"
  phase sources fetch_sources
  phase sqlite-source sqlite_amalgamation
  phase libraries build_libraries
  libraries_key >"$stamp"
}

game() {
  emcmake cmake -S "$ROOT" -B "$TREE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMUFFORA_WEB_DEPS="$CACHE/prefix" \
    -DMUFFORA_WEB_OUT="$OUT" -DMUFFORA_TESTS=OFF -DMUFFORA_BENCH=OFF >/dev/null
  ninja -C "$TREE" -j"$JOBS"
}

build() {
  source "$ROOT/scripts/packages.sh"
  ensure_packages "${PACKAGES[@]}"
  libraries
  phase game game
  echo "web: built $OUT ($(printf '%s, ' "${timings[@]}" | sed 's/, $//'))"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    build
    exec node "$ROOT/scripts/web/serve.mjs" "$OUT" "${2:-8080}"
    ;;
  *)
    echo "usage: scripts/web.sh [build | serve [PORT]]" >&2
    exit 2
    ;;
esac
