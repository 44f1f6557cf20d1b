#!/usr/bin/env bash
# Sets up and builds if needed, then runs the game: in a window when there is a display,
# otherwise headless (the game runs in real time with nothing on screen until Ctrl-C).
# Extra arguments go to the game: scripts/run.sh --size 1920x1080
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"

args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless." >&2
  echo "run: the game runs with nothing on screen until Ctrl-C; see README.md for automation." >&2
  args=(--headless "${args[@]}")
fi
exec "${MUFFORA_BUILD_DIR:-$ROOT/build}/muffora" "${args[@]}"
