#!/usr/bin/env bash
# Renders the live wall in Turkish and English against merova-sim, into OUT_DIR as wall-MODE-LANG.png:
#   live    a 2x2 wall of four broadcasting cameras
#   failed  a 2x2 wall whose first camera does not broadcast: its tile says so, the others play
# Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" take_shots.sh BIN OUT_DIR.
# BIN is the build's bin folder (wall_screenshot, merova-sim, data/assets).
set -u
bin=${1:?bin folder}
out=${2:?output folder}
cache=$(realpath -m "$bin/../sim-test-cache")
mkdir -p "$out" "$cache"
sim_log=$(mktemp)
"$bin/merova-sim" --port 0 --cache "$cache" >"$sim_log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sim_log"' EXIT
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

status=0
for mode in live failed; do
    cameras=(cam-entrance cam-garden cam-office-desk cam-office-door)
    [ "$mode" = failed ] && cameras=(cam-garage cam-entrance cam-garden cam-office-desk)
    for lang in tr en; do
        "$bin/wall_screenshot" "http://127.0.0.1:$port/api/v1/" "$token" "$lang" "$bin/data/assets" \
            "$out/wall-$mode-$lang.png" "${cameras[@]}"
        code=$?
        echo "wall-$mode-$lang: exit $code"
        [ $code -eq 0 ] || status=1
    done
done
exit $status
