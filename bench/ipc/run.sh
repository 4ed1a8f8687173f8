#!/usr/bin/env bash
# The IPC round-trip benchmark: sequential inline command calls in the shell beside the bare
# echo over the same channel, in a real WebKit window under Xvfb. Needs root (hermetic.sh).
#
#   bench/ipc/run.sh [BUILD_DIR] [--command NAME] [--calls N] [--warmup N] [--rounds N]
#
# BUILD_DIR defaults to $VEMSO_BUILD_DIR or <repo>/build; the targets vemso-tarvo-quill and
# ipc_echo_shell must be built there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${VEMSO_BUILD_DIR:-$repo/build}
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi
build=$(cd "$build" && pwd)

export VEMSO_BUILD_DIR=$build
export VEMSO_SHELL_BIN=${VEMSO_SHELL_BIN:-$build/vemso-tarvo-quill}
export VEMSO_IPC_ECHO_BIN=${VEMSO_IPC_ECHO_BIN:-$build/bench/ipc/ipc_echo_shell}
for bin in "$VEMSO_SHELL_BIN" "$VEMSO_IPC_ECHO_BIN"; do
  [ -x "$bin" ] || { echo "run.sh: $bin is not built" >&2; exit 2; }
done
export PYTHONPATH=$repo/tests/harness PYTHONDONTWRITEBYTECODE=1
exec "$repo/tests/harness/hermetic.sh" python3 "$here/bench.py" "$@"
