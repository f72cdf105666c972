#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan,
# then runs every test through ctest. The fuzz targets are in that build with a
# driver of our own: each replays its corpus (every regress-* input among it) and
# then tries seeded mutations of it for a few seconds, so that they cannot break
# unseen. The longer clang/libFuzzer runs are scripts/fuzz.sh's.
# MIVORA_FUZZ_SECONDS and MIVORA_FUZZ_SEED change the mutation time and seed;
# MIVORA_TEST_UNITY_BATCH_SIZE the sources per unity batch of the test programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
# clang compiles the sanitizer build in under half of GCC's time. A build folder keeps
# the compiler it was first configured with.
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVORA_SANITIZE=ON -DMIVORA_BENCH=ON \
  -DMIVORA_FUZZ_SECONDS="${MIVORA_FUZZ_SECONDS:-3}" -DMIVORA_FUZZ_SEED="${MIVORA_FUZZ_SEED:-1}" \
  -DMIVORA_TEST_UNITY_BATCH_SIZE="${MIVORA_TEST_UNITY_BATCH_SIZE:-8}"
build_start=$SECONDS
busy_mark=$(mktemp)
trap 'rm -f "$busy_mark"' EXIT
python3 scripts/cpu-busy.py mark "$busy_mark"
cmake --build build/test -j "$jobs"
echo "test.sh: the build took $((SECONDS - build_start)) s"
python3 scripts/cpu-busy.py since "$busy_mark" "test.sh: the build kept"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Most of the tests' time is waiting (timers, child programs, the X server), and the
# waits sleep: three at a time per processor keep the processors busy. On two
# processors the whole suite took 1,215 s two at a time (81% busy) and 1,046 s three
# at a time (93% busy). The largest entries take 1-2.5 GB at their peak, and 39 at a
# time on 23 GB ran out of memory: at most one per free gigabyte.
mem_gb=$(awk '/^MemAvailable:/ {print int($2 / 1048576)}' /proc/meminfo)
test_jobs=$((jobs * 3))
((test_jobs > mem_gb)) && test_jobs=$mem_gb
((test_jobs < jobs)) && test_jobs=$jobs
echo "test.sh: $test_jobs test entries at a time"
tests_start=$SECONDS
python3 scripts/cpu-busy.py mark "$busy_mark"
ctest --test-dir build/test --output-on-failure -j "$test_jobs"
echo "test.sh: the tests took $((SECONDS - tests_start)) s"
python3 scripts/cpu-busy.py since "$busy_mark" "test.sh: the tests kept"
