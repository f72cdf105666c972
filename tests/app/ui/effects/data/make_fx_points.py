#!/usr/bin/env python3
"""Writes fx_points.txt: sample points of the curve-mapping effects and where the
effects' formulas send them, computed here independently of the program.

Each line: kind, the effect's settings, the selection bounds in inches (left, top,
right, bottom), a source point and its image, all in 1/96 inch.
"""
import math
import struct

U = 96.0


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# ---- arch: quarter ellipse segments walked by arc length

K = 0.5522847498


def bez(seg, t):
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = seg
    u = 1 - t
    return (u ** 3 * ax + 3 * u * u * t * bx + 3 * u * t * t * cx + t ** 3 * dx,
            u ** 3 * ay + 3 * u * u * t * by + 3 * u * t * t * cy + t ** 3 * dy)


def bez_d(seg, t):
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = seg
    u = 1 - t
    return (3 * u * u * (bx - ax) + 6 * u * t * (cx - bx) + 3 * t * t * (dx - cx),
            3 * u * u * (by - ay) + 6 * u * t * (cy - by) + 3 * t * t * (dy - cy))


def chord(p, q):
    # the squared length rounded to single precision, its root likewise
    return f32(math.sqrt(f32((q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2)))


def point_at_length(seg, d):
    """(found, t, length): 50 chords at steps of 0.02, linear inside the chord."""
    total = 0.0
    prev = bez(seg, 0.0)
    prev_t = 0.0
    for i in range(1, 51):
        t = min(1.0, i * 0.02)
        p = bez(seg, t)
        w = chord(prev, p)
        total += w
        if total > d:
            return True, prev_t + (t - prev_t) * (w - (total - d)) / w, total
        prev_t, prev = t, p
    return False, None, total


def arch_map(w, h, off, bounds, x, y):
    l, t, r, b = bounds
    rx, ry = w * U / 2, h * U / 2
    q = [[(-rx, 0), (-rx, -K * ry), (-K * rx, -ry), (0, -ry)],
         [(0, -ry), (K * rx, -ry), (rx, -K * ry), (rx, 0)],
         [(rx, 0), (rx, K * ry), (K * rx, ry), (0, ry)],
         [(0, ry), (-K * rx, ry), (-rx, K * ry), (-rx, 0)]]
    Rx, Ry = (l + (r - l) / 2) * U, b * U
    u, v = x - Rx, y - Ry
    out = off * U - v  # the offset moves the result outward
    if u == 0:
        return Rx, Ry - ry - out
    rev = u < 0
    order = [0, 3, 2, 1] if rev else [1, 2, 3, 0]
    d = abs(u)
    step = 0
    while d > 0 and step < 16:
        qi = order[step % 4]
        seg = q[qi][::-1] if rev else q[qi]
        found, tt, length = point_at_length(seg, d)
        step += 1
        if not found:
            d -= length
            continue
        px, py = bez(seg, tt)
        dx, dy = bez_d(seg, tt)
        sx = [-1, 1, 1, -1][qi]
        sy = [-1, -1, 1, 1][qi]
        nx, ny = sx * abs(dy), sy * abs(dx)
        n = math.hypot(nx, ny)
        if n == 0:
            return Rx + px, Ry + py
        return Rx + px + out * nx / n, Ry + py + out * ny / n
    return x, y


# ---- barrel distortion and spherical map

def barrel_map(strength, truncate, bounds, x, y):
    l, t, r, b = bounds
    W, H = (r - l) * U, (b - t) * U
    x0 = (l + (r - l) / 2) * U - W / 2
    y0 = (t + (b - t) / 2) * U - H / 2
    s = strength / 100.0
    c = max(-1.0, min(1.0, s))
    a0 = -2 if math.trunc(H) < 1 else min(math.ceil(H / 2) - 1, math.trunc(H) - 3)
    A = c * a0
    u, v = x - x0, y - y0
    fx = A * (W / 2 - u) / (W / 2)
    fy = A * (H / 2 - v) / (H / 2)
    u2 = u + fx * math.sin(math.pi * v / H) - (fx if s < 0 else 0)
    v2 = v + fy * math.sin(math.pi * u / W) - (fy if s < 0 else 0)
    if truncate:
        u2, v2 = math.trunc(u2), math.trunc(v2)
    return x0 + u2, y0 + v2


def wave_map(cycles, amp, x, y):
    return x, y + math.sin(x * (360 / U) * (math.pi / 180) * cycles) * (amp * U)


def crawl_map(angle, height, bounds, x, y):
    l, t, r, b = bounds
    cx, cy = (l + r) / 2 * U, (t + b) / 2 * U
    k = math.tan(angle * math.pi / 180) * (height * U)
    v = y - cy
    return cx + (x - cx) * k / (k + v), cy + v * k / (k + v)


# ---- bulge: each side a cubic, points stretched between the centre and the sides

def cubic_root(c0, c1, c2, c3, value):
    """Parameter in [0, 1] where the cubic with these coordinates reaches value,
    by a sign change on a fine sampling refined by bisection; None without one."""
    def f(t):
        u = 1 - t
        return u ** 3 * c0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t ** 3 * c3 - value
    n = 4000
    prev = f(0.0)
    if prev == 0:
        return 0.0
    for i in range(1, n + 1):
        t = i / n
        cur = f(t)
        if cur == 0:
            return t
        if (prev < 0) != (cur < 0):
            lo, hi = (i - 1) / n, t
            for _ in range(200):
                mid = (lo + hi) / 2
                if (f(mid) < 0) == (prev < 0):
                    lo = mid
                else:
                    hi = mid
            return (lo + hi) / 2
        prev = cur
    return None


def bulge_map(s, bounds, x, y):
    to, tc, bo, bc, lo, lc, ro, rc = s
    L, T, R, B = (v * U for v in bounds)
    hw, hh = (R - L) / 2, (B - T) / 2
    cx, cy = L + hw, T + hh
    W, H, k = R - L, B - T, 4.0 / 3.0
    to, bo, lo, ro = to * U, bo * U, lo * U, ro * U
    tc, bc, lc, rc = tc / 100, bc / 100, lc / 100, rc / 100
    top = [(L, T), (L + tc * W, T - k * to), (R - tc * W, T - k * to), (R, T)]
    bottom = [(L, B), (L + bc * W, B + k * bo), (R - bc * W, B + k * bo), (R, B)]
    left = [(L, T), (L - k * lo, T + lc * H), (L - k * lo, B - lc * H), (L, B)]
    right = [(R, T), (R + k * ro, T + rc * H), (R + k * ro, B - rc * H), (R, B)]

    def cross(side, along, value, lo_lim, hi_lim):
        # along 0: the side reaches x = value, answer its y; 1 the other way round
        t = cubic_root(*(p[along] for p in side), value)
        if t is None:
            return None
        other = bez(side, t)[1 - along]
        if not (min(lo_lim, hi_lim) <= other <= max(lo_lim, hi_lim)):
            return None
        return other

    ny, nx = y, x
    if y < cy:
        iy = cross(top, 0, x, cy, T - to - 200)
        if iy is not None:
            ny = cy - ((cy - y) / hh) * (cy - iy)
    elif y > cy:
        iy = cross(bottom, 0, x, cy, B + bo + 200)
        if iy is not None:
            ny = cy + ((y - cy) / hh) * (iy - cy)
    if x < cx:
        ix = cross(left, 1, y, cx, L - lo - 200)
        if ix is not None:
            nx = cx - ((cx - x) / hw) * (cx - ix)
    elif x > cx:
        ix = cross(right, 1, y, cx, R + ro + 200)
        if ix is not None:
            nx = cx + ((x - cx) / hw) * (ix - cx)
    return nx, ny


# ---- 3-D rotate and perspective: row vectors times Rx . Ry . Rz

def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def rotation(ax, ay, az):
    a, b, c = (v * math.pi / 180 for v in (ax, ay, az))
    rx = [[1, 0, 0, 0], [0, math.cos(a), math.sin(a), 0], [0, -math.sin(a), math.cos(a), 0], [0, 0, 0, 1]]
    ry = [[math.cos(b), 0, -math.sin(b), 0], [0, 1, 0, 0], [math.sin(b), 0, math.cos(b), 0], [0, 0, 0, 1]]
    rz = [[math.cos(c), math.sin(c), 0, 0], [-math.sin(c), math.cos(c), 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
    return matmul(matmul(rx, ry), rz)


def rotate_map(ax, ay, az, persp, bounds, x, y):
    l, t, r, b = bounds
    cx, cy = (l + (r - l) / 2) * U, (t + (b - t) / 2) * U
    m = rotation(ax, ay, az)
    v = [x - cx, y - cy, 0, 1]
    o = [sum(v[k] * m[k][j] for k in range(4)) for j in range(4)]
    xp, yp, zp = o[0] / o[3], o[1] / o[3], o[2] / o[3]
    persp = min(persp, 100)
    if persp != 0:
        big = max((r - l) * U, (b - t) * U)
        d = (100 - persp) / 100 * big + 0.5 * big
        xp, yp = xp * d / (zp + d), yp * d / (zp + d)
    return cx + xp, cy + yp


# ---- wrapper: the flat pattern of a cone's wall

def wrapper_layout(d1, d2, slant):
    big, small = max(d1, d2) / 2, min(d1, d2) / 2
    h = math.sqrt(slant ** 2 - (big - small) ** 2)
    alpha = math.atan((big - small) / h)
    sweep = 360 * math.sin(alpha)
    if alpha == 0:
        return sweep, d1 * math.pi, d1 * math.pi
    outer = big / math.sin(alpha)
    return sweep, outer, outer - slant


def wrapper_map(d1, d2, slant, xo, yo, sx, sy, bounds, x, y):
    l, t, r, b = bounds
    cx, cy = (l + (r - l) / 2) * U, (t + (b - t) / 2) * U
    sweep, outer, inner = wrapper_layout(d1, d2, slant)
    a, bb = (x - cx) * sx, (y - cy) * sy
    if sweep == 0:
        return a + xo * U, bb + yo * U
    m = (slant - (b - t)) * 0.5 * U
    flip = d2 > d1
    r0 = (t - inner) * U - m if flip else (b + inner) * U + m
    sg = -1 if flip else 1
    phi = (1.5 * math.pi if flip else -1.5 * math.pi) + sg * (xo * U + a) / (U * (inner + slant / 2))
    rho = sg * (cy + bb - r0 + yo * U)
    return rho * math.cos(phi), rho * math.sin(phi)


def tuna_map(angle, diameter, bounds, x, y):
    l, t, r, b = bounds
    cx = (l + (r - l) / 2) * U
    rad = diameter * U / 2
    theta = (x - cx) * 1.999990243152822 / (diameter * U)
    return cx + rad * math.sin(theta), y + rad * math.cos(theta) * math.sin(-angle * math.pi / 180)


def grid(bounds, n):
    l, t, r, b = bounds
    for i in range(n + 1):
        for j in range(n + 1):
            yield (l + (r - l) * i / n) * U, (t + (b - t) * j / n) * U


def main():
    lines = []
    square = (1.0, 1.0, 2.0, 2.0)
    text_line = (0.5, 1.0, 6.5, 1.75)  # the bounds of a line of text
    for w, h, off, bounds in [(3, 2, 0, square), (2, 2, 0.25, square), (3, 2, 0, text_line),
                              (1, 1, 0, text_line), (4, 1.5, -0.3, text_line)]:
        for x, y in grid(bounds, 8):
            ex, ey = arch_map(w, h, off, bounds, x, y)
            lines.append(f"arch {w} {h} {off} {' '.join(map(str, bounds))} {x!r} {y!r} {ex!r} {ey!r}")
    tiny = (1.0, 1.0, 2.0, 1.0 + 0.5 / U)   # under 1 unit high
    low = (1.0, 1.0, 2.0, 1.0 + 3.5 / U)    # under 4 units high
    for kind, trunc in (("barrel", False), ("sphere", True)):
        for strength in (-100, 10, 100):
            for bounds in (square, (0.5, 0.25, 3.5, 1.25), tiny, low):
                for x, y in grid(bounds, 6):
                    ex, ey = barrel_map(strength, trunc, bounds, x, y)
                    lines.append(f"{kind} {strength} {' '.join(map(str, bounds))} {x!r} {y!r} {ex!r} {ey!r}")
    for cycles, amp in ((0.1, 0.2), (0.0, 0.2), (1.5, -0.5)):
        for x, y in grid((0.0, 0.0, 5.0, 1.0), 10):
            ex, ey = wave_map(cycles, amp, x, y)
            lines.append(f"wave {cycles} {amp} 0 0 5 1 {x!r} {y!r} {ex!r} {ey!r}")
    for angle, height in ((-45.0, 3.0), (-30.0, 2.0)):
        for x, y in grid(square, 6):
            ex, ey = crawl_map(angle, height, square, x, y)
            lines.append(f"crawl {angle} {height} {' '.join(map(str, square))} {x!r} {y!r} {ex!r} {ey!r}")
    # top offset, curve, bottom, left, right; the second is the mirrored link's
    # result (bottom = -top), the third bows the top inward
    for settings, bounds in (((0, 0, 0, 0, 0, 0, 0, 0), square),
                             ((0.25, 0, -0.25, 0, 0.3, 20, 0.1, 50), square),
                             ((-0.2, 30, 0.5, 100, -0.1, 0, 0, 0), (0.5, 0.25, 3.5, 1.25))):
        for x, y in grid(bounds, 8):
            ex, ey = bulge_map(settings, bounds, x, y)
            lines.append(f"bulge {' '.join(map(str, settings))} {' '.join(map(str, bounds))} "
                         f"{x!r} {y!r} {ex!r} {ey!r}")
    for angles, persp in (((30, 0, 0), 0), ((0, 90, 0), 0), ((180, 0, 0), 0), ((20, -35, 50), 40),
                          ((60, 10, -15), 100), ((-45, 60, 0), 5)):
        for x, y in grid(square, 6):
            ex, ey = rotate_map(*angles, persp, square, x, y)
            lines.append(f"rotate {' '.join(map(str, angles))} {persp} {' '.join(map(str, square))} "
                         f"{x!r} {y!r} {ex!r} {ey!r}")
    for angles in ((60, 0, 0), (0, 60, 0), (25, -40, 70), (400, 0, 0)):
        for x, y in grid((0.5, 0.25, 3.5, 1.25), 6):
            ex, ey = rotate_map(*angles, 0, (0.5, 0.25, 3.5, 1.25), x, y)
            lines.append(f"persp {' '.join(map(str, angles))} 0.5 0.25 3.5 1.25 {x!r} {y!r} {ex!r} {ey!r}")
    for ws in ((3, 2, 4, 0, 0, 1, 1), (2, 3, 4, 0.2, -0.1, 1, 1), (2.25, 1.5, 2.25, 0, 0, 1.2, 0.8),
               (3, 3, 4, 0.5, 0.25, 1, 1)):
        for x, y in grid((0.5, 0.25, 3.5, 1.25), 6):
            ex, ey = wrapper_map(*ws, (0.5, 0.25, 3.5, 1.25), x, y)
            lines.append(f"wrapper {' '.join(map(str, ws))} 0.5 0.25 3.5 1.25 {x!r} {y!r} {ex!r} {ey!r}")
    # random edge of amount 1: r mod 1 is 0 whatever r, a pure shift
    for x, y in grid(square, 4):
        lines.append(f"random 1 {' '.join(map(str, square))} {x!r} {y!r} {x - 3!r} {y - 3!r}")
    for angle, diameter in ((-10.0, 3.0), (0.0, 2.0), (25.0, 4.4), (-60.0, 1.0)):
        for x, y in grid((0.5, 0.25, 3.5, 1.25), 6):
            ex, ey = tuna_map(angle, diameter, (0.5, 0.25, 3.5, 1.25), x, y)
            lines.append(f"tuna {angle} {diameter} 0.5 0.25 3.5 1.25 {x!r} {y!r} {ex!r} {ey!r}")
    with open("fx_points.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
