#!/usr/bin/env bash
# Sets up, builds, and opens the shell on your display against the local stand-in platform.
#
#   bash scripts/run-shell.sh [START_ADDRESS]
#
# The shell runs as root in a private network namespace (tests/harness/hermetic.sh) where the
# platform's host names point at the stand-in server; your X display and locale are passed in.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build
cd "$repo"

bash scripts/setup.sh
cmake -S . -B "$build"
cmake --build "$build" --parallel

if [ -z "${DISPLAY:-}" ]; then
  echo "run-shell.sh: DISPLAY is not set; run it from a desktop session" >&2
  exit 2
fi
case "$DISPLAY" in
  :*|unix:*) ;;
  *) echo "run-shell.sh: DISPLAY=$DISPLAY is a network display, which the private network" \
          "namespace cannot reach; use a local display" >&2
     exit 2 ;;
esac
# Xlib's default cookie file is under HOME, which differs for root and for the demo HOME.
if [ -z "${XAUTHORITY:-}" ] && [ -r "$HOME/.Xauthority" ]; then
  export XAUTHORITY=$HOME/.Xauthority
fi

inner=(env VEMSO_BUILD_DIR="$build" HERMETIC_KEEP_TMP=1
       "$repo/tests/harness/hermetic.sh" python3 "$repo/tests/harness/run_on_display.py" "$@")
if [ "$(id -u)" -eq 0 ]; then
  exec "${inner[@]}"
fi
exec sudo --preserve-env=DISPLAY,XAUTHORITY,LANG,LANGUAGE,LC_ALL,LC_MESSAGES "${inner[@]}"
