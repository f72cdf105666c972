#!/usr/bin/env python3
"""The leak check of the sanitizer build: a program that leaks nothing of its own
passes over the font library's caches that tests/lsan.supp allows and over a block
that a library's global container holds until the library ends, and one block of
ours fails it with a stack that names the function and line that made it.

usage: leak_report_check.py <leak probe program> <suppressions file>
"""
import os
import re
import subprocess
import sys


def run(probe, supp, *args):
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1"
    env["LSAN_OPTIONS"] = f"suppressions={supp}"
    done = subprocess.run([probe, *args], env=env, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stderr


def main():
    probe, supp = sys.argv[1], sys.argv[2]
    faults = []
    code, text = run(probe, supp)
    if code != 0 or "detected memory leaks" in text:
        faults.append(f"a program without leaks of its own failed the check (exit {code}):\n{text}")
    code, text = run(probe, supp, "--leak")
    if code == 0 or "Direct leak of 77 byte(s)" not in text:
        faults.append(f"the leaked block was not reported (exit {code}):\n{text}")
    if not re.search(r"in leak_probe::MivoraLeakProbeMakesABlock\(\) \S*LeakProbe\.cpp:\d+", text):
        faults.append(f"the leak's stack does not name the function and line that made it:\n{text}")
    for fault in faults:
        print("leak_report_check: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
