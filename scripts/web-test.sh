#!/usr/bin/env bash
# The browser tests: builds the page (scripts/web.sh), installs Debian's Chromium and the
# pinned playwright-core (tests/web/package-lock.json), then plays the page in Chromium at
# phone sizes with touch (tests/web/*.test.mjs). The desktop build in build/ (when there)
# answers the same automation commands for comparison.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/packages.sh"
ensure_packages chromium nodejs
# npm may come with Node.js itself (NodeSource's package) or as Debian's own package.
command -v npm >/dev/null 2>&1 || ensure_packages npm
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if ((node_major < 18)); then
  echo "web-test: playwright-core $(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' "$ROOT/tests/web/package.json") needs Node.js 18 or later; this is $(node --version)" >&2
  exit 1
fi

bash "$ROOT/scripts/web.sh"

echo "web-test: playwright-core from the lock file"
(cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

# Playwright drives the system's Chromium: it must never fetch a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
export MUFFORA_CHROMIUM="${MUFFORA_CHROMIUM:-$(command -v chromium)}"
if [[ -z "${MUFFORA_DESKTOP_BINARY:-}" && -x "$ROOT/build/muffora" ]]; then
  export MUFFORA_DESKTOP_BINARY="$ROOT/build/muffora"
fi
cd "$ROOT/tests/web"
# One file at a time (each plays its own page), in a way every Node.js since 18 understands.
status=0
for t in ./*.test.mjs; do node --test "$t" || status=1; done
exit "$status"
