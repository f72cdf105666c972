#!/usr/bin/env python3
"""A cutter with a mark sensor on a pseudo-terminal, from its command set, and the
least-squares fit the tests compare the host's correction with.

serve <script.json> <received-bytes-file>
    Prints the follower path, keeps every byte received and answers the mark scan
    ":OZ;" with four "!n:x,y;" replies and "!OK;". The marks are found where the
    script's designed positions (the host's frame: top-left, top-right, bottom-right,
    bottom-left) land under its map - a turn and a scale about a centre, then a shift -
    plus up to `noise` units of seeded noise, told in the cutter's own frame: counted
    back from the far corner of the sheet (extents ex, ey), axes exchanged for a
    vertical document, starting from another corner per orientation. The script's
    "mode" may ask for a garbled reply, no "!OK", an "@" (marks not found) or silence.
    ":TB;SN1,1;...;" (the mark layout) is taken without answer.
    A camera cutter's "DETECT x,y,size,n;" (counted back from the far corner ox, oy)
    looks for the moved mark nearest to that point; "mark_status;" answers
    "mark_status=4;" (found) or, in mode "camera_second_lost" for the second mark, 5;
    "mark_x;" and "mark_y;" tell where it was found, counted back the same way.
fit <points.json>
    Prints the affine map that takes the designed points onto the read ones by least
    squares (numpy), as scales, turn (degrees) and the shift of the given centre."""
import json
import math
import os
import random
import sys

from pty_cutter import serve_commands

# Reply n reports the mark of this corner index (0 top-left .. 3 bottom-left).
HORIZONTAL_CORNER = [1, 0, 3, 2]
VERTICAL_CORNER = [2, 1, 0, 3]


def moved(script, corner):
    m = script["map"]
    cx, cy = m["centre"]
    x, y = script["designed"][corner]
    s, r = m["scale"], math.radians(m["turn"])
    dx, dy = (x - cx) * s, (y - cy) * s
    return (dx * math.cos(r) + dy * math.sin(r) + cx + m["shift"][0],
            -dx * math.sin(r) + dy * math.cos(r) + cy + m["shift"][1])


def replies(script):
    rng = random.Random(script.get("seed", 1))
    noise = script.get("noise", 0.0)
    ex, ey = script["ex"], script["ey"]
    corners = VERTICAL_CORNER if script["vertical"] else HORIZONTAL_CORNER
    out = []
    for n, corner in enumerate(corners, start=1):
        x, y = moved(script, corner)
        x += rng.uniform(-noise, noise)
        y += rng.uniform(-noise, noise)
        if script["vertical"]:
            cutter = (ey - y, ex - x)
        else:
            cutter = (ey - x, y)
        out.append("!%d:%d,%d;" % (n, round(cutter[0]), round(cutter[1])))
    mode = script.get("mode", "answer")
    if mode == "garbled":
        out[2] = "!33:12,4;"
    if mode == "not_found":
        return "@;"
    if mode == "silent":
        return ""
    text = "".join(out)
    if mode == "no_ok":
        return text
    if mode == "not_ok":
        return text + "!NG;"
    return text + "!OK;"


def serve(script_path, out_path):
    with open(script_path) as f:
        script = json.load(f)
    camera = {"mark": None, "count": 0}
    rng = random.Random(script.get("seed", 1))
    noise = script.get("noise", 0.0)
    silent = script.get("mode") == "silent"
    hang_up = script.get("hang_up_after_moves", 0)
    moves = {"count": 0}

    def answer(command):
        command = command.strip()
        if hang_up and command.startswith("U"):
            moves["count"] += 1
            if moves["count"] >= hang_up:
                os._exit(0)
        if command == ":OZ":
            return replies(script)
        if silent:
            return None
        if command.startswith("DETECT "):
            x, y, _, _ = (float(v) for v in command[7:].split(","))
            wanted = (script["ox"] - x, script["oy"] - y)
            marks = [moved(script, corner) for corner in range(4)]
            camera["mark"] = min(marks, key=lambda m: math.hypot(m[0] - wanted[0], m[1] - wanted[1]))
            camera["count"] += 1
            return None
        if command == "mark_status":
            lost = script.get("mode") == "camera_second_lost" and camera["count"] == 2
            return "mark_status=%d;" % (5 if lost else 4)
        if command == "mark_x":
            return "mark_x=%.2f;" % (script["ox"] - camera["mark"][0] + rng.uniform(-noise, noise))
        if command == "mark_y":
            return "mark_y=%.2f;" % (script["oy"] - camera["mark"][1] + rng.uniform(-noise, noise))
        return None

    serve_commands(out_path, answer)

def fit(points_path):
    import numpy as np
    with open(points_path) as f:
        p = json.load(f)
    d = np.array(p["designed"], dtype=float)
    r = np.array(p["read"], dtype=float)
    rows = np.hstack([d, np.ones((len(d), 1))])
    solution, _, _, _ = np.linalg.lstsq(rows, r, rcond=None)
    a = solution[:2, :].T  # read = a @ designed + b
    b = solution[2, :]
    c = np.array(p["centre"], dtype=float)
    shift = a @ c + b - c
    print(json.dumps({
        "scale_x": float(math.hypot(a[0, 0], a[1, 0])),
        "scale_y": float(math.hypot(a[0, 1], a[1, 1])),
        "turn": float(math.degrees(math.atan2(a[0, 1], a[1, 1]))),
        "shift_x": float(shift[0]),
        "shift_y": float(shift[1]),
    }))


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
    else:
        fit(sys.argv[2])
