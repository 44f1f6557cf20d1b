#!/usr/bin/env bash
# Sets up and builds if needed, then runs the game: in a window when there is a display,
# otherwise headless, where the game plays one whole round by itself (--autoplay) and says
# where the photo of its cupcake went. Extra arguments go to the game:
#   scripts/run.sh --size 1920x1080        scripts/run.sh --seed 7 --pictures-dir /tmp/pics
# --help and --version only print: nothing is installed, built or started.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME="${MUFFORA_BUILD_DIR:-$ROOT/build}/muffora"

for a in "$@"; do
  case "$a" in
    --help | -h | --version)
      if [[ -x "$GAME" ]]; then exec "$GAME" "$a"; fi
      if [[ "$a" == --version ]]; then
        echo "muffora is not built yet (scripts/setup.sh builds it into build/)"
      else
        echo "Usage: scripts/run.sh [game options]"
        echo "Installs what is missing, builds build/muffora and runs it; without a display it runs headless."
        echo "The game is not built yet, so its own options cannot be listed: scripts/setup.sh builds it."
      fi
      exit 0
      ;;
  esac
done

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
exec "$GAME" "${args[@]}"
