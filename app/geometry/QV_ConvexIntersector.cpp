/*
 * Finds the overlap of two convex polygons by turning a pair of parallel calipers around both at
 * once. Calls go in order: AddVertex, Start, Step while it returns 2, BeginPockets, NextPocket
 * while it returns 2, then BuildResult. Step records a bridge between the polygons wherever the
 * side on which polygon 2's caliper vertex lies changes; NextPocket walks from each bridge to a
 * pair of crossing edges; BuildResult joins the crossing points with the chains between them. The
 * phases share parallel index lists, one entry per bridge or per pocket, and BuildResult empties
 * the inputs when it has finished.
 */
#include "app/geometry/QV_ConvexIntersector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr uint64_t kBridgeTag = 3;
constexpr uint64_t kResultTag = 6;

struct Vec {
    double x, y;
};

Vec Sub(const Vec& a, const Vec& b) { return Vec{a.x - b.x, a.y - b.y}; }

// Unit vector with the length taken in single precision; a zero vector stays zero.
Vec Normalise(const Vec& v)
{
    const float len = std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y));
    if (len == 0.0f)
        return Vec{0.0, 0.0};
    return Vec{v.x / double(len), v.y / double(len)};
}

Vec At(const QV_POLY_VERTEX& v) { return Vec{v.x, v.y}; }

// Sign of (b - a) x (c - a).
int Side(const Vec& a, const Vec& b, const Vec& c)
{
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The zero test is exact, with no tolerance. For a=(0,0), b=(1,0), c=(0,1) the product is 1,
    // so c to the left (y up) gives 1.
    return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
}

// Both arguments must be unit vectors. The result is unsigned, 0 to pi, so it does not tell which
// way the turn goes; a zero vector from Normalise gives pi/2.
double AngleBetween(const Vec& a, const Vec& b)
{
    // Rounding of the single-precision lengths can push the cosine past 1.
    return std::acos(std::clamp(a.x * b.x + a.y * b.y, -1.0, 1.0));
}

QV_POLY_END EndOf(const QV_POLY_VERTEX& v)
{
    return QV_POLY_END{v.x, v.y, v.tag, v.forwardMark, v.backwardMark};
}

// Coordinates are compared exactly, which works because segment ends are copies of vertex
// coordinates; the marks are ignored.
bool SameSegment(const QV_POLY_SEGMENT& a, const QV_POLY_SEGMENT& b)
{
    return a.start.x == b.start.x && a.start.y == b.start.y && a.end.x == b.end.x
        && a.end.y == b.end.y && a.tag == b.tag;
}

// The ends are snapshots: moving or marking a vertex later does not change the segments already
// made from it.
std::unique_ptr<QV_POLY_SEGMENT> MakeSegment(const QV_POLY_VERTEX& a, const QV_POLY_VERTEX& b, uint64_t tag)
{
    auto s = std::make_unique<QV_POLY_SEGMENT>();
    s->start = EndOf(a);
    s->end = EndOf(b);
    s->tag = tag;
    return s;
}

// Every vertex drops its segments and takes the tag; each gets the edge to the next.
void Ring(QV_POLYGON& poly)
{
    auto& v = poly.vertices;
    for (auto& p : v) {
        p->segments.clear();
        p->tag = poly.tag;
    }
    for (size_t i = 1; i < v.size(); ++i)
        v[i - 1]->segments.push_back(MakeSegment(*v[i - 1], *v[i], poly.tag));
    // Two vertices get a single edge; a closing edge would only run back over it.
    if (v.size() > 2)
        v.back()->segments.push_back(MakeSegment(*v.back(), *v.front(), poly.tag));
}

// Adding m before the second remainder handles negative indexes, since % keeps the sign in C++:
// for i=-1, n=5 it goes -1, 4, 4. n must not be zero.
int32_t Wrap(int64_t i, size_t n)
{
    const int64_t m = int64_t(n);
    return int32_t(((i % m) + m) % m);
}

}  // namespace

QV_CONVEX_INTERSECTOR::QV_CONVEX_INTERSECTOR()
{
    Reset();
}

