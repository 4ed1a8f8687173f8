#!/usr/bin/env bash
# without-bus.sh CMD [ARGS...]
# Runs CMD where no session bus can be found: no bus address, no display to start one for, and
# a runtime directory without a bus socket. So the secret store is unreachable.
set -euo pipefail
runtime=$(mktemp -d "${TMPDIR:-/tmp}/without-bus.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 0700 "$runtime"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$runtime"
status=0
"$@" || status=$?
exit "$status"
