#!/bin/bash
# Instructions callgrind counts for the second engine run and the second bare Clipper run
# of the bars union and the circle offset at three sizes, and their ratio.
# Usage: tests/app/geometry/pathengine_callgrind.sh [build dir, default build/release]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/release}
cmake --build "$build" --target app_geometry >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -I"$root" "$here/pathengine_callgrind.cpp" "$build/app/geometry/libapp_geometry.a" \
    "$build/toolkit/core/libtoolkit_core.a" -lpolyclipping -o "$tmp/run"
count() {  # job size function: instructions of its calls, halved (the first round is counted too)
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" --toggle-collect="$3" "$tmp/run" "$1" "$2" \
        2>&1 >/dev/null | sed -n 's/.*Collected : //p' | awk '{print $1 / 2}'
}
for job in bars offset; do
    if [ $job = bars ]; then ours=EngineBars; bare=ClipperBars; else ours=EngineOffset; bare=ClipperOffsetRun; fi
    for n in 1000 2000 4000; do
        e=$(count $job $n "$ours*")
        c=$(count $job $n "$bare*")
        awk -v j=$job -v n=$n -v e="$e" -v c="$c" 'BEGIN { printf "%-7s %5d engine %11.0f clipper %11.0f ratio %.2f\n", j, n, e, c, e / c }'
    done
done
