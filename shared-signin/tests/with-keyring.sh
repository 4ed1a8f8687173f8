#!/usr/bin/env bash
# with-keyring.sh CMD [ARGS...]
# Runs CMD on a private D-Bus session bus with its own keyring daemon, unlocked, and a
# throw-away HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, so that no test touches a real keyring
# and no locked keyring can prompt. Exits with CMD's status; the bus and daemon end with it.
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
  exec dbus-run-session -- "$0" --inside-session "$@"
fi
shift

scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/home" "$scratch/data" "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY

# A fresh password each run: the keyring is thrown away afterwards.
password=$(head -c 18 /dev/urandom | base64)
printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null

status=0
"$@" || status=$?
exit "$status"
