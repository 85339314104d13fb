#!/usr/bin/env bash
# Fails when a style sheet is written outside the theme module (app/widgets/theme): a
# setStyleSheet() call whose argument is not a theme:: function, or a string literal that reads as
# style sheet text. Lists the offending lines.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
sources=$(find app plugins \( -name '*.cpp' -o -name '*.h' \) -not -path 'app/widgets/theme/*' | sort)
# The argument may start on the next line.
calls=$(perl -0777 -ne 'while (/setStyleSheet\(\s*(?!theme::)/g) {
        my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
        print "$ARGV:$line: setStyleSheet without a theme style\n"; }' $sources)
literals=$(grep -nE '"[^"]*(\{[^"]*[a-z-]+ *:[^"]*;|\b(color|background|border|font-size|padding) *:)' $sources)
if [ -n "$calls$literals" ]; then
    echo "style sheets outside the theme module:"
    [ -n "$calls" ] && echo "$calls"
    [ -n "$literals" ] && echo "$literals"
    exit 1
fi
echo "every style sheet comes from the theme module"
