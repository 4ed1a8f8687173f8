#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests, node tests of the bridge script and the
# end-to-end tests in the real engine (hermetic namespaces, so run as root).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build=${VEMSO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DVEMSO_WERROR=ON
cmake --build "$build"
if [ -x scripts/build-fuzz.sh ]; then
  # The fuzz targets must keep building; their long runs are scripts/fuzz-url.sh.
  bash scripts/build-fuzz.sh "$build-fuzz"
fi
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
