# Sourced by the screenshot scripts, with $bin (the build's bin folder) and $cache set.
# start_sim [OPTION...] starts merova-sim on a free loopback port with the options given and signs
# in as its demo user; it sets $port and $token. Every service it started stops when the script
# exits.
sims=()
sim_logs=()
stop_sims() {
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -f "${sim_logs[@]}"
}
trap stop_sims EXIT

start_sim() {
    local sim_log
    sim_log=$(mktemp)
    sim_logs+=("$sim_log")
    "$bin/merova-sim" --port 0 --cache "$cache" "$@" >"$sim_log" 2>&1 &
    sims+=($!)
    port=
    for _ in $(seq 1 600); do
        port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$sim_log" | head -1)
        [ -n "$port" ] && break
        sleep 0.3
    done
    [ -n "$port" ] || { echo "merova-sim did not start" >&2; exit 1; }
    token=$(curl -s -X POST -H 'Content-Type: application/json' \
        -d '{"email":"demo@merova.local","password":"merova-demo"}' \
        "http://127.0.0.1:$port/api/v1/Users/login" | python3 -c 'import json,sys; print(json.load(sys.stdin)["model"]["token"])')
}
