#!/usr/bin/env bash
# The packaging check: builds the Debian package from a build folder (default build/),
# unpacks it into a scratch root, checks that it holds a whole game and that apt would
# install it here, and starts the unpacked game headless: it must show the main menu
# with its own assets and quit with status 0. Usage: scripts/check_package.sh [BUILD_DIR]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
fail() { echo "package: $*" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
rm -f "$BUILD"/muffora_*.deb
(cd "$BUILD" && cpack -G DEB >"$scratch/cpack" 2>&1) || fail "cpack -G DEB failed in $BUILD: $(cat "$scratch/cpack")"
debs=("$BUILD"/muffora_*.deb)
[[ -f "${debs[0]}" ]] || fail "cpack made no muffora_*.deb in $BUILD"
deb="${debs[0]}"
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/muffora usr/share/applications/muffora.desktop \
  usr/share/icons/hicolor/scalable/apps/muffora.svg usr/share/muffora/assets/scene/scene.json \
  usr/share/muffora/assets/config.json usr/share/muffora/assets/sounds/shine.ogg \
  usr/share/muffora/assets/privacy/policy.html; do
  [[ -f "$scratch/root/$f" ]] || fail "$(basename "$deb") has no /$f"
done
[[ "$(dpkg-deb -f "$deb" Package)" == muffora ]] || fail "the package is not named muffora"

# apt would install it here: everything it depends on is installed or in an archive.
apt-get install -s "$deb" >"$scratch/apt" 2>&1 || fail "apt-get cannot install $(basename "$deb"): $(tail -5 "$scratch/apt")"
grep -q "^Inst muffora " "$scratch/apt" || fail "apt-get would not install muffora: $(tail -5 "$scratch/apt")"

reply="$(printf '%s\n' '{"cmd":"advance","frames":2}' '{"cmd":"state"}' '{"cmd":"quit"}' |
  env -u MUFFORA_ASSETS SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$scratch/root/usr/bin/muffora" --headless --automation --data-dir "$scratch/data" \
    --pictures-dir "$scratch/pictures" 2>"$scratch/stderr")" ||
  fail "the unpacked game did not quit cleanly: $(cat "$scratch/stderr")"
grep -q '"stack":\["MainMenu"\]' <<<"$reply" || fail "the unpacked game does not show the main menu: $reply"
grep -q "starting (assets $scratch/root/usr/share/muffora/assets," "$scratch/stderr" ||
  fail "the unpacked game did not use its own assets: $(head -3 "$scratch/stderr")"
echo "package: $(basename "$deb") unpacks into a scratch root and its game starts on the main menu"
