#!/usr/bin/env bash
# Renders the home screen (as it opens, and with a camera search that finds nothing) and every
# page_screenshot page in Turkish and English against merova-sim, into OUT_DIR as home-LANG.png,
# home-no-match-LANG.png and PAGE-LANG.png. Needs an X display:
# xvfb-run -a -s "-screen 0 1920x1080x24" take_shots.sh BIN OUT_DIR [PAGE...]
# BIN is the build's bin folder (home_screenshot, page_screenshot, merova-sim, data/assets).
set -u
bin=${1:?bin folder}
out=${2:?output folder}
shift 2
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(login login-errors settings about drawer personal-data progress network snack-bar)
cache=$(realpath -m "$bin/../sim-test-cache")
mkdir -p "$out" "$cache"
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_sim.sh"
start_sim

status=0
shot() {
    local name=$1
    shift
    "$@"
    local code=$?
    echo "$name: exit $code"
    [ $code -eq 0 ] || status=1
}
api="http://127.0.0.1:$port/api/v1/"
for lang in tr en; do
    shot "home-$lang" "$bin/home_screenshot" "$api" "$token" "$lang" "$bin/data/assets" "$out/home-$lang.png"
    shot "home-no-match-$lang" "$bin/home_screenshot" "$api" "$token" "$lang" "$bin/data/assets" \
        "$out/home-no-match-$lang.png" zzz
    for page in "${pages[@]}"; do
        shot "$page-$lang" "$bin/page_screenshot" "$api" "$token" "$lang" "$bin/data/assets" "$page" \
            "$out/$page-$lang.png"
    done
done
exit $status
