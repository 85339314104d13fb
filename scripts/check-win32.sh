#!/usr/bin/env bash
# Compile-checks the Win32-only host files with mingw-w64 (syntax and types; nothing is linked).
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    compiler=x86_64-w64-mingw32-g++
fi
if ! command -v "$compiler" >/dev/null; then
    echo "check-win32: mingw-w64 not installed, skipped"
    exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for source in host/win32/*.cpp host/engine_arguments.cpp host/theme_decision.cpp host/window_geometry.cpp; do
    "$compiler" -std=c++20 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I. -c "$source" -o "$out/$(basename "$source").o"
done
echo "check-win32: host/win32 compiles for Windows"
