#!/usr/bin/env bash
# Compile-checks the Win32-only host files with mingw-w64, then builds a test program of them, with
# the executable's resources linked in, and runs it under Wine where Wine is installed.
# Exit codes: 0 passed or skipped (each skip says why), 1 a compile error or a failed check,
# 2 Wine itself did not start and MEROVA_REQUIRE_WINE=1 was set.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    compiler=x86_64-w64-mingw32-g++
fi
if ! command -v "$compiler" >/dev/null; then
    echo "check-win32: mingw-w64 not installed, skipped"
    exit 0
fi
out=$(mktemp -d)
wineserver=""
cleanup() {
    # The Wine server of the temporary prefix is ours; stop it before the prefix goes.
    if [[ -n "$wineserver" && -d "$out/wineprefix" ]]; then
        WINEPREFIX="$out/wineprefix" "$wineserver" -k 2>/dev/null || true
    fi
    rm -rf "$out"
}
trap cleanup EXIT

flags=(-std=c++20 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I.)
win32_sources=(host/win32/*.cpp host/engine_arguments.cpp host/theme_decision.cpp host/console_decision.cpp
    host/window_geometry.cpp)
for source in "${win32_sources[@]}"; do
    "$compiler" "${flags[@]}" -c "$source" -o "$out/$(basename "$source").o"
done
echo "check-win32: host/win32 compiles for Windows"

# The test program: static C++ and GCC runtimes, so that it needs no DLL besides Windows' own.
x86_64-w64-mingw32-windres -I host -i host/merova.rc -o "$out/merova_rc.o"
"$compiler" "${flags[@]}" -O1 -static -static-libgcc -static-libstdc++ -o "$out/win32_host_test.exe" \
    tests/win32/win32_host_test.cpp "${win32_sources[@]}" "$out/merova_rc.o" \
    -ldwmapi -lole32 -lshell32 -ladvapi32 -luser32 -lgdi32
echo "check-win32: built the Win32 test program"

wine=""
for candidate in wine64 wine /usr/lib/wine/wine64; do
    if command -v "$candidate" >/dev/null; then
        wine=$(command -v "$candidate")
        break
    fi
done
if [[ -z "$wine" ]]; then
    echo "check-win32: wine not installed, the Win32 test program was not run"
    exit 0
fi
for candidate in wineserver64 wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    if command -v "$candidate" >/dev/null; then
        wineserver=$(command -v "$candidate")
        break
    fi
done

# A prefix of its own, without a display, and without the offers to install Mono and Gecko.
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Wine's own start first (it creates the prefix): when this fails, the test program never ran, and
# that is Wine's problem, not a failed check.
started=$(date +%s%N)
if ! timeout 300 "$wine" cmd /c echo wine-started >"$out/wine-start.log" 2>&1 ||
    ! grep -q wine-started "$out/wine-start.log"; then
    cat "$out/wine-start.log" >&2
    echo "check-win32: WINE DID NOT START; the Win32 test program was NOT run (no check failed)" >&2
    [[ "${MEROVA_REQUIRE_WINE:-0}" == 1 ]] && exit 2
    exit 0
fi
echo "check-win32: wine started with a new prefix in $((($(date +%s%N) - started) / 1000000)) ms"

started=$(date +%s%N)
set +e
timeout 300 "$wine" "$out/win32_host_test.exe" >"$out/test.log" 2>"$out/test.err"
code=$?
set -e
cat "$out/test.log"
if ! grep -q "win32-host-test: started" "$out/test.log"; then
    # Wine runs, so a program that does not even start is the program's fault (a missing DLL, ...).
    cat "$out/test.err" >&2
    echo "check-win32: the Win32 test program did not start under wine (exit code $code)" >&2
    exit 1
fi
if [[ $code -ne 0 ]]; then
    echo "check-win32: the Win32 test program FAILED (exit code $code)" >&2
    exit 1
fi
echo "check-win32: the Win32 test program passed under wine in $((($(date +%s%N) - started) / 1000000)) ms"