void QV_CONVEX_INTERSECTOR::Reset()
{
    // The bridge pointers are dropped before the polygons that own the segments are replaced.
    m_Bridges.clear();
    m_Poly1 = QV_POLYGON();
    m_Poly2 = QV_POLYGON();
    m_Result = QV_POLYGON();
    // A fresh QV_POLYGON has tag 0, and both AddVertex and Ring copy the polygon's tag, so the
    // tags are set again here.
    m_Poly1.tag = 1;
    m_Poly2.tag = 2;
    m_Result.tag = kResultTag;
    m_Heading1 = m_Heading2 = 0.0;
    for (int i = 0; i < 2; ++i) {
        m_Index[i] = m_StartIndex[i] = 0;
        m_Turn[i] = 0.0;
        m_pCurrent[i] = nullptr;
        m_bLeftStart[i] = false;
        m_BridgeIndex[i].clear();
        m_CrossIndex[i].clear();
    }
    m_nLastSide = 0;
    m_bWalkStarted = m_bPocketsDone = m_bResultBuilt = false;
    m_nFirstForward = m_nLastForward = 0;
    m_nPocket = m_nCurrentBridge = 0;
    m_nSteps = 0;
}

// Vertices keep the order in which they are added and get no edges until Start runs.
void QV_CONVEX_INTERSECTOR::AddVertex(int polygon, double x, double y)
{
    if (polygon != 1 && polygon != 2)
        return;
    auto v = std::make_unique<QV_POLY_VERTEX>();
    v->x = x;
    v->y = y;
    v->tag = Poly(polygon).tag;
    Poly(polygon).vertices.push_back(std::move(v));
}

const QV_POLYGON& QV_CONVEX_INTERSECTOR::Polygon(int which) const
{
    if (which == 1 || which == 2)
        return Poly(which);
    return m_Result;
}

bool QV_CONVEX_INTERSECTOR::Start()
{
    // Bridges live in the vertices' segment lists, which the rings rebuild.
    m_Bridges.clear();
    Ring(m_Poly1);
    Ring(m_Poly2);
    m_Result = QV_POLYGON();
    m_Result.tag = kResultTag;
    m_bWalkStarted = m_bPocketsDone = m_bResultBuilt = false;
    m_pCurrent[0] = m_pCurrent[1] = nullptr;
    if (m_Poly1.vertices.size() < 3 || m_Poly2.vertices.size() < 3)
        return false;
    m_nSteps = 0;
    for (int p = 0; p < 2; ++p) {
        m_bLeftStart[p] = false;
        m_BridgeIndex[p].clear();
        m_CrossIndex[p].clear();
        const auto& v = Poly(p + 1).vertices;
        // The walk starts at the leftmost vertex; on equal x the lowest index wins.
        int32_t best = 0;
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i]->x < v[best]->x)
                best = int32_t(i);
        m_Index[p] = m_StartIndex[p] = best;
        const Vec edge = Normalise(Sub(At(*v[Wrap(best + 1, v.size())]), At(*v[best])));
        // The first turn is measured from the downward caliper direction (0,-1), whose dot product
        // with the edge is -edge.y. An edge going straight down gives 0, one going right gives
        // pi/2.
        m_Turn[p] = std::acos(std::clamp(-edge.y, -1.0, 1.0));
    }
    // Both headings are lowered by the same amounts in Step and so stay equal; together they form
    // one direction (cos, -sin). It begins as (0,-1) and after a turn of pi/2 is (1,0), so the
    // vertices are expected counter-clockwise with y up.
    m_Heading1 = m_Heading2 = kHalfPi;
    const QV_POLY_VERTEX& c1 = *m_Poly1.vertices[m_Index[0]];
    const QV_POLY_VERTEX& c2 = *m_Poly2.vertices[m_Index[1]];
    m_nLastSide = Side(At(c1), Vec{c1.x + std::cos(m_Heading1), c1.y - std::sin(m_Heading2)}, At(c2));
    return true;
}

// Moves one polygon's caliper to its next vertex and sets the turn left there, the angle between
// the edge just passed and the next one. Returns true when the polygon leaves its start vertex
// again after both have left theirs.
bool QV_CONVEX_INTERSECTOR::Advance(int which)
{
    const int p = which - 1;
    const auto& v = Poly(which).vertices;
    const size_t n = v.size();
    const int32_t old = m_Index[p];
    m_Index[p] = Wrap(int64_t(old) + 1, n);
    bool complete = false;
    if (old == m_StartIndex[p]) {
        // Tested before the flag below is set, so the first departure from the start never counts
        // as a full turn.
        complete = m_bLeftStart[0] && m_bLeftStart[1];
        m_bLeftStart[p] = true;
    }
    const Vec passed = Normalise(Sub(At(*v[m_Index[p]]), At(*v[old])));
    const Vec next = Normalise(Sub(At(*v[Wrap(int64_t(m_Index[p]) + 1, n)]), At(*v[m_Index[p]])));
    m_Turn[p] = AngleBetween(passed, next);
    return complete;
}

