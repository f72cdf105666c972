#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while.
# What a run learns grows build/fuzz/corpus/<target>; crashes, hangs, leaks and
# out-of-memory inputs are kept in build/fuzz/found/<target>/. Fix the reader,
# then copy the input to tests/fuzz/corpus/<target>/regress-<what> so every test
# run replays it.
# usage: bash scripts/fuzz.sh [seconds per target] [target ...]
# MIVORA_FUZZ_JOBS targets run side by side (default 1); MIVORA_FUZZ_SEED fixes
# libFuzzer's seed so that two runs try the same inputs. CI does not run this:
# its test run has the short mutation runs of the gcc build (tests/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
seconds=${1:-60}
shift || true
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMIVORA_FUZZ=ON -DMIVORA_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all -j "${MIVORA_BUILD_JOBS:-$(nproc)}"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in tests/fuzz/corpus/*/; do targets+=("$(basename "$f")"); done
fi
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
# Fresh allocations are not filled, allocation stacks are kept short and freed
# memory is reused sooner: less time per input, at the price of shorter stacks in
# reports.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:max_malloc_fill_size=0:malloc_context_size=6:quarantine_size_mb=64"
# The fuzz runs reach no desktop secret store.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/mivora-fuzz-reaches-no-bus"
seed_option=()
if [[ -n "${MIVORA_FUZZ_SEED:-}" ]]; then
  seed_option=(-seed="$MIVORA_FUZZ_SEED")
fi
mkdir -p build/fuzz/logs
# Every input is written to a file and the readers write their picture store
# beside it: on a disk that was most of each input's time (five times slower than
# in memory), so the targets' temporary folders go to a memory file system when
# there is one.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  TMPDIR=$(mktemp -d /dev/shm/mivora-fuzz-XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

run_target() {
  local t=$1
  local corpus=build/fuzz/corpus/$t
  local found=build/fuzz/found/$t
  mkdir -p "$corpus" "$found"
  build/fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -malloc_limit_mb=1100 -print_final_stats=1 -artifact_prefix="$found/" "${seed_option[@]}" \
    "$corpus" "tests/fuzz/corpus/$t" >"build/fuzz/logs/$t.txt" 2>&1 || true
}

jobs=${MIVORA_FUZZ_JOBS:-1}
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for t in "${targets[@]}"; do
  found=build/fuzz/found/$t
  echo "== $t"
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' \
    "build/fuzz/logs/$t.txt" || true
  if compgen -G "$found/*" >/dev/null; then
    echo "   findings kept in $found (log: build/fuzz/logs/$t.txt)"
    status=1
  fi
done
exit $status
