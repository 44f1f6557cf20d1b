#!/usr/bin/env bash
# Fails when game code or the UI layer names a timed call or an upward message with a string
# literal. Those go through the operation's member function (invoke(&Egg::BreakEggs, 0.7f)) or
# a declared message (sendMessageUpwards(msg::ActiveNextITem)), so a misspelt name fails to
# compile instead of in play. Arguments: folders to look through (default: game/ and ui/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -eq 0 ]; then set -- "$ROOT/game" "$ROOT/ui"; fi

found="$(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 -r perl -0777 -ne '
    my $calls = qr/\b(invoke|Invoke|cancelInvoke|CancelInvoke|isInvoking|IsInvoking|sendMessageUpwards|SendMessageUpwards)/;
    my $wrap = qr/(?:std::string(?:_view)?\s*[({]\s*)?/;
    while (/$calls\s*\(\s*$wrap(?:u8|[LuU])?R?"/g) {
        my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
        print "$ARGV:$line: $1 takes a string literal; name the operation by its member function or a declared message\n";
    }')"

if [ -n "$found" ]; then
  printf '%s\n' "$found" >&2
  exit 1
fi
echo "typed calls: no string literal passed to a timed call or an upward message"
