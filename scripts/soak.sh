#!/usr/bin/env bash
# The soak: the real client against merova-sim under Xvfb for MINUTES (60 by default), driven by keys
# and clicks through xdotool (scripts/soak.py tells what it does each minute). Prints a table of the
# client's memory, threads, open files and live players per minute, their growth from minute 10 to
# the end, and whether the picture moved again after every playlist fault. Not part of CI.
# MEROVA_BUILD_DIR picks the build (default: build), MEROVA_SOAK_DIR the folder of its logs and table.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}

bash scripts/install-deps.sh >/dev/null
build_dir=${MEROVA_BUILD_DIR:-build}
if [[ ! -f "$build_dir/build.ninja" ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" -j "${MEROVA_JOBS:-$(nproc)}" --target merova merova-sim >/dev/null

out=${MEROVA_SOAK_DIR:-$(mktemp -d /tmp/merova-soak.XXXXXX)}
mkdir -p "$out"
exec python3 scripts/soak.py "$(cd "$build_dir/bin" && pwd)" "$minutes" "$out"
