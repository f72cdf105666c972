#!/usr/bin/env python3
"""Prints how many mutated inputs each fuzz target's test ran in the last ctest run of
a build folder, and names the targets below the floor: a target that runs only a few
hundred inputs hardly fuzzes. A target slower than its seconds goes on until it has run
the floor's inputs (time allowing): the slowest in their first seconds are listed too,
with the time they took in all. The driver's closing line
also says how many mutations were slow and how long they took; run the target with
--keep-slow=DIR to see them.

usage: fuzz-counts.py <build folder> [--floor N, default 10000]
"""
import argparse
import pathlib
import re
import sys

TEST = re.compile(r"^\d+/\d+ Test: fuzz\.(\w+)$")
COUNT = re.compile(r"^fuzz: (\d+) mutations of seed \d+ ran(?:, (\d+) of them slower than \S+ s took (\S+) s)?")
FIRST = re.compile(r"^fuzz: (\d+) of them in the first (\S+) s, all in (\S+) s")


def read_counts(log):
    """Target name to (mutations, what the slow ones took) from ctest's log."""
    counts = {}
    target = None
    for line in log.read_text(errors="replace").splitlines():
        m = TEST.match(line)
        if m:
            target = m.group(1)
            continue
        m = COUNT.match(line)
        if m and target:
            slow = f"{m.group(2)} slow, {m.group(3)} s" if m.group(2) else ""
            counts[target] = [int(m.group(1)), slow, None, ""]
            continue
        m = FIRST.match(line)
        if m and target in counts:
            counts[target][2] = int(m.group(1))
            counts[target][3] = f"{m.group(3)} s in all"
            target = None
    return counts


def main():
    parser = argparse.ArgumentParser(description="Mutated inputs per fuzz target in the last test run.")
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--floor", type=int, default=10000)
    args = parser.parse_args()
    log = args.build / "Testing" / "Temporary" / "LastTest.log"
    counts = read_counts(log) if log.exists() else {}
    floor = args.floor
    if not counts:
        print("fuzz-counts: no fuzz target ran")
        return 0
    below = sorted((n, t, slow) for t, (n, slow, _, _) in counts.items() if n < floor)
    print(f"fuzz-counts: {len(counts)} targets, {sum(c[0] for c in counts.values())} mutated inputs in all; "
          f"{len(below)} below {floor}:")
    for n, t, slow in below:
        print(f"  {n:8d}  {t:18s} {slow}")
    slowest = sorted((first, t, took) for t, (_, _, first, took) in counts.items()
                     if first is not None and first < floor)
    if slowest:
        print(f"fuzz-counts: {len(slowest)} targets ran fewer than {floor} in their first seconds:")
        for first, t, took in slowest:
            print(f"  {first:8d}  {t:18s} {took}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
