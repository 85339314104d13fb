#!/usr/bin/env bash
# Renders the live wall in Turkish and English against merova-sim, into OUT_DIR as wall-MODE-LANG.png:
#   live    a 2x2 wall of four broadcasting cameras
#   failed  a 2x2 wall whose first camera does not broadcast: its tile says so, the others play
#   single  no camera chosen: a one-tile wall of the home screen's first camera
#   zoomed  the live 2x2 wall with its first tile zoomed 3x: the tile's overview and zoom level
# Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" take_shots.sh BIN OUT_DIR.
# BIN is the build's bin folder (wall_screenshot, merova-sim, data/assets).
set -u
bin=${1:?bin folder}
out=${2:?output folder}
cache=$(realpath -m "$bin/../sim-test-cache")
mkdir -p "$out" "$cache"
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_sim.sh"
start_sim

status=0
for mode in live failed single zoomed; do
    cameras=(cam-entrance cam-garden cam-office-desk cam-office-door)
    [ "$mode" = failed ] && cameras=(cam-garage cam-entrance cam-garden cam-office-desk)
    [ "$mode" = single ] && cameras=()
    zoom=
    [ "$mode" = zoomed ] && zoom=3
    for lang in tr en; do
        MEROVA_SHOT_ZOOM=$zoom "$bin/wall_screenshot" "http://127.0.0.1:$port/api/v1/" "$token" "$lang" "$bin/data/assets" \
            "$out/wall-$mode-$lang.png" "${cameras[@]}"
        code=$?
        echo "wall-$mode-$lang: exit $code"
        [ $code -eq 0 ] || status=1
    done
done
exit $status