int QV_CONVEX_INTERSECTOR::Step()
{
    if (m_Poly1.vertices.size() < 3 || m_Poly2.vertices.size() < 3)
        return -1;
    // A bridge joins the vertices the calipers touched before this step, so their indexes are kept
    // before Advance changes them.
    const int32_t before1 = m_Index[0], before2 = m_Index[1];
    const double a1 = m_Turn[0], a2 = m_Turn[1];
    bool complete = false;
    // The polygon with the smaller remaining turn reaches its next edge first. The other one's
    // turn is reduced by the same angle: with turns 0.3 and 0.5, polygon 1 advances and polygon 2
    // has 0.2 left.
    if (a1 < a2) {
        m_Heading1 -= a1;
        m_Heading2 -= a1;
        m_Turn[1] -= a1;
        complete = Advance(1);
    } else if (a1 > a2) {
        m_Heading1 -= a2;
        m_Heading2 -= a2;
        m_Turn[0] -= a2;
        complete = Advance(2);
    } else {
        m_Heading1 -= a1;
        m_Heading2 -= a1;
        complete = Advance(1);
        // Advance(2) stands first so that || cannot skip it; both polygons must move on a tie.
        complete = Advance(2) || complete;
    }
    // Polygons that are not convex in the expected sense could turn for ever.
    const size_t limit = 4 * (m_Poly1.vertices.size() + m_Poly2.vertices.size()) + 8;
    // With 3 and 4 vertices the limit is 36, so the 37th step ends the turn.
    if (++m_nSteps > int(limit))
        complete = true;
    if (complete && m_Bridges.empty()) {
        m_pCurrent[0] = m_pCurrent[1] = nullptr;
        return -1;
    }

    QV_POLY_VERTEX& c1 = *m_Poly1.vertices[m_Index[0]];
    const QV_POLY_VERTEX& c2 = *m_Poly2.vertices[m_Index[1]];
    const int side = Side(At(c1), Vec{c1.x + std::cos(m_Heading1), c1.y - std::sin(m_Heading2)}, At(c2));
    // Side 0, with the vertex exactly on the caliper line, is a value of its own, so moving onto
    // the line and moving off it both count as changes.
    if (side != m_nLastSide) {
        m_nLastSide = side;
        QV_POLY_VERTEX& b1 = *m_Poly1.vertices[before1];
        const QV_POLY_VERTEX& b2 = *m_Poly2.vertices[before2];
        b1.segments.push_back(MakeSegment(b1, b2, kBridgeTag));
        // The raw pointer stays valid when the segment list grows, because only the unique_ptr
        // moves, not the segment.
        m_Bridges.push_back(b1.segments.back().get());
        m_BridgeIndex[0].push_back(before1);
        m_BridgeIndex[1].push_back(before2);
    }
    if (!complete) {
        m_pCurrent[0] = &c1;
        m_pCurrent[1] = m_Poly2.vertices[m_Index[1]].get();
        return 2;
    }
    m_pCurrent[0] = m_pCurrent[1] = nullptr;
    // The last step can come back to the place of the first bridge and record it twice; the repeat
    // would give a second pocket for the same crossing.
    if (m_Bridges.size() > 1 && SameSegment(*m_Bridges.back(), *m_Bridges.front()))
        RemoveBridgeAt(m_Bridges.size() - 1);
    return 1;
}

// Erasing the segment from its owner destroys the bridge, and the three parallel lists are
// shortened at the same index so that they stay aligned.
void QV_CONVEX_INTERSECTOR::RemoveBridgeAt(size_t index)
{
    QV_POLY_SEGMENT* bridge = m_Bridges[index];
    QV_POLY_VERTEX& owner = *m_Poly1.vertices[m_BridgeIndex[0][index]];
    for (size_t i = 0; i < owner.segments.size(); ++i) {
        if (owner.segments[i].get() == bridge) {
            owner.segments.erase(owner.segments.begin() + i);
            break;
        }
    }
    m_Bridges.erase(m_Bridges.begin() + index);
    m_BridgeIndex[0].erase(m_BridgeIndex[0].begin() + index);
    m_BridgeIndex[1].erase(m_BridgeIndex[1].begin() + index);
}

// Marks and crossing indexes from an earlier walk are cleared, since BuildResult uses the marks to
// find where a chain ends.
bool QV_CONVEX_INTERSECTOR::BeginPockets()
{
    if (m_Bridges.empty())
        return false;
    m_nPocket = 0;
    m_bWalkStarted = true;
    m_bPocketsDone = false;
    m_nCurrentBridge = 0;
    m_Index[0] = m_Index[1] = 0;
    m_CrossIndex[0].clear();
    m_CrossIndex[1].clear();
    for (QV_POLYGON* poly : {&m_Poly1, &m_Poly2})
        for (auto& v : poly->vertices)
            v->forwardMark = v->backwardMark = 0;
    return true;
}

