#!/usr/bin/env bash
# Benchmarks and long fuzz runs. Benchmarks print "name: value" lines and ratios against floors
# measured in the same run; nothing here asserts on time. At the end one table gives every ratio
# and goal figure of the project with its goal.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MEROVA_BENCH_BUILD:-$here/build-bench}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" records_bench bench_startup service_bench bench_camera_view bench_timeline bench_timeline_preview \
    bench_wall bench_home merova merova-sim bench_sim_moments

# Runs a benchmark and keeps what it prints for the summary.
collect() {
    "$@" | tee -a "$log"
}

# Runs a program on the display, or on a virtual one when there is none.
on_display() {
    if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
        bash "$here/scripts/with-own-display.sh" "$@"
    else
        "$@"
    fi
}

# The service's largest answers decoded into records, against a SAX pass that keeps nothing and a
# bare DOM parse of the same bytes.
collect "$build/bin/records_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_color=false

# Start-up to the first frame, against a trivial Qt window.
collect on_display "$build/bin/bench_startup" "${MEROVA_STARTUP_RUNS:-9}"

# The home screen's requests through the service client (one kept connection per thread) against a
# new network access manager per request, both against merova-sim on loopback.
collect "$build/bin/service_bench"

# The home screen's grid with 100, 1000 and 5000 cameras, and a search keystroke over 1000.
collect on_display "$build/bin/bench_home"

# A camera's view against merova-sim, 20 s of live playback per run: the camera page against bare
# libmpv in a plain window showing the picture at the card's size (and mpv's own X11 output at that
# size, and a trivial window for memory): open to the first live frame, a recorded moment picked to
# its first frame, CPU with the X server, UI-thread lateness, dropped frames, memory. Then the clip
# player the same way on a ready clip's file.
collect on_display "$build/bin/bench_camera_view" "${MEROVA_CAMERA_VIEW_RUNS:-3}" 20
collect on_display "$build/bin/bench_camera_view" clip "${MEROVA_CAMERA_VIEW_RUNS:-3}" 20

# A 2x2 live wall of four sim cameras against one process playing the same four with bare libmpv
# into four widgets of a tile's size (same render path): CPU with the X server, UI-thread lateness,
# dropped frames.
collect on_display "$build/bin/bench_wall" "${MEROVA_WALL_RUNS:-3}" 20

# The DVR timeline's paint with a day of 1000 and 5000 ranges (full repaint at zoom 1, 4, 12 and 20, a
# scroll by one screen at zoom 4) against a bare QPainter drawing the same lines and labels and
# filling the covered pixel columns, each in a window of its own; the keyboard's jumps to the next
# recording; one marker tick at zoom 20.
collect on_display "$build/bin/bench_timeline" 300

# merova-sim's segments that show their moment, made per run and served a minute in order, at the
# default picture (fast enough for 8x) and at full HD (for 1x), against the same runs coded without
# the moment's text and mark; each format's ratio also as a "name: value" line for the summary.
moments="$("$build/bin/bench_sim_moments" "${MEROVA_SIM_MOMENT_ROUNDS:-5}")"
echo "$moments" | tee -a "$log"
echo "$moments" | sed -n 's/^\([^ ]*\) run of .* ratio \([0-9.]*\)$/sim_moments_\1_ratio: \2/p' >>"$log"

# The timeline preview in the camera page against merova-sim: a first fetch (the hour's playlist, the
# segment, the decode) against curl and ffmpeg doing the same, a known frame, and UI-thread lateness
# while the pointer sweeps the strip.
collect on_display "$build/bin/bench_timeline_preview" "${MEROVA_PREVIEW_MOMENTS:-9}"

