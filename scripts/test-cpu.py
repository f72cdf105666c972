#!/usr/bin/env python3
"""Runs the ctest entries of a build folder a few at a time and prints the processor
time (user and system) of each and in all, the costliest first. On a shared machine
wall time says little; processor seconds are what a two-core CI run has to spend.

Each entry runs as ctest would run it: its command, environment and working folder
from `ctest --show-only=json-v1`, the X-server entries one at a time, the fixture
that empties the test homes first. With perf installed the time is perf stat's
task-clock, which also counts children that were never waited for (the sanitizers'
symbolizer); without it, the rusage of the waited-for process tree.

usage: test-cpu.py <build folder> [--jobs N] [--regex R] [--top N] [--out FILE]
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time


def entries(build, regex):
    info = json.loads(subprocess.check_output(["ctest", "--show-only=json-v1"], cwd=build))
    found = []
    for test in info["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        setup = bool(props.get("FIXTURES_SETUP"))
        if regex and not regex.search(test["name"]) and not setup:
            continue
        env = dict(os.environ)
        for pair in props.get("ENVIRONMENT", []):
            name, _, value = pair.partition("=")
            env[name] = value
        found.append({
            "name": test["name"], "command": test["command"], "env": env, "setup": setup,
            "cwd": props.get("WORKING_DIRECTORY", build),
            "alone": bool(props.get("RESOURCE_LOCK")),
            "timeout": float(props.get("TIMEOUT", 1500)),
        })
    return found


def run(entry, perf, stat_dir):
    command = entry["command"]
    stat_file = None
    if perf:
        stat_file = os.path.join(stat_dir, re.sub(r"[^\w.-]", "_", entry["name"]) + ".txt")
        command = [perf, "stat", "-x,", "-e", "task-clock", "-o", stat_file] + command
    start = time.monotonic()
    child = subprocess.Popen(command, env=entry["env"], cwd=entry["cwd"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    timer = threading.Timer(entry["timeout"], lambda: os.killpg(child.pid, signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(child.pid, 0)
    timer.cancel()
    seconds = usage.ru_utime + usage.ru_stime
    if stat_file:
        try:
            with open(stat_file) as stat:
                seconds = [float(line.split(",")[0]) / 1000 for line in stat if "task-clock" in line][0]
        except (OSError, IndexError, ValueError):
            pass
    return seconds, time.monotonic() - start, os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--regex")
    parser.add_argument("--top", type=int, default=30)
    parser.add_argument("--out")
    args = parser.parse_args()
    regex = re.compile(args.regex) if args.regex else None
    todo = entries(args.build, regex)
    perf = shutil.which("perf")
    if perf and subprocess.run([perf, "stat", "-e", "task-clock", "true"], capture_output=True).returncode:
        perf = None
    results = []
    lock = threading.Lock()
    alone = threading.Lock()
    with tempfile.TemporaryDirectory() as stat_dir:
        for entry in [e for e in todo if e["setup"]]:
            run(entry, perf, stat_dir)
        queue = [e for e in todo if not e["setup"]]

        def worker():
            while True:
                with lock:
                    if not queue:
                        return
                    entry = queue.pop(0)
                if entry["alone"]:
                    with alone:
                        outcome = run(entry, perf, stat_dir)
                else:
                    outcome = run(entry, perf, stat_dir)
                with lock:
                    results.append((entry["name"],) + outcome)

        threads = [threading.Thread(target=worker) for _ in range(max(args.jobs, 1))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    results.sort(key=lambda r: -r[1])
    total = sum(r[1] for r in results)
    print(f"test-cpu: {len(results)} entries, {total:.0f} processor-s in all"
          f" ({'perf task-clock' if perf else 'rusage'}); the costliest:")
    for name, seconds, wall, code in results[:args.top]:
        print(f"  {seconds:7.1f} s  {wall:6.1f} s wall  {name}{'  FAILED' if code else ''}")
    if args.out:
        pathlib.Path(args.out).write_text(
            "".join(f"{n}\t{s:.2f}\t{w:.1f}\t{c}\n" for n, s, w, c in results))
    failed = [r[0] for r in results if r[3]]
    if failed:
        print("test-cpu: failed: " + " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
