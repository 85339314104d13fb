#!/usr/bin/env bash
# Renders every camera_screenshot mode in Turkish and English against merova-sim, into OUT_DIR as
# MODE-LANG.png. Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" take_shots.sh BIN OUT_DIR
# [MODE...]. BIN is the build's bin folder (camera_screenshot, merova-sim, data/assets).
set -u
bin=${1:?bin folder}
out=${2:?output folder}
shift 2
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(black live live-info confirm recorded timeline timeline-1 timeline-12 timeline-20
                                  date-picker clip-creator time-picker clips clip-player saving reconnecting help
                                  preview preview-gap)
cache=$(realpath -m "$bin/../sim-test-cache")
mkdir -p "$out" "$cache"
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_sim.sh"

# The clips of one camera need time to be cut (clips shows one ready and one being cut); the saving
# card needs a download still under way when the picture is taken, from a service of its own whose
# clip files answer after 30 s (long enough for the picture, short enough for the service to stop).
start_sim --clip-ready-delay 20
main_port=$port main_token=$token
saving_port= saving_token=

status=0
for mode in "${modes[@]}"; do
    port=$main_port token=$main_token
    camera=cam-entrance
    [ "$mode" = black ] && camera=cam-unknown
    if [ "$mode" = saving ]; then
        if [ -z "$saving_port" ]; then
            start_sim --clip-ready-delay 0 --fault clipFile=latency:30000
            saving_port=$port saving_token=$token
        fi
        port=$saving_port token=$saving_token
    fi
    for lang in tr en; do
        "$bin/camera_screenshot" "http://127.0.0.1:$port/api/v1/" "$token" "$lang" "$bin/data/assets" \
            "$camera" "$mode" "$out/$mode-$lang.png"
        code=$?
        echo "$mode-$lang: exit $code"
        [ $code -eq 0 ] || status=1
    done
done
exit $status