# Every goal figure of the run: "name|goal", the goal as "<= N" (or ">= N"), or n/a for a ratio
# without a goal.
goals=(
    "startup_ratio|<= 1.2"
    "ratio_cameras_1000|<= 1.5" "ratio_clips_1000|<= 1.5" "ratio_ranges_5000|<= 1.5"
    "ratio_cameras_1000_vs_sax|<= 1.5" "ratio_clips_1000_vs_sax|<= 1.5" "ratio_ranges_5000_vs_sax|<= 1.5"
    "sim_ratio client/fresh_manager|<= 1.0"
    "home_100_layout_max_us|<= 16700" "home_1000_layout_max_us|<= 16700" "home_5000_layout_max_us|<= 16700"
    "search_keystroke_1000_filter_repaint_ms|<= 16.7" "search_keystroke_1000_filter_repaint_max_ms|<= 16.7"
    "camera_view_first_frame_ratio|<= 1.10" "camera_view_recorded_first_frame_ratio|<= 1.10"
    "camera_view_cpu_ratio|<= 1.0" "camera_view_cpu_ratio_vs_mpv_x11|<= 1.0" "camera_view_pss_ratio|<= 1.1"
    "camera_view_client_lateness_mean_ms|<= 1" "camera_view_client_dropped_frames|<= 0"
    "camera_view_merova_cpu_ratio|<= 1.0" "camera_view_merova_cpu_ratio_vs_mpv_x11|<= 1.0"
    "camera_view_merova_pss_ratio|<= 1.1" "camera_view_merova_pss_ratio_vs_mpv_x11|<= 1.1"
    "clip_view_first_frame_ratio|<= 1.10" "clip_view_cpu_ratio|<= 1.0" "clip_view_cpu_ratio_vs_mpv_x11|<= 1.0"
    "clip_view_pss_ratio|<= 1.1" "clip_view_client_lateness_mean_ms|<= 1" "clip_view_client_dropped_frames|<= 0"
    "wall_cpu_ratio|<= 1.1" "wall_client_lateness_mean_ms|<= 2" "wall_client_dropped_frames|<= 0"
)
for ranges in 1000 5000; do
    goals+=("timeline_full_repaint_z1_r${ranges}_us|<= 16700")
    for figure in full_repaint_z1 full_repaint_z4 scroll_screen_z4 full_repaint_z12 full_repaint_z20; do
        goals+=("timeline_${figure}_r${ranges}_ratio|<= 1.2")
    done
    # A jump within one frame at 60 Hz; the first one of a timeline works out what the others reuse.
    goals+=("timeline_range_jump_r${ranges}_us|<= 16700" "timeline_range_jump_r${ranges}_first_us|<= 16700")
done
goals+=("timeline_marker_tick_z20_max_us|<= 1000")
goals+=("cold_ratio|<= 2.0" "warm_preview_ms|<= 50" "sweep_lateness_mean_ms|<= 1")
while read -r name; do
    goals+=("$name|n/a")
done < <(grep -o '^sim_moments_[^:]*_ratio' "$log" || true)

echo
echo "Summary (goal figures of this run)"
printf '%-48s %12s %10s  %s\n' "figure" "value" "goal" "met"
for entry in "${goals[@]}"; do
    name="${entry%%|*}"
    goal="${entry#*|}"
    value="$(grep -F "$name: " "$log" | grep -E "^$name: " | tail -n 1 | sed 's/^[^:]*: *//' || true)"
    met="$(awk -v v="$value" -v g="$goal" 'BEGIN {
        split(g, p, " "); if (v == "" || v == "n/a") { print "n/a"; exit }
        if (g == "n/a") { print "-"; exit }
        ok = (p[1] == "<=") ? (v + 0 <= p[2] + 0) : (v + 0 >= p[2] + 0); print ok ? "yes" : "NO" }')"
    printf '%-48s %12s %10s  %s\n' "$name" "${value:-n/a}" "$goal" "$met"
done
echo

# Long fuzz runs (MEROVA_FUZZ_SECONDS each, 10 minutes unless set) of the service records and of every
# other parser of outside input (clang with libFuzzer, AddressSanitizer and UBSan).
if command -v clang++ >/dev/null; then
    fuzz_build="${MEROVA_FUZZ_BUILD:-$here/build-fuzz}"
    CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMEROVA_FUZZ=ON -DMEROVA_BUILD_BENCH=OFF >/dev/null
    for target in account_records stream_records dvr_clip_records token_reader store_loader wall_selection \
        stored_password deployment_settings safe_html clip_times dvr_url host_arguments; do
        ninja -C "$fuzz_build" "fuzz_${target}"
        seeds="${target%_records}"
        corpus="$fuzz_build/tests/fuzz/corpus/$seeds"
        mkdir -p "$corpus"
        "$fuzz_build/bin/fuzz_${target}" -max_total_time="${MEROVA_FUZZ_SECONDS:-600}" -max_len=65536 \
            -timeout=10 -print_final_stats=1 -artifact_prefix="$fuzz_build/tests/fuzz/" "$corpus" \
            "$here/tests/fixtures/fuzz/$seeds"
    done
fi
