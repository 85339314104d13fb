#!/usr/bin/env bash
# Installs the dependencies, builds, starts the local camera service on 127.0.0.1 and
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

sim_log=$(mktemp)
"$build_dir/bin/merova-sim" --host 127.0.0.1 --port "$port" >"$sim_log" 2>&1 &
sim_pid=$!
# The first start makes the cameras' video segments with ffmpeg (about 15 s); later starts reuse them.
echo "starting merova-sim (pid ${sim_pid})..."
for _ in $(seq 1 240); do
    if grep -q "listening on" "$sim_log"; then break; fi
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        cat "$sim_log" >&2
        echo "merova-sim did not start" >&2
        exit 1
    fi
    sleep 0.5
done
if ! grep -q "listening on" "$sim_log"; then
    echo "merova-sim did not start listening within 120 s" >&2
    exit 1
fi
echo "merova-sim: $(grep -m1 'listening on' "$sim_log")"
echo "demo account: demo@merova.local / merova-demo"

"$build_dir/bin/merova" "$@"
