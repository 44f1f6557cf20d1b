#!/usr/bin/env bash
# Sets up and builds if needed, then runs the game: in a window when there is a display,
# otherwise headless, where the game plays one whole round by itself (--autoplay) and says
# where the photo of its cupcake went. Extra arguments go to the game:
#   scripts/run.sh --size 1920x1080        scripts/run.sh --seed 7 --pictures-dir /tmp/pics
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"

args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless." >&2
  drives=0
  for a in "${args[@]}"; do
    [[ "$a" == "--automation" || "$a" == "--autoplay" ]] && drives=1
  done
  if [[ $drives == 0 ]]; then
    echo "run: the game plays one round by itself and saves a photo into the gallery album;" >&2
    echo "run: its path is the last line below. See README.md for automation." >&2
    args=(--autoplay "${args[@]}")
  fi
  args=(--headless "${args[@]}")
fi
exec "${MUFFORA_BUILD_DIR:-$ROOT/build}/muffora" "${args[@]}"
