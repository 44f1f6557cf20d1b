#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the layout in .clang-format; the differences are
# printed. Reformat with: clang-format -i FILE...
# Usage: scripts/check_format.sh [ROOT]   (default: this checkout)
set -euo pipefail

ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | while read -r f; do [[ -f $f ]] && echo "$f"; done)
else
    mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if ((${#files[@]})) && ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: the files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
