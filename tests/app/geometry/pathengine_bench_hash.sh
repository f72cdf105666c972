#!/bin/bash
# Builds pathengine_bench_hash.cpp against the geometry library of a build directory and
# compares its output with data/pathengine_bench_hashes.txt (made before a speed change;
# write it again with --save only when a result is meant to change).
# Usage: tests/app/geometry/pathengine_bench_hash.sh [build dir, default build/release] [--save]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/release}
cmake --build "$build" --target app_geometry >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -I"$root" "$here/pathengine_bench_hash.cpp" "$build/app/geometry/libapp_geometry.a" \
    "$build/toolkit/core/libtoolkit_core.a" -lpolyclipping -o "$tmp/hash"
"$tmp/hash" >"$tmp/out.txt"
if [ "${2:-}" = "--save" ]; then
    cp "$tmp/out.txt" "$here/data/pathengine_bench_hashes.txt"
    exit 0
fi
diff "$here/data/pathengine_bench_hashes.txt" "$tmp/out.txt" && echo "path engine results unchanged"
