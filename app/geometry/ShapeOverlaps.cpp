// Overlapping edges along one line, swept as their elementary stretches: nested outlines
// sharing a side put n edges on one line, and sweeping them as they are cuts each at the
// ends of all the others, n² pieces merged again afterwards. Between two consecutive ends
// of such a run one edge is swept instead, carrying the summed weight of the edges over it.
// Copies of one edge are the simplest such run: n copies of a contour would otherwise meet
// each other in about n² crossings; a run whose weights cancel out is not swept at all.
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Wide = __int128;

// The line through an edge on the 1/32 grid, exactly: reduced direction (a, b) pointing
// down the sweep, offset c, and the ends' places along the direction.
struct EdgeOnLine {
    int64_t a = 0, b = 0;
    Wide c = 0;
    Wide t0 = 0, t1 = 0;  // t0 < t1
    int p0 = -1, p1 = -1;  // the source points at t0 and t1
    int edge = -1;
    int sign = 1;  // +1 when the edge runs from t0 to t1
};

// (dx, dy) divided by the greatest common divisor of their sizes ax and ay, not both 0. Every
// edge of a sweep source comes through here: level and upright ones need no division, and
// the others take a binary gcd and a 32-bit division where they fit, as a 64-bit division
// costs some forty cycles and the remainder steps of Euclid's several of them.
__attribute__((always_inline)) inline void ReduceDirection(int64_t& dx, int64_t& dy, int64_t ax, int64_t ay)
{
    if (ax == 0) {
        dy = dy < 0 ? -1 : 1;
        return;
    }
    if (ay == 0) {
        dx = dx < 0 ? -1 : 1;
        return;
    }
    uint64_t u = static_cast<uint64_t>(ax), v = static_cast<uint64_t>(ay);
    const int shift = __builtin_ctzll(u | v);
    u >>= __builtin_ctzll(u);
    do {
        // Without a branch on which is larger: it goes either way as often.
        v >>= __builtin_ctzll(v);
        const uint64_t low = std::min(u, v);
        v = std::max(u, v) - low;
        u = low;
    } while (v != 0);
    const uint64_t g = u << shift;
    if (g == 1) {
        return;
    }
    if ((static_cast<uint64_t>(ax) | static_cast<uint64_t>(ay)) <= UINT32_MAX) {
        const uint32_t g32 = static_cast<uint32_t>(g);
        const int64_t qx = static_cast<int64_t>(static_cast<uint32_t>(ax) / g32);
        const int64_t qy = static_cast<int64_t>(static_cast<uint32_t>(ay) / g32);
        dx = dx < 0 ? -qx : qx;
        dy = dy < 0 ? -qy : qy;
        return;
    }
    dx /= static_cast<int64_t>(g);
    dy /= static_cast<int64_t>(g);
}

// A grid coordinate in steps: exact, as grid coordinates are whole multiples of the step.
int64_t GridUnits(double v)
{
    return static_cast<int64_t>(v * 32.0);
}

// One step of a line's hash: a product per part, folded down at the end; every edge of a
// curve's outline is hashed, and fuller mixing steps cost as much as the rest of its key.
constexpr uint64_t kMix = 0xff51afd7ed558ccdULL;
constexpr uint64_t MixStep(uint64_t h, uint64_t v)
{
    return (h ^ v) * kMix;
}

uint64_t MixLine(const EdgeOnLine& k)
{
    uint64_t h = MixStep(0x6a09e667f3bcc909ULL, static_cast<uint64_t>(k.a));
    h = MixStep(h, static_cast<uint64_t>(k.b));
    h = MixStep(h, static_cast<uint64_t>(k.c));
    h = MixStep(h, static_cast<uint64_t>(k.c >> 64));
    return (h ^ (h >> 29)) | 1;  // 0 marks an empty slot
}

// The hash of an upright (direction (0, 1)) or level (1, 0) line at offset c: one step and
// the fold, as such lines are the commonest; one direction's lines have hashes of their own
// but for the lowest bit.
constexpr uint64_t kUprightSeed = 0x9e3779b97f4a7c15ULL;
constexpr uint64_t kLevelSeed = 0x2545f4914f6cdd1dULL;
inline uint64_t MixAxisLine(bool upright, int64_t c)
{
    const uint64_t h = MixStep(upright ? kUprightSeed : kLevelSeed, static_cast<uint64_t>(c));
    return (h ^ (h >> 29)) | 1;
}

