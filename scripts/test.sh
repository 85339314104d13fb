#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test (under a virtual X display).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${MEROVA_BUILD_DIR:-build}
jobs=${MEROVA_JOBS:-$(nproc)}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEROVA_BUILD_TESTS=ON
cmake --build "$build_dir" -j "$jobs"

# The Windows-only host files are compile-checked with mingw-w64 wherever it is installed.
bash scripts/check-win32.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
cd "$build_dir"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" --timeout 600
