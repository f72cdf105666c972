#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan,
# runs every test through ctest, then builds the fuzz targets with clang and
# runs each for a few seconds, so that they cannot break unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIVORA_SANITIZE=ON -DMIVORA_BENCH=ON
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir build/test --output-on-failure -j "$jobs"
# Same seed every run, two targets at a time: under two minutes for all of them.
MIVORA_FUZZ_JOBS=${MIVORA_FUZZ_JOBS:-2} MIVORA_FUZZ_SEED=${MIVORA_FUZZ_SEED:-1} MIVORA_BUILD_JOBS="$jobs" \
  bash scripts/fuzz.sh "${MIVORA_FUZZ_SECONDS:-3}"
