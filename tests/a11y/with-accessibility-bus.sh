#!/usr/bin/env bash
# Runs a command with the desktop's accessibility bus up, on a session bus of its own: Qt's
# accessibility bridge comes up once the bus answers, and only then does Qt send its events.
# Usage: with-accessibility-bus.sh COMMAND [ARGUMENT...]
set -uo pipefail

exec dbus-run-session -- bash -c '
    if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null; then
        echo "the accessibility bus (at-spi2-core) did not start" >&2
        [[ -n ${CI:-} ]] && exit 1
        exit 77
    fi
    exec "$@"' bash "$@"
