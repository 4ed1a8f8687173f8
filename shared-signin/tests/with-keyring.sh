#!/usr/bin/env bash
# with-keyring.sh CMD [ARGS...]
# Runs CMD on a private D-Bus session bus with its own keyring daemon, unlocked, and a
# throw-away HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, so that no test touches a real keyring
# and no locked keyring can prompt. Exits with CMD's status; the bus and daemon end with it.
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
  # The throw-away directories are set before the bus starts: a daemon the bus activates
  # inherits the bus's environment, and must never find the real home's keyrings.
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-keyring.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  mkdir -m 0700 "$scratch/home" "$scratch/data" "$scratch/runtime"
  export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
  unset DISPLAY WAYLAND_DISPLAY
  status=0
  dbus-run-session -- "$0" --inside-session "$@" || status=$?
  exit "$status"
fi
shift

# A fresh password each run: the keyring is thrown away afterwards.
password=$(head -c 18 /dev/urandom | base64)
printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null

# The daemon forks before it owns its bus name; a call made earlier would start another one.
for _ in $(seq 1 200); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
    break
  fi
  sleep 0.05
done

status=0
"$@" || status=$?
exit "$status"
