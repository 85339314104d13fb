#!/usr/bin/env bash
# Benchmarks and long fuzz runs. Benchmarks print "name: value" lines and ratios against floors
# measured in the same run; nothing here asserts on time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MEROVA_BENCH_BUILD:-$here/build-bench}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" records_bench bench_startup service_bench bench_camera_view bench_timeline bench_timeline_preview \
    bench_wall merova-sim bench_sim_moments
"$build/bin/records_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# Start-up to the first frame, against a trivial Qt window; needs a display (a virtual one here).
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_startup" "${MEROVA_STARTUP_RUNS:-9}"
else
    "$build/bin/bench_startup" "${MEROVA_STARTUP_RUNS:-9}"
fi

# The home screen's requests through the service client (one kept connection per thread) against a
# new network access manager per request, both against merova-sim on loopback.
"$build/bin/service_bench"

# A camera's view against merova-sim, 20 s of live playback per run: the camera page against bare
# libmpv in a plain window (and mpv's own X11 output, and a trivial window for memory): open to the
# first live frame, a recorded moment picked to its first frame, CPU with the X server, UI-thread
# lateness, dropped frames, memory.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_camera_view" "${MEROVA_CAMERA_VIEW_RUNS:-3}" 20
else
    "$build/bin/bench_camera_view" "${MEROVA_CAMERA_VIEW_RUNS:-3}" 20
fi

# A 2x2 live wall of four sim cameras against four times bare libmpv playing one of them into one
# widget of a tile's size (same render path): CPU with the X server, UI-thread lateness, dropped frames.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_wall" "${MEROVA_WALL_RUNS:-3}" 20
else
    "$build/bin/bench_wall" "${MEROVA_WALL_RUNS:-3}" 20
fi

# The DVR timeline's paint with a day of 1000 ranges at zoom 1, 4, 12 and 20 against a bare QPainter
# drawing the same primitives, and one marker tick at zoom 20.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_timeline" 300
else
    "$build/bin/bench_timeline" 300
fi

# merova-sim's segments that show their moment, made per run and served a minute in order, at the
# default picture (fast enough for 8x) and at full HD (for 1x), against the same runs coded without
# the moment's text and mark.
"$build/bin/bench_sim_moments" "${MEROVA_SIM_MOMENT_ROUNDS:-5}"

# The timeline preview in the camera page against merova-sim: a first fetch (the hour's playlist, the
# segment, the decode) against curl and ffmpeg doing the same, a known frame, and UI-thread lateness
# while the pointer sweeps the strip.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_timeline_preview" "${MEROVA_PREVIEW_MOMENTS:-9}"
else
    "$build/bin/bench_timeline_preview" "${MEROVA_PREVIEW_MOMENTS:-9}"
fi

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