// Walks the next bridge's pocket down to its crossing edges. N bridges take N+1 successful calls,
// as the call after the last pocket sets the flag BuildResult waits for. After -2 the pocket
// number is unchanged, so another call tries the same bridge.
int QV_CONVEX_INTERSECTOR::NextPocket()
{
    if (!m_bWalkStarted)
        return -2;
    if (m_nPocket >= m_Bridges.size()) {
        m_bPocketsDone = true;
        return 1;
    }
    const size_t k = m_nPocket;
    const QV_POLY_SEGMENT& bridge = *m_Bridges[k];
    const auto& v1 = m_Poly1.vertices;
    const Vec after1 = At(*v1[Wrap(int64_t(m_BridgeIndex[0][k]) + 1, v1.size())]);
    const Vec bStart{bridge.start.x, bridge.start.y}, bEnd{bridge.end.x, bridge.end.y};
    // One polygon is walked with rising indexes and the other with falling ones. The side of the
    // bridge on which polygon 1's next vertex lies decides which is which.
    const int fwd = Side(bEnd, bStart, after1) < 0 ? 1 : 2;
    const int bwd = 3 - fwd;
    if (k == 0)
        m_nFirstForward = fwd;

    const auto& F = Poly(fwd).vertices;
    const auto& B = Poly(bwd).vertices;
    const size_t nf = F.size(), nb = B.size();
    const int32_t fStart = m_BridgeIndex[fwd - 1][k], bStartIdx = m_BridgeIndex[bwd - 1][k];
    int32_t f = fStart, b = bStartIdx;
    // Each inner loop tests against the position the other one left, so both are repeated until a
    // whole round moves neither.
    for (bool moved = true; moved;) {
        moved = false;
        // The backward polygon steps on while its next vertex lies to the right of the forward
        // polygon's current edge.
        while (Side(At(*F[f]), At(*F[Wrap(f + 1, nf)]), At(*B[Wrap(b - 1, nb)])) < 0) {
            b = Wrap(b - 1, nb);
            moved = true;
            // Being back at the bridge means the whole polygon was passed without a crossing;
            // without this test the loop might not end.
            if (b == bStartIdx) {
                m_pCurrent[0] = m_pCurrent[1] = nullptr;
                return -2;
            }
        }
        // The mirror test: the forward polygon steps on while its next vertex lies to the left of
        // the backward edge from b to b-1.
        while (Side(At(*B[b]), At(*B[Wrap(b - 1, nb)]), At(*F[Wrap(f + 1, nf)])) > 0) {
            f = Wrap(f + 1, nf);
            moved = true;
            if (f == fStart) {
                m_pCurrent[0] = m_pCurrent[1] = nullptr;
                return -2;
            }
        }
    }
    // The backward edge is stored by its lower end in index order, so both crossing edges run from
    // index to index+1. With b=0 and four vertices this is 3, the edge from 3 to 0.
    const int32_t crossB = Wrap(b - 1, nb);
    F[f]->forwardMark = 1;
    B[crossB]->backwardMark = 1;
    m_CrossIndex[fwd - 1].push_back(f);
    m_CrossIndex[bwd - 1].push_back(crossB);
    m_Index[fwd - 1] = f;
    m_Index[bwd - 1] = crossB;
    m_nLastForward = fwd;
    m_nCurrentBridge = k;
    ++m_nPocket;
    return 2;
}

