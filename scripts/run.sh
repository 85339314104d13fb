#!/usr/bin/env bash
# Installs the dependencies, builds, starts the local camera service (when built) on 127.0.0.1 and
# the client pointed at it. The service stops when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${MEROVA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)"

port=${MEROVA_SIM_PORT:-8765}
export MEROVA_BASE_URL=${MEROVA_BASE_URL:-http://127.0.0.1:${port}/api/v1/}
# Development key only: a real installation sets its own (see README, "Settings").
export MEROVA_CREDENTIAL_KEY=${MEROVA_CREDENTIAL_KEY:-DevelopmentKeyOnly0123456789abcd}

sim_pid=""
cleanup() {
    if [[ -n "$sim_pid" ]]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [[ -x "$build_dir/bin/merova-sim" ]]; then
    "$build_dir/bin/merova-sim" --host 127.0.0.1 --port "$port" &
    sim_pid=$!
    echo "merova-sim listening on 127.0.0.1:${port} (pid ${sim_pid})"
else
    echo "merova-sim is not built yet: the client starts without a local service"
fi

"$build_dir/bin/merova" "$@"
