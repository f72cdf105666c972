#!/usr/bin/env python3
"""Reads the preferences file named in the case file's first line, as its own
tab-separated lines ("kind<TAB>key<TAB>value"), and checks that the layouts' keys
stop at total_workspaces and that the names listed after it are the saved ones."""
import re
import sys

lines = open(sys.argv[1]).read().split('\n')
conf, names = lines[0], [n for n in lines[1:] if n]
values = {}
for row in open(conf, encoding='utf-8').read().split('\n'):
    parts = row.split('\t')
    if len(parts) >= 3:
        values[parts[1]] = parts[2]
total = int(values.get('total_workspaces', '-1'))
bad = 0
if total != len(names):
    print('total_workspaces is', total, 'not', len(names))
    bad = 1
for key in values:
    m = re.match(r'^w(\d+)_', key)
    if m and int(m.group(1)) >= total:
        print('layout key past the count:', key)
        bad = 1
for i, name in enumerate(names):
    if values.get('w%d_name' % i) != name:
        print('w%d_name is' % i, values.get('w%d_name' % i), 'not', name)
        bad = 1
sys.exit(bad)
