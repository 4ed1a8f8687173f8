#!/usr/bin/env bash
# Runs the URL parser's fuzz target (ASan + UBSan) for N seconds, default 300, seeded with the
# web-platform-tests inputs. Usage: fuzz-url.sh [SECONDS] [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-300}"
build="${2:-$root/build-fuzz}"
testdata="$root/../shared/testdata/wpt/urltestdata.json"

"$root/scripts/build-fuzz.sh" "$build"

corpus="$build/url-corpus"
mkdir -p "$corpus"
if [ -f "$testdata" ] && [ -z "$(ls -A "$corpus")" ]; then
  # One seed per test input; the leading byte picks no base.
  python3 - "$testdata" "$corpus" <<'PY'
import json, sys
cases = [c for c in json.load(open(sys.argv[1], encoding="utf-8")) if isinstance(c, dict)]
for i, c in enumerate(cases):
    with open(f"{sys.argv[2]}/seed-{i:04d}", "wb") as f:
        f.write(b"\0" + c["input"].encode("utf-8", "surrogatepass"))
PY
fi

UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/url_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"