bool SameLine(const EdgeOnLine& p, const EdgeOnLine& q)
{
    return p.a == q.a && p.b == q.b && p.c == q.c;
}

// An edge's line as the first count of lines knows it: its hash and its number among the
// lines in the order they first appear, and whether it is level or upright (its whole line
// record then kept as an AxisLine).
struct LineKey {
    uint64_t hash;
    int edge;
    uint32_t line : 31;
    uint32_t axis : 1;
};

// The line record of a level or upright edge, in the few bytes it needs: such edges (most
// of drawn shapes) share their lines most often, and their lines' groups are split from
// these records as they stand rather than from wide copies of them.
struct AxisLine {
    int64_t c, t0, t1;
    int32_t p0, p1;
    int32_t edge;
    int16_t sign;
    int16_t upright;  // direction (0, 1), else (1, 0)
};

bool SameLine(const AxisLine& p, const AxisLine& q)
{
    return p.c == q.c && p.upright == q.upright;
}

// The order of lines that the wide records' (a, b, c) give: upright lines before level ones.
bool LineBefore(const EdgeOnLine& u, const EdgeOnLine& v, bool& same)
{
    same = false;
    if (u.a != v.a) return u.a < v.a;
    if (u.b != v.b) return u.b < v.b;
    if (u.c != v.c) return u.c < v.c;
    same = true;
    return false;
}

bool LineBefore(const AxisLine& u, const AxisLine& v, bool& same)
{
    same = false;
    if (u.upright != v.upright) return u.upright > v.upright;
    if (u.c != v.c) return u.c < v.c;
    same = true;
    return false;
}

// A slot of the table of lines: a line's hash, its number and the split that wrote it. A
// slot of an earlier split is empty, so the table, twice as many slots as edges, is not
// cleared for every split. The lines' counts are kept apart by number, so that the passes
// after the count read them in turn instead of all over the table.
struct LineSlot {
    uint64_t hash;
    int line;
    uint32_t stamp;
};

// One end of an edge of a run, at place t along the line.
struct RunEnd {
    Wide t;
    int point;
    int delta;  // signed weight along the line, starting (+) or ending (-)
    int edge;
    bool start;
};

// A stretch to sweep in place of the edges over it: its ends, summed weight and the lowest
// edge over it (whose place on its source the stretch takes).
struct Stretch {
    int tail, head, weight, owner;
};

// The working arrays of one split, kept for the next: every sweep splits its sources, and
// allocating and clearing them afresh each time cost as much as the split of short runs.
struct SplitScratch {
    std::vector<EdgeOnLine> lines;
    std::vector<LineKey> keyed;
    // By place in keyed, written for level and upright edges only: grown without being
    // written through, as nothing is read that was not written first.
    std::unique_ptr<AxisLine[]> axis;
    size_t axisCapacity = 0;
    std::vector<LineSlot> slots;
    uint32_t stamp = 0;  // of the running split
    // By line number: twice its count of edges, plus one when it is slanted; once counted,
    // a shared line's -(group + 1), its group among the shared lines.
    std::vector<int> lineInfo;
    std::vector<unsigned char> groupAxis;  // by group plus one: all its edges level or upright
    std::vector<int> start;
    std::vector<int> shared;
    std::vector<RunEnd> closes;
    std::vector<int> runWeight;   // by place in a run: an edge's signed weight
    std::vector<int> startsHere;  // the edges of a run starting at one place
    std::vector<int> over;  // heap of covering edges, lowest first
    std::vector<Wide> overEnd;
    std::vector<signed char> signOf;
    std::vector<Stretch> stretches;
};

thread_local SplitScratch t_Split;

}  // namespace

