#!/usr/bin/env bash
# Fails when a function of app/ or plugins/ runs over 60 lines, as Universal Ctags counts them from
# its first line to its closing brace, and lists those functions, longest first: LINES NAME FILE.
set -euo pipefail
limit=60
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! ctags --version 2>/dev/null | grep -q "Universal Ctags"; then
    echo "check-function-length: Universal Ctags is needed (the universal-ctags package)" >&2
    exit 2
fi
long=$(ctags -R --languages=C++ --kinds-C++=f --fields=+ne -x --_xformat='%{line} %{end} %N %F' app plugins |
    awk -v limit="$limit" '{n=$2-$1+1; if (n>limit) print n, $3, $4}' | sort -rn)
if [ -n "$long" ]; then
    echo "functions over $limit lines:"
    echo "$long"
    exit 1
fi
echo "no function over $limit lines"
