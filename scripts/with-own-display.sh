#!/usr/bin/env bash
# Runs a command on an X server of its own and stops the server afterwards. Xvfb takes a free
# display number itself and reports it (-displayfd), so servers started at the same time never
# share a number, as they can with xvfb-run -a.
# Usage: with-own-display.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
set -uo pipefail

screen=1920x1080x24
if [[ ${1:-} == --screen ]]; then
    screen=$2
    shift 2
fi

work=$(mktemp -d)
xvfb=""
# Servers start and stop one at a time on this machine: now and then a client could not connect to
# a server that started while another one was stopping.
lock=/tmp/merova-xvfb.lock
[[ -w $lock || ! -e $lock ]] || lock=$work/lock
exec 4>>"$lock"
stop_server() {
    if [[ -n $xvfb ]]; then
        if ! kill -0 "$xvfb" 2>/dev/null; then
            echo "with-own-display: the X server of :${number:-?} ended before the command did:" >&2
            cat "$work/xvfb.log" >&2
        fi
        flock -w 60 4
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        flock -u 4
    fi
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

flock -w 60 4
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 4>&- 2>"$work/xvfb.log" &
xvfb=$!
# The number is written with its newline once the server accepts clients; 30 s at most.
for _ in $(seq 300); do
    [[ $(wc -l <"$work/display") -ge 1 ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
flock -u 4
number=$(head -n 1 "$work/display")
if [[ -z $number ]]; then
    echo "with-own-display: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

DISPLAY=":$number" "$@" 4>&-