void Shape::SplitOverlappingSweepEdges()
{
    m_sweepEdgeBase = -1;
    const int count = m_edgeCount;
    if (count < 2) {
        return;
    }
    SplitScratch& scratch = t_Split;
    // The exact line through edge i on the grid, false for an edge of no length (g is 0 just
    // when its grid length is: the wide grid record need not be read for it). Its hash is
    // worked out once, by the count of lines below. Built in where it is used: left to the
    // compiler it was at times made a call, every edge passing its record through memory.
    auto lineOf = [&](int i, EdgeOnLine& k) __attribute__((always_inline)) {
        const SHAPE_EDGE& e = m_edges[i];
        if (e.tail < 0 || e.head < 0) {
            return false;
        }
        const int64_t x0 = GridUnits(m_pointAux[e.tail].gridX), y0 = GridUnits(m_pointAux[e.tail].gridY);
        const int64_t x1 = GridUnits(m_pointAux[e.head].gridX), y1 = GridUnits(m_pointAux[e.head].gridY);
        int64_t dx = x1 - x0, dy = y1 - y0;
        const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        if (ax == 0 && ay == 0) {
            return false;
        }
        ReduceDirection(dx, dy, ax, ay);
        int sign = 1;
        if (dy < 0 || (dy == 0 && dx < 0)) {
            dx = -dx;
            dy = -dy;
            sign = -1;
        }
        k.a = dx;
        k.b = dy;
        k.sign = sign;
        k.edge = i;
        if (sign > 0) {
            k.p0 = e.tail, k.p1 = e.head;
        } else {
            k.p0 = e.head, k.p1 = e.tail;
        }
        // Level and upright edges (most of drawn shapes) need no wide products. Those of other
        // edges' places along the line wait until the edge is known to share it.
        auto place = [&](Wide tt, Wide th) {
            k.t0 = sign > 0 ? tt : th;
            k.t1 = sign > 0 ? th : tt;
        };
        if (dx == 0) {
            k.c = x0;
            place(y0, y1);
        } else if (dy == 0) {
            k.c = -y0;
            place(x0, x1);
        } else {
            k.c = Wide(dy) * x0 - Wide(dx) * y0;
        }
        return true;
    };
    // The places of a slanted edge's ends along its line.
    auto placeOnLine = [&](EdgeOnLine& k) {
        if (k.a == 0 || k.b == 0) {
            return;
        }
        const SHAPE_EDGE& e = m_edges[k.edge];
        auto along = [&](int p) {
            return Wide(k.a) * GridUnits(m_pointAux[p].gridX) + Wide(k.b) * GridUnits(m_pointAux[p].gridY);
        };
        const Wide tt = along(e.tail), th = along(e.head);
        k.t0 = k.sign > 0 ? tt : th;
        k.t1 = k.sign > 0 ? th : tt;
    };
    // Only lines holding two edges or more can overlap: counted through a hash of the line
    // first, so that shapes with none pay no sort. Each edge keeps its line's hash alone here,
    // then its number (a level or upright one its small AxisLine too); the wide line records
    // of slanted edges are made again for those of shared lines only, as most edges of curved
    // outlines share theirs with none.
    std::vector<LineKey>& keyed = scratch.keyed;
    keyed.clear();
    if (scratch.axisCapacity < static_cast<size_t>(count)) {
        scratch.axis.reset(new AxisLine[static_cast<size_t>(count)]);
        scratch.axisCapacity = static_cast<size_t>(count);
    }
    AxisLine* const axis = scratch.axis.get();
    {
        EdgeOnLine k;
        for (int i = 0; i < count; i++) {
            const SHAPE_EDGE& e = m_edges[i];
            if (e.tail < 0 || e.head < 0) {
                continue;
            }
            const int64_t x0 = GridUnits(m_pointAux[e.tail].gridX), y0 = GridUnits(m_pointAux[e.tail].gridY);
            const int64_t x1 = GridUnits(m_pointAux[e.head].gridX), y1 = GridUnits(m_pointAux[e.head].gridY);
            const bool upright = x0 == x1, level = y0 == y1;
            if (upright != level) {
                // The record lineOf would make, directly: direction (0, 1) or (1, 0).
                const int64_t f0 = upright ? y0 : x0, f1 = upright ? y1 : x1;
                const bool down = f1 > f0;
                const int64_t c = upright ? x0 : -y0;
                axis[keyed.size()] = {c,
                                      down ? f0 : f1,
                                      down ? f1 : f0,
                                      down ? e.tail : e.head,
                                      down ? e.head : e.tail,
                                      i,
                                      static_cast<int16_t>(down ? 1 : -1),
                                      static_cast<int16_t>(upright)};
                keyed.push_back({MixAxisLine(upright, c), i, 0, 1});
            } else if (!upright) {
                // Slanted: only the line itself is needed for its hash, as lineOf makes it.
                int64_t dx = x1 - x0, dy = y1 - y0;
                ReduceDirection(dx, dy, dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
                if (dy < 0) {
                    dx = -dx;
                    dy = -dy;
                }
                k.a = dx;
                k.b = dy;
                k.c = Wide(dy) * x0 - Wide(dx) * y0;
                keyed.push_back({MixLine(k), i, 0, 0});
            }
        }
    }
    size_t slots = 16;
    while (slots < 2 * keyed.size()) {
        slots *= 2;
    }
    std::vector<LineSlot>& table = scratch.slots;
    if (++scratch.stamp == 0) {
        table.assign(table.size(), LineSlot{0, 0, 0});
        scratch.stamp = 1;
    }
    const uint32_t stamp = scratch.stamp;
    if (table.size() < slots) {
        table.resize(slots, LineSlot{0, 0, 0});
    }
    // Looked up in a pass of their own: the table's cache misses then overlap, where within
    // the pass above each lookup stalled it.
    std::vector<int>& lineInfo = scratch.lineInfo;
    if (lineInfo.size() < keyed.size()) {
        lineInfo.resize(keyed.size());
    }
    int lineCount = 0;
    // The slots of the keys some way ahead are fetched while this one is looked up: the table
    // is far larger than the first cache, and a line's first edge finds its slot in none.
    constexpr size_t kAhead = 64;
    const size_t keyCount = keyed.size();
    auto number = [&](LineKey& lk) __attribute__((always_inline)) {
        const uint64_t h = lk.hash;
        size_t s = static_cast<size_t>(h) & (slots - 1);
        while (table[s].stamp == stamp && table[s].hash != h) {
            s = (s + 1) & (slots - 1);
        }
        LineSlot& ls = table[s];
        const int slanted = static_cast<int>(lk.axis ^ 1);
        if (ls.stamp != stamp) {
            ls = {h, lineCount, stamp};
            lineInfo[static_cast<size_t>(lineCount)] = 2 | slanted;
            lk.line = static_cast<uint32_t>(lineCount++);
        } else {
            int& info = lineInfo[static_cast<size_t>(ls.line)];
            info = (info + 2) | slanted;
            lk.line = static_cast<uint32_t>(ls.line);
        }
    };
    size_t q = 0;
    for (; q + kAhead < keyCount; q++) {
        __builtin_prefetch(&table[static_cast<size_t>(keyed[q + kAhead].hash) & (slots - 1)]);
        number(keyed[q]);
    }
    for (; q < keyCount; q++) {
        number(keyed[q]);
    }
    // The groups of the shared lines, numbered in the order of their first edges: the
    // stretches are numbered in that order, and in any other the sweep met them all over the
    // arrays instead of near the source edges around them.
    std::vector<int>& start = scratch.start;
    std::vector<unsigned char>& groupAxis = scratch.groupAxis;
    start.assign(1, 0);
    groupAxis.assign(1, 0);
    for (int l = 0; l < lineCount; l++) {
        int& info = lineInfo[static_cast<size_t>(l)];
        if (info < 4) {
            continue;  // a line of its own keeps its count, as no group is numbered so
        }
        start.push_back(info >> 1);
        groupAxis.push_back(!(info & 1));
        info = 1 - static_cast<int>(start.size());
    }
    const size_t groups = start.size() - 1;
    if (groups == 0) {
        return;
    }
    for (size_t k = 0; k < groups; k++) {
        start[k + 1] += start[k];
    }
    // The edges laid out group by group, each group's in the order of the edges. A group of
    // level or upright edges alone is read from their small records as they stand; the others
    // get wide line records, laid out in turn, as most edges of curved outlines share their
    // lines with none.
    const size_t sharedCount = static_cast<size_t>(start[groups]);
    std::vector<EdgeOnLine>& lines = scratch.lines;
    std::vector<int>& shared = scratch.shared;
    shared.resize(sharedCount);
    bool wide = false;
    for (size_t q = 0; q < keyed.size(); q++) {
        const LineKey& lk = keyed[q];
        const int g = -lineInfo[lk.line];
        if (g <= 0) {
            continue;
        }
        const int at = start[static_cast<size_t>(g - 1)]++;
        if (groupAxis[static_cast<size_t>(g)]) {
            shared[static_cast<size_t>(at)] = static_cast<int>(q);
            continue;
        }
        if (!wide) {
            wide = true;
            if (lines.size() < sharedCount) {
                lines.resize(sharedCount);
            }
        }
        EdgeOnLine& k = lines[static_cast<size_t>(at)];
        if (lk.axis) {
            const AxisLine& al = axis[q];
            k.a = al.upright ? 0 : 1;
            k.b = al.upright ? 1 : 0;
            k.c = al.c;
            k.t0 = al.t0;
            k.t1 = al.t1;
            k.p0 = al.p0;
            k.p1 = al.p1;
            k.edge = lk.edge;
            k.sign = al.sign;
        } else {
            lineOf(lk.edge, k);
            placeOnLine(k);
        }
        shared[static_cast<size_t>(at)] = at;
    }

    const int base = m_edgeCount;
    const int savedClean = m_clean;
    const uint32_t savedFlags = m_flags;
    using End = RunEnd;
    std::vector<int>& runWeight = scratch.runWeight;
    std::vector<int>& startsHere = scratch.startsHere;
    std::vector<int>& over = scratch.over;
    // Written for the edges of each run before they are read.
    std::vector<Wide>& overEnd = scratch.overEnd;
    std::vector<signed char>& signOf = scratch.signOf;
    if (overEnd.size() < static_cast<size_t>(count)) {
        overEnd.resize(static_cast<size_t>(count));
        signOf.resize(static_cast<size_t>(count));
    }
    std::vector<End>& closes = scratch.closes;
    std::vector<Stretch>& stretches = scratch.stretches;
    stretches.clear();
    auto byPlace = [](const End& p, const End& q) { return p.t != q.t ? p.t < q.t : p.edge < q.edge; };
    const auto lowestFirst = std::greater<int>();
    // The part of a place along the run: from `from` to `to`, `weight` the summed weight there,
    // `same` an edge of the run lying exactly there (-1 when none does), `owner` the lowest edge over it.
    auto settle = [&](int from, int to, int weight, int same, int owner) {
        // A stretch that is one of the edges as it stands keeps that edge (the lowest),
        // as copies of one edge always did.
        if (same >= 0) {
            m_edgeMerged[same] = 0;
            m_edgeWeights[same] = signOf[same] * weight;
            return;
        }
        stretches.push_back(
            {weight > 0 ? from : to, weight > 0 ? to : from, weight > 0 ? weight : -weight, owner});
    };
    // The edges of one group, shared[k0] to shared[k1 - 1], put in order along their line
    // (one line but for hash collisions) and split into their runs' stretches; records[] of
    // shared[k] is the line record of its edge, wide or small.
    auto splitGroup = [&](auto* records, size_t k0, size_t k1) {
        auto line = [&](size_t k) -> const auto& { return records[static_cast<size_t>(shared[k])]; };
        auto along = [&](int p, int q) {
            const auto& u = records[static_cast<size_t>(p)];
            const auto& v = records[static_cast<size_t>(q)];
            return u.t0 != v.t0 ? u.t0 < v.t0 : u.edge < v.edge;
        };
        auto lineThenAlong = [&](int p, int q) {
            bool same;
            const bool before = LineBefore(records[static_cast<size_t>(p)], records[static_cast<size_t>(q)], same);
            return same ? along(p, q) : before;
        };
        bool oneLine = true;
        for (size_t j = k0 + 1; j < k1 && oneLine; j++) {
            oneLine = SameLine(line(j), line(k0));
        }
        const auto from = shared.begin() + static_cast<long>(k0), to = shared.begin() + static_cast<long>(k1);
        // Both orders are total, so a group already in order (the sides of shapes drawn in
        // turn along one line) is the sorted one and skips the sort.
        if (oneLine) {
            if (!std::is_sorted(from, to, along)) {
                std::sort(from, to, along);
            }
        } else if (!std::is_sorted(from, to, lineThenAlong)) {
            std::sort(from, to, lineThenAlong);
        }
        for (size_t k = k0; k < k1;) {
            // A run: edges on one line each starting before the furthest end so far.
            size_t j = k + 1;
            Wide reach = line(k).t1;
            while (j < k1 && (oneLine || SameLine(line(j), line(k))) && line(j).t0 < reach) {
                reach = std::max(reach, Wide(line(j).t1));
                j++;
            }
            if (j - k < 2) {
                k = j;
                continue;
            }
            if (j - k == 2) {
                // Two edges, the commonest run (one side shared by two shapes): the same parts as
                // below, worked out from the four ends directly. u starts first (the lower edge
                // when both start together), v starts before u ends, and no end lies at a start.
                const auto& u = line(k);
                const auto& v = line(k + 1);
                const int wu = u.sign * m_edgeWeights[u.edge], wv = v.sign * m_edgeWeights[v.edge];
                for (const auto* l : {&u, &v}) {
                    signOf[l->edge] = static_cast<signed char>(l->sign);
                    m_edgeMerged[l->edge] = 1;
                }
                // The ends in order of place, then of edge.
                const bool uEndsFirst = u.t1 != v.t1 ? u.t1 < v.t1 : u.edge < v.edge;
                const auto& lo = uEndsFirst ? u : v;
                const auto& hi = uEndsFirst ? v : u;
                const bool startTogether = u.t0 == v.t0;
                // From u's start to v's, u alone.
                if (!startTogether && wu != 0) {
                    settle(u.p0, v.p0, wu, -1, u.edge);
                }
                // From v's start to the first end, both; one of them may lie there exactly.
                if (wu + wv != 0) {
                    int same = -1;
                    if (startTogether && u.t1 == lo.t1) {
                        same = u.edge;
                    }
                    if (v.t1 == lo.t1 && (same < 0 || v.edge < same)) {
                        same = v.edge;
                    }
                    settle(startTogether ? u.p0 : v.p0, lo.p1, wu + wv, same, std::min(u.edge, v.edge));
                }
                // From the first end to the last, the longer alone.
                const int whi = uEndsFirst ? wv : wu;
                if (lo.t1 != hi.t1 && whi != 0) {
                    settle(lo.p1, hi.p1, whi, -1, hi.edge);
                }
                k = j;
                continue;
            }
            // The starts come in order along the line already, and the ends most often too (each
            // edge ending no earlier than the one before): they are then read from the records as
            // they stand, else sorted apart. The two are merged as the run is walked. The weights
            // are taken first, as settling a part may give an edge its new weight before the walk
            // passes its end.
            const size_t n = j - k;
            runWeight.resize(n);
            bool closesInOrder = true;
            for (size_t m = 0; m < n; m++) {
                const auto& l = line(k + m);
                runWeight[m] = l.sign * m_edgeWeights[l.edge];
                overEnd[l.edge] = l.t1;
                signOf[l.edge] = static_cast<signed char>(l.sign);
                m_edgeMerged[l.edge] = 1;
                if (m > 0) {
                    const auto& p = line(k + m - 1);
                    closesInOrder = closesInOrder && !(l.t1 < p.t1 || (l.t1 == p.t1 && l.edge < p.edge));
                }
            }
            if (!closesInOrder) {
                closes.clear();
                for (size_t m = 0; m < n; m++) {
                    const auto& l = line(k + m);
                    closes.push_back({l.t1, l.p1, -runWeight[m], l.edge, false});
                }
                std::sort(closes.begin(), closes.end(), byPlace);
            }
            // The next end in order of place, then of edge; false past the last.
            size_t o = 0, c = 0;
            auto take = [&](End& e) {
                if (c < n) {
                    if (closesInOrder) {
                        const auto& l = line(k + c);
                        e = {l.t1, l.p1, -runWeight[c], l.edge, false};
                    } else {
                        e = closes[c];
                    }
                    if (o == n) {
                        c++;
                        return true;
                    }
                    const auto& l = line(k + o);
                    if (e.t < l.t0 || (e.t == l.t0 && e.edge < l.edge)) {
                        c++;
                        return true;
                    }
                } else if (o == n) {
                    return false;
                }
                const auto& l = line(k + o);
                e = {l.t0, l.p0, runWeight[o], l.edge, true};
                o++;
                return true;
            };
            over.clear();
            int weight = 0;
            End e;
            bool more = take(e);
            while (more) {
                const Wide t = e.t;
                const int from = e.point;
                startsHere.clear();
                do {
                    weight += e.delta;
                    if (e.start) {
                        over.push_back(e.edge);
                        std::push_heap(over.begin(), over.end(), lowestFirst);
                        startsHere.push_back(e.edge);
                    }
                    more = take(e);
                } while (more && e.t == t);
                if (!more) {
                    break;
                }
                const Wide next = e.t;
                const int to = e.point;
                while (!over.empty() && overEnd[over.front()] <= t) {
                    std::pop_heap(over.begin(), over.end(), lowestFirst);
                    over.pop_back();
                }
                if (weight == 0 || over.empty()) {
                    continue;
                }
                int same = -1;
                for (const int s : startsHere) {
                    if (overEnd[s] == next && (same < 0 || s < same)) {
                        same = s;
                    }
                }
                settle(from, to, weight, same, over.front());
            }
            k = j;
        }
    };
    for (size_t g = 1; g <= groups; g++) {
        const size_t k0 = g == 1 ? 0 : static_cast<size_t>(start[g - 2]), k1 = static_cast<size_t>(start[g - 1]);
        if (groupAxis[g]) {
            splitGroup(axis, k0, k1);
        } else {
            splitGroup(lines.data(), k0, k1);
        }
    }
    // Added once all are known, so that the arrays grow once and by as much as they need.
    if (m_edgeCount + static_cast<int>(stretches.size()) > m_edgeCapacity) {
        m_edgeCapacity = m_edgeCount + static_cast<int>(stretches.size());
        GrowEdges();
    }
    for (const Stretch& st : stretches) {
        const int added = NewEdge(st.tail, st.head);
        if (added < 0) {
            continue;
        }
        SetSweepEdgeAux(added);
        m_edgeWeights[added] = st.weight;
        m_edgeMerged[added] = 0;
        if (m_flags & kHasBackRefs) {
            // The stretch's place on the edge it is taken from.
            const SHAPE_BACK_REF from0 = m_backRefs[st.owner];
            const SHAPE_EDGE& oe = m_edges[st.owner];
            const SHAPE_EDGE_AUX& oa = m_edgeAux[st.owner];
            const double len2 = oa.GridLength2();
            const SHAPE_POINT_AUX& o0 = m_pointAux[oe.tail];
            auto param = [&](int p) {
                if (!(len2 > 0.0)) {
                    return from0.tStart;
                }
                const double s = ((m_pointAux[p].gridX - o0.gridX) * oa.gridDx +
                                  (m_pointAux[p].gridY - o0.gridY) * oa.gridDy) /
                                 len2;
                return (1.0 - s) * from0.tStart + s * from0.tEnd;
            };
            SHAPE_BACK_REF& r = m_backRefs[added];
            r.pathIndex = from0.pathIndex;
            r.pieceIndex = from0.pieceIndex;
            r.tStart = param(st.tail);
            r.tEnd = param(st.head);
        }
    }
    if (m_edgeCount > base) {
        m_sweepEdgeBase = base;
        m_sweepSavedClean = savedClean;
        m_sweepSavedFlags = savedFlags;
    }
}

void Shape::DropSweepStretches()
{
    if (m_sweepEdgeBase < 0) {
        return;
    }
    for (int e = m_edgeCount - 1; e >= m_sweepEdgeBase; e--) {
        DetachTail(e);
        DetachHead(e);
    }
    m_edgeCount = m_sweepEdgeBase;
    m_clean = m_sweepSavedClean;
    m_flags = (m_flags & ~kEdgesUnsorted) | (m_sweepSavedFlags & kEdgesUnsorted);
    m_sweepEdgeBase = -1;
}
