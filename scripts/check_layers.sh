#!/usr/bin/env bash
# Fails on an include that breaks the layering: dependencies point down only
# (app -> game -> ui -> engine -> platform), so a file includes headers of its own layer and the
# layers below it, always as "layer/File.h" (never "../", "./" or a bare name, which would go
# around the include roots the build gives each layer). SDL, its mixer and fonts, cairo and
# librsvg belong to platform/'s sources: no other file and no platform header includes them.
# The game's areas (game/shell, game/audio, ...) include each other without cycles, and
# game/common, the neutral ground, includes no other area.
# Usage: scripts/check_layers.sh [ROOT]   (default: this checkout)
set -euo pipefail

ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
        'platform/*' 'engine/*' 'ui/*' 'game/*' 'app/*' | grep -E '\.(h|cpp)$' |
        while read -r f; do [[ -f $f ]] && echo "$f"; done)
else
    mapfile -t files < <(find platform engine ui game app -name '*.h' -o -name '*.cpp' | sort)
fi

# One line per include: FILE<TAB>LINE<TAB>KIND (" or <)<TAB>PATH.
includes() {
    awk '
        FNR == 1 { comment = 0 }
        {
            line = $0
            if (comment) { if (line ~ /\*\//) { sub(/^.*\*\//, "", line); comment = 0 } else next }
            if (line ~ /^[ \t]*\/\*/ && line !~ /\*\//) { comment = 1; next }
            if (match(line, /^[ \t]*#[ \t]*include[ \t]*["<][^">]*[">]/)) {
                inc = substr(line, RSTART, RLENGTH)
                sub(/^[ \t]*#[ \t]*include[ \t]*/, "", inc)
                kind = substr(inc, 1, 1)
                path = substr(inc, 2, length(inc) - 2)
                printf "%s\t%d\t%s\t%s\n", FILENAME, FNR, kind, path
            }
        }' "$@"
}

rank() {
    case "$1" in
        platform) echo 0 ;;
        engine) echo 1 ;;
        ui) echo 2 ;;
        game) echo 3 ;;
        app) echo 4 ;;
        *) echo -1 ;;
    esac
}

problems=()
edges=()
while IFS=$'\t' read -r file line kind path; do
    here="${file%%/*}"
    where="$file:$line: #include $kind$path$([[ $kind == '"' ]] && echo '"' || echo '>')"
    if [[ $kind == '<' ]]; then
        if [[ $path =~ ^(SDL2?/|SDL[_.]|cairo|librsvg|rsvg) ]]; then
            if [[ $here != platform ]]; then
                problems+=("$where: only platform/ sources include SDL, cairo or librsvg")
            elif [[ $file == *.h ]]; then
                problems+=("$where: a platform header must not expose SDL, cairo or librsvg")
            fi
        fi
        continue
    fi
    if [[ $path == /* || $path == ./* || $path == ../* || $path == */../* || $path == */./* ]]; then
        problems+=("$where: a relative or absolute path goes around the layers; write \"layer/File.h\"")
        continue
    fi
    top="${path%%/*}"
    if [[ $top == "$path" || $(rank "$top") -lt 0 ]]; then
        problems+=("$where: name the header from its layer folder (platform/, engine/, ui/, game/ or app/)")
        continue
    fi
    if (($(rank "$top") > $(rank "$here"))); then
        problems+=("$where: $here/ is below $top/ and must not include it")
        continue
    fi
    if [[ $here == game && $top == game ]]; then
        from="$(cut -d/ -f2 <<<"$file")"
        to="$(cut -d/ -f2 <<<"$path")"
        if [[ $from != "$to" ]]; then
            edges+=("$from $to")
            if [[ $from == common ]]; then
                problems+=("$where: game/common is neutral ground and includes no other game area")
            fi
        fi
    fi
done < <(((${#files[@]})) && includes "${files[@]}")

# Areas that include each other, directly or through others: tsort names a loop it finds.
if ((${#edges[@]})); then
    if ! loops="$(printf '%s\n' "${edges[@]}" | sort -u | tsort 2>&1 >/dev/null)"; then
        members="$(grep -v 'input contains a loop' <<<"$loops" | sed 's/^tsort: //' | awk '!seen[$0]++' |
            paste -sd' ')"
        problems+=("game areas include each other in a loop (among: $members)")
    fi
fi

if ((${#problems[@]})); then
    printf 'layers: %s\n' "${problems[@]}" >&2
    echo "layers: ${#problems[@]} include(s) break the layering" >&2
    exit 1
fi
echo "layers: ${#files[@]} files include only their own and lower layers"
