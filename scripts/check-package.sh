#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as a user's machine meets it:
#   1. it holds the client's files and not merova-sim;
#   2. desktop-file-validate, appstreamcli (--no-net) and lintian pass (lintian: errors fail);
#   3. it installs with apt; the installed merova, with its settings in
#      $XDG_CONFIG_HOME/merova/merova.json only, stops on a bad value there with a message naming
#      the file, and with good values shows its login screen against merova-sim under Xvfb
#      (a screenshot of the window that is not black);
#   4. purging it leaves the system's files as they were before the install; the user's settings
#      file and store stay.
# Installs into the running system: needs root or sudo. scripts/test.sh runs it in CI.
#   MEROVA_PACKAGE_BUILD_DIR  the package build folder (default build-package)
#   MEROVA_SIM                a merova-sim to run against (default: built in the package build folder)
set -euo pipefail
cd "$(dirname "$0")/.."

app_id=com.norsel.merova
credential_key=PackageCheckKey0123456789abcdefg

fail() {
    echo "check-package: $*" >&2
    exit 1
}

# Waits up to $2 seconds for the pattern $1 in the file $3 while the process $4 runs.
wait_for_line() {
    local pattern=$1 seconds=$2 file=$3 pid=$4
    for _ in $(seq 1 $((seconds * 5))); do
        if grep -q "$pattern" "$file"; then return 0; fi
        if ! kill -0 "$pid" 2>/dev/null; then return 1; fi
        sleep 0.2
    done
    return 1
}