bool QV_CONVEX_INTERSECTOR::BuildResult()
{
    if (!m_bPocketsDone)
        return false;
    m_Result = QV_POLYGON();
    m_Result.tag = kResultTag;
    auto append = [&](double x, double y) {
        auto v = std::make_unique<QV_POLY_VERTEX>();
        v->x = x;
        v->y = y;
        v->tag = kResultTag;
        m_Result.vertices.push_back(std::move(v));
    };
    // The forward role is taken to alternate from pocket to pocket, so only the first one is
    // needed here and the swap at the end of the loop gives the rest.
    int a = m_nFirstForward, b = 3 - a;
    const size_t pockets = std::min(m_CrossIndex[0].size(), m_CrossIndex[1].size());
    for (size_t pocket = 0; pocket < pockets; ++pocket) {
        const auto& A = Poly(a).vertices;
        const auto& B = Poly(b).vertices;
        const int32_t i = m_CrossIndex[a - 1][pocket], j = m_CrossIndex[b - 1][pocket];
        const Vec p1 = At(*A[i]), p2 = At(*A[Wrap(i + 1, A.size())]);
        const Vec q1 = At(*B[j]), q2 = At(*B[Wrap(j + 1, B.size())]);
        const double d = (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
        // Parallel crossing edges overlap: their chains already give the outline.
        if (d != 0.0) {
            // t is the position of the crossing along p1-p2. For p (0,0)-(4,0) and q (1,-1)-(1,3),
            // d is 16 and t is 4/16, which gives the point (1,0).
            const double t = ((q1.x - p1.x) * (q2.y - q1.y) - (q1.y - p1.y) * (q2.x - q1.x)) / d;
            append(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
        }
        // After the crossing the outline follows the forward polygon up to the vertex where its
        // next backward crossing edge starts, that vertex included. If edge i itself is that edge,
        // no vertex lies between the two crossings.
        if (!A[i]->backwardMark) {
            int32_t idx = i;
            // At most one full round is made, even if no backward mark is met.
            for (size_t guard = 0; guard < A.size(); ++guard) {
                idx = Wrap(idx + 1, A.size());
                append(A[idx]->x, A[idx]->y);
                if (A[idx]->backwardMark)
                    break;
            }
        }
        std::swap(a, b);
    }
    Ring(m_Result);
    m_bResultBuilt = true;
    // The result holds its own copies of the coordinates, so the inputs can go before it is
    // printed.
    ClearInputs();

    for (const auto& v : m_Result.vertices) {
        std::printf("POLYI: %f, %f\n", v->x, v->y);
        std::printf("nsegs: %d\n", int(v->segments.size()));
        for (const auto& s : v->segments)
            std::printf("SEG: %f, %f -> %f, %f\n", s->start.x, s->start.y, s->end.x, s->end.y);
    }
    return true;
}

bool QV_CONVEX_INTERSECTOR::PocketBox(int backStep, double& minX, double& minY, double& maxX, double& maxY) const
{
    if (!m_bWalkStarted || m_nPocket == 0 || m_nLastForward == 0)
        return false;
    const int fwd = m_nLastForward, bwd = 3 - fwd;
    const auto& F = Poly(fwd).vertices;
    const auto& B = Poly(bwd).vertices;
    // ClearInputs empties the polygons but leaves the crossing indexes, which must not be used on
    // empty lists.
    if (F.empty() || B.empty())
        return false;
    const int32_t f = m_CrossIndex[fwd - 1].back(), b = m_CrossIndex[bwd - 1].back();
    const Vec pts[4] = {At(*F[f]), At(*F[Wrap(f + 1, F.size())]), At(*B[b]), At(*B[Wrap(b + backStep, B.size())])};
    minX = maxX = pts[0].x;
    minY = maxY = pts[0].y;
    for (const Vec& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return true;
}

std::unique_ptr<QV_POLY_VERTEX> QV_CONVEX_INTERSECTOR::PocketCentre() const
{
    double minX, minY, maxX, maxY;
    // A step of 1 takes the far end of the backward crossing edge, so the box covers both crossing
    // edges.
    if (!PocketBox(1, minX, minY, maxX, maxY))
        return nullptr;
    auto v = std::make_unique<QV_POLY_VERTEX>();
    v->x = (minX + maxX) / 2;
    v->y = (minY + maxY) / 2;
    return v;
}

double QV_CONVEX_INTERSECTOR::PocketSize() const
{
    double minX, minY, maxX, maxY;
    // A step of -1 takes the vertex before the crossing edge instead of its far end, so this box
    // can differ from the one PocketCentre uses. Without a pocket the size is 1.0, not 0.
    if (!PocketBox(-1, minX, minY, maxX, maxY))
        return 1.0;
    return std::max(maxX - minX, maxY - minY);
}

// The flags stay as they are, so ResultBuilt can still be true afterwards.
void QV_CONVEX_INTERSECTOR::ClearResult()
{
    m_Result = QV_POLYGON();
    m_Result.tag = kResultTag;
}

void QV_CONVEX_INTERSECTOR::ClearInputs()
{
    // The bridges belong to polygon-1 vertices and go with them.
    m_Bridges.clear();
    m_BridgeIndex[0].clear();
    m_BridgeIndex[1].clear();
    m_Poly1.vertices.clear();
    m_Poly2.vertices.clear();
    m_pCurrent[0] = m_pCurrent[1] = nullptr;
}

// Inputs and bridges are kept, so the pocket walk can be started again with BeginPockets without
// repeating the caliper turn.
void QV_CONVEX_INTERSECTOR::ClearResultAndFlags()
{
    ClearResult();
    m_bWalkStarted = m_bPocketsDone = m_bResultBuilt = false;
}
