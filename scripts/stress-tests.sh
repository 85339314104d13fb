#!/usr/bin/env bash
# Runs the whole ctest suite RUNS times (5 unless given) on two cores, with a CPU load on the same
# two cores beside it, and reports every test that failed in any run. The suite must not care how
# busy the machine is: a test waits for the report it checks, never for a guessed time.
#   scripts/stress-tests.sh [RUNS] [BUILD_DIR]
set -uo pipefail
runs=${1:-5}
build=$(realpath "${2:-build}")
cores=${MEROVA_STRESS_CORES:-0,1}
here=$(dirname "$(realpath "$0")")

if ! command -v stress-ng >/dev/null; then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends stress-ng >/dev/null
fi
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "stress-tests: no test build in $build" >&2; exit 2; }

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
taskset -c "$cores" stress-ng --cpu 2 --cpu-load 60 --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null' EXIT

failures=$(mktemp)
for run in $(seq 1 "$runs"); do
    log="$build/Testing/stress-run-$run.log"
    (cd "$build" && taskset -c "$cores" bash "$here/with-own-display.sh" \
        ctest -j 2 --timeout 900 --output-on-failure >"$log" 2>&1)
    failed=$(grep -E '^[[:space:]]*[0-9]+ - .* \((Failed|SEGFAULT|Timeout|Subprocess aborted|Exception)' "$log" | sed 's/^ *//')
    echo "run $run: $( [[ -z "$failed" ]] && echo "all passed" || echo "$failed" | wc -l | xargs echo failed:) (log $log)"
    [[ -n "$failed" ]] && echo "$failed" | sed "s/^/run $run: /" >>"$failures"
done

echo "stress-tests: $runs runs on cores $cores beside a load of two workers"
if [[ -s "$failures" ]]; then
    cat "$failures"
    exit 1
fi
echo "stress-tests: no failure"
