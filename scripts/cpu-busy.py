#!/usr/bin/env python3
"""How busy the processors this run may use were between two marks: a test phase
near 100% is bound by the tests' processor time, so that only less work, not more
entries at once or shorter waits, makes it shorter.

usage: cpu-busy.py mark FILE           keeps the processors' counters in FILE
       cpu-busy.py since FILE LABEL    prints their busy share and seconds since then
"""
import os
import sys


def counters():
    """Busy and total clock ticks of each processor this process may run on."""
    mine = os.sched_getaffinity(0)
    out = {}
    with open("/proc/stat") as f:
        for line in f:
            fields = line.split()
            if not fields[0].startswith("cpu") or fields[0] == "cpu":
                continue
            cpu = int(fields[0][3:])
            if cpu not in mine:
                continue
            # user nice system idle iowait irq softirq steal: guest time is in user already
            ticks = [int(v) for v in fields[1:9]]
            out[cpu] = (sum(ticks) - ticks[3] - ticks[4], sum(ticks))
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "mark":
        with open(sys.argv[2], "w") as f:
            for cpu, (busy, total) in sorted(counters().items()):
                f.write(f"{cpu} {busy} {total}\n")
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "since":
        before = {}
        with open(sys.argv[2]) as f:
            for line in f:
                cpu, busy, total = (int(v) for v in line.split())
                before[cpu] = (busy, total)
        now = counters()
        busy = sum(now[c][0] - before[c][0] for c in now if c in before)
        total = sum(now[c][1] - before[c][1] for c in now if c in before)
        tick = os.sysconf("SC_CLK_TCK")
        share = 100.0 * busy / total if total else 0.0
        print(f"{sys.argv[3]} {len(now)} processors {share:.0f}% busy ({busy / tick:.0f} processor-seconds)")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
