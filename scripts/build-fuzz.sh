#!/usr/bin/env bash
# Configures a clang build with the fuzz targets and builds only those. Usage: build-fuzz.sh [DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMSO_BUILD_FUZZ=ON -DVEMSO_BUILD_TESTS=OFF -DVEMSO_BUILD_BENCH=OFF
ninja -C "$build" url_fuzz
