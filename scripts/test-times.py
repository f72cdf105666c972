#!/usr/bin/env python3
"""Prints the slowest ctest entries of the last run in a build folder and warns of
any over the limit: on a two-core machine one long entry is left running alone at
the end of the run. Give its program more shards (FILES_PER_SHARD of mivora_test)
or split its folder.

usage: test-times.py <build folder> [limit in seconds, default 120]
"""
import pathlib
import sys


def main():
    build = pathlib.Path(sys.argv[1])
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
    costs = build / "Testing" / "Temporary" / "CTestCostData.txt"
    if not costs.exists():
        print(f"test-times: no timings in {costs}")
        return 0
    times = []
    for line in costs.read_text().splitlines():
        if line.strip() == "---":
            break
        fields = line.split()
        if len(fields) == 3:
            times.append((float(fields[2]), fields[0]))
    times.sort(reverse=True)
    total = sum(t for t, _ in times)
    print(f"test-times: {len(times)} entries, {total:.0f} s in all; the slowest:")
    for seconds, name in times[:12]:
        print(f"  {seconds:7.1f} s  {name}")
    over = [(t, n) for t, n in times if t > limit]
    for seconds, name in over:
        print(f"test-times: warning: {name} took {seconds:.0f} s, over {limit:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
