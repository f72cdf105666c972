#!/bin/bash
# Builds pathengine_bench_hash.cpp against the geometry library of a build directory and
# compares its output with data/pathengine_bench_hashes.txt (made before a speed change;
# write it again with --save only when a result is meant to change). With --callgrind it
# prints instead the instructions callgrind counts for one engine run and one bare Clipper
# run of the bars union and the circle offset at three sizes, and their ratio.
# Usage: tests/app/geometry/pathengine_bench_hash.sh [build dir, default build/release] [--save|--callgrind]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/release}
cmake --build "$build" --target app_geometry >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
program=pathengine_bench_hash
[ "${2:-}" = "--callgrind" ] && program=pathengine_callgrind
g++ -std=c++20 -O2 -I"$root" "$here/$program.cpp" "$build/app/geometry/libapp_geometry.a" \
    "$build/toolkit/core/libtoolkit_core.a" -lpolyclipping -o "$tmp/run"
if [ "${2:-}" = "--callgrind" ]; then
    count() {  # job size function: instructions of its two calls (the first one uncounted by the benchmark), halved
        valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" --toggle-collect="$3" "$tmp/run" "$1" "$2" \
            2>&1 >/dev/null | sed -n 's/.*Collected : //p' | awk '{print $1 / 2}'
    }
    for job in bars offset; do
        if [ $job = bars ]; then ours=EngineBars; bare=ClipperBars; else ours=EngineOffset; bare=ClipperOffsetRun; fi
        for n in 1000 2000 4000; do
            e=$(count $job $n "$ours*")
            c=$(count $job $n "$bare*")
            awk -v j=$job -v n=$n -v e="$e" -v c="$c" \
                'BEGIN { printf "%-7s %5d engine %11.0f clipper %11.0f ratio %.2f\n", j, n, e, c, e / c }'
        done
    done
    exit 0
fi
"$tmp/run" >"$tmp/out.txt"
if [ "${2:-}" = "--save" ]; then
    cp "$tmp/out.txt" "$here/data/pathengine_bench_hashes.txt"
    exit 0
fi
diff "$here/data/pathengine_bench_hashes.txt" "$tmp/out.txt" && echo "path engine results unchanged"
