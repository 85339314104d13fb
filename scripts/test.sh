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

# The fuzzers of the records and of every other parser of outside input (clang, libFuzzer,
# AddressSanitizer, UBSan): a short bounded run each.
fuzz_dir=""
if command -v clang++ >/dev/null; then
    fuzz_dir="$build_dir-fuzz"
    CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMEROVA_FUZZ=ON -DMEROVA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$fuzz_dir" -j "$jobs" --target fuzz_account_records fuzz_stream_records fuzz_dvr_clip_records \
        fuzz_token_reader fuzz_store_loader fuzz_wall_selection fuzz_stored_password fuzz_deployment_settings \
        fuzz_safe_html fuzz_clip_times fuzz_dvr_url fuzz_host_arguments
    (cd "$fuzz_dir" && ctest --output-on-failure -R '^fuzz_' -j "$jobs")
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
with_own_display=$PWD/scripts/with-own-display.sh
(cd "$build_dir" && bash "$with_own_display" ctest --output-on-failure -j "$jobs" --timeout 600)

# The Debian package: built in Release, validated, installed, started against merova-sim (the one
# built above) and purged again.
MEROVA_SIM="$build_dir/bin/merova-sim" bash scripts/check-package.sh