stop() {
    if [[ -n ${1:-} ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# The files a purge must leave as they were: the system's folders, without apt's and dpkg's own
# journals, caches and logs.
system_files() {
    local folders=()
    for folder in /usr /etc /opt /var/lib; do
        if [[ -d $folder ]]; then folders+=("$folder"); fi
    done
    find "${folders[@]}" -xdev \
        \( -path /var/lib/apt -o -path /var/lib/dpkg/updates -o -path /var/lib/dpkg/triggers \) -prune \
        -o -print | LC_ALL=C sort
}

check_contents() {
    local deb=$1 listing
    listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
    local expected=(/usr/bin/merova /usr/lib/merova/merova /usr/lib/merova/merova-gl-probe
        /usr/lib/merova/libmerova_engine.so /usr/lib/merova/libmerova_engine_interfaces.so
        /usr/lib/merova/data/libapp.so /usr/lib/merova/data/merova_remux.so
        /usr/lib/merova/data/merova_preview.so /usr/lib/merova/data/merova_cipher.so
        /usr/lib/merova/data/translations/qtbase_tr.qm
        "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
        /usr/share/doc/merova/copyright /usr/share/doc/merova/changelog.gz /usr/share/man/man1/merova.1.gz)
    for plugin in network_reachability platform_locale video_player video_output screen_brightness \
        screen_geometry system_theme url_launcher window_manager; do
        expected+=("/usr/lib/merova/libmerova_plugin_$plugin.so")
    done
    for image in assets/images/*.png; do expected+=("/usr/lib/merova/data/$image"); done
    for size in 16 22 24 32 48 64 128 256 512; do
        expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    done
    for path in "${expected[@]}"; do
        grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
    done
    if grep -q "merova-sim" <<<"$listing"; then fail "merova-sim is in the client's package"; fi
    echo "check-package: the package holds the ${#expected[@]} expected files and no merova-sim"
}

check_validators() {
    local deb=$1 tree=$2
    dpkg-deb -x "$deb" "$tree"
    desktop-file-validate "$tree/usr/share/applications/$app_id.desktop"
    appstreamcli validate --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate-tree --no-net "$tree"
    local report code=0
    report=$(lintian --fail-on error "$deb" 2>&1) || code=$?
    grep -v "running with root privileges" <<<"$report" || true
    ((code == 0)) || fail "lintian reports errors"
    echo "check-package: desktop-file-validate, appstreamcli and lintian pass"
}

# Counts the distinct colours of a picture.
distinct_colours() {
    ffmpeg -loglevel error -i "$1" -f rawvideo -pix_fmt rgb24 - | od -An -v -tx1 -w3 | LC_ALL=C sort -u | wc -l
}

# Runs inside the virtual display: the installed merova against merova-sim, with the settings in the
# user's configuration folder of a fresh home.
show_login() {
    local work=$1 sim=$2
    local home=$work/home settings=$work/home/.config/merova/merova.json
    mkdir -p "$(dirname "$settings")" "$work/runtime"
    chmod 700 "$work/runtime"
    sim_pid="" merova_pid=""
    trap 'stop "$merova_pid"; stop "$sim_pid"' EXIT

    "$sim" --host 127.0.0.1 --port 0 --cache "$work/../sim-cache" >"$work/sim.log" 2>&1 &
    sim_pid=$!
    wait_for_line "listening on" 180 "$work/sim.log" "$sim_pid" || fail "merova-sim did not start: $(cat "$work/sim.log")"
    local port
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/sim.log" | head -1)

    local run=(env -u MEROVA_BASE_URL -u MEROVA_CREDENTIAL_KEY -u MEROVA_CONFIG -u XDG_DATA_HOME
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/runtime"
        MEROVA_NO_ERROR_DIALOG=1 QT_LOGGING_RULES="merova.navigation.info=true" merova)
    [[ $(command -v merova) == /usr/bin/merova ]] || fail "merova is not /usr/bin/merova: $(command -v merova)"

    # A bad value in the user's file stops the start and names the file.
    printf '{"baseUrl": "http://127.0.0.1:%s/api/v1/", "credentialKey": "short"}\n' "$port" >"$settings"
    local code=0
    timeout 60 "${run[@]}" >"$work/bad.out" 2>"$work/bad.err" || code=$?
    [[ $code -eq 1 ]] || fail "a bad credential key ended merova with $code instead of 1"
    grep -qF "$settings" "$work/bad.err" || fail "the message does not name $settings: $(cat "$work/bad.err")"
    echo "check-package: a bad value stops the start: $(grep -m1 'merova:' "$work/bad.err")"

    printf '{"baseUrl": "http://127.0.0.1:%s/api/v1/", "credentialKey": "%s"}\n' "$port" "$credential_key" \
        >"$settings"
    "${run[@]}" >"$work/merova.out" 2>"$work/merova.err" &
    merova_pid=$!
    wait_for_line "loginPage painted" 60 "$work/merova.err" "$merova_pid" ||
        fail "no login screen within 60 s: $(cat "$work/merova.err")"

    local geometry
    geometry=$(xwininfo -root -tree | grep -m1 '"Merova AI"' | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1)
    [[ -n $geometry ]] || fail "no window titled Merova AI: $(xwininfo -root -tree)"
    local size=${geometry%%+*} offset=${geometry#*+}
    ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "$size" -i "$DISPLAY+${offset/+/,}" -frames:v 1 \
        "$work/login.png"
    local colours
    colours=$(distinct_colours "$work/login.png")
    ((colours >= 32)) || fail "the login screenshot has only $colours colours"
    echo "check-package: the installed merova shows its login screen ($size, $colours colours, $work/login.png)"
    stop "$merova_pid"
    merova_pid=""
}

main() {
    local build_dir=${MEROVA_PACKAGE_BUILD_DIR:-build-package}
    local sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    local deb
    deb=$(bash scripts/package.sh | tail -1)
    deb=$(realpath "$deb")
    local work
    work=$(realpath "$build_dir")/package-check
    rm -rf "$work"
    mkdir -p "$work"

    check_contents "$deb"
    check_validators "$deb" "$work/tree"

    # A package left by an earlier run that stopped half-way goes first.
    if dpkg-query -W -f='${Status}' merova 2>/dev/null | grep -q "install ok installed"; then
        $sudo apt-get purge -y -qq merova >/dev/null
    fi
    system_files >"$work/files-before.txt"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/apt-install.log" 2>&1 ||
        fail "apt-get install failed: $(cat "$work/apt-install.log")"
    system_files >"$work/files-installed.txt"
    local added
    added=$(LC_ALL=C comm -13 "$work/files-before.txt" "$work/files-installed.txt" | wc -l)
    ((added > 0)) || fail "the listing of the system's files does not see the installed package"
    echo "check-package: installed $(dpkg-query -W -f='${Package} ${Version}' merova), $added new paths"

    local sim=${MEROVA_SIM:-}
    if [[ -z $sim ]]; then
        cmake --build "$build_dir" --target merova-sim >/dev/null
        sim=$build_dir/bin/merova-sim
    fi
    local code=0
    timeout 300 bash "$(dirname "$0")/with-own-display.sh" bash "$0" --show-login "$work" "$(realpath "$sim")" ||
        code=$?

    DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq merova >"$work/apt-purge.log" 2>&1 ||
        fail "apt-get purge failed: $(cat "$work/apt-purge.log")"
    ((code == 0)) || fail "the installed merova failed its run"
    system_files >"$work/files-after.txt"
    if ! diff -u "$work/files-before.txt" "$work/files-after.txt" >"$work/files.diff"; then
        cat "$work/files.diff" >&2
        fail "the purge left the system changed"
    fi
    local user_files
    user_files=$(cd "$work/home" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
    [[ -f $work/home/.config/merova/merova.json ]] || fail "the user's settings file is gone"
    echo "check-package: purged; the system's $(wc -l <"$work/files-after.txt") paths are as before," \
        "the user's files stay: $user_files"
}

if [[ ${1:-} == --show-login ]]; then
    show_login "$2" "$3"
else
    main
fi
