#!/usr/bin/env bash
# Sets up, checks the sources (includes within the layers, the format of the C++ files, timed
# calls and messages in the typed form), then builds with warnings as errors and runs every
# test; then builds again with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
# and runs every test there; then builds the game for the browser and plays it in Chromium
# (scripts/web-test.sh).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"
bash "$ROOT/scripts/setup.sh" --no-build

echo "test: source checks"
bash "$ROOT/scripts/check_layers.sh" "$ROOT"
bash "$ROOT/scripts/check_format.sh" "$ROOT"
bash "$ROOT/scripts/check_typed_calls.sh"

# No test needs a display or a sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "test: build/ with warnings as errors"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUFFORA_WERROR=ON >/dev/null
ninja -C "$ROOT/build"
(cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS")

echo "test: build-asan/ with the sanitizers"
cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMUFFORA_WERROR=ON \
  -DMUFFORA_SANITIZE=ON -DMUFFORA_BENCH=OFF >/dev/null
ninja -C "$ROOT/build-asan"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
(cd "$ROOT/build-asan" && ctest --output-on-failure -j"$JOBS")

echo "test: the browser build in Chromium"
bash "$ROOT/scripts/web-test.sh"
