// The orbiting no-fit polygon: B slides around A (or around the inside of A's border)
// while it touches A, and the positions of B's first point trace the polygon.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"

namespace {

using Part = CQV_MivoObjectUtilsNest_ObjectClipper;

size_t NestCount(const Part* p) { return p && p->m_pPolygon ? p->m_pPolygon->size() : 0; }

// Point k of a part's current polygon, moved by the part's offset.
QV_NEST_XY NestAt(const Part* p, size_t k)
{
    const QV_NEST_POINT* q = (*p->m_pPolygon)[k % p->m_pPolygon->size()];
    return {q->x + p->m_fOffsetX, q->y + p->m_fOffsetY};
}

bool NestUnit(QV_NEST_XY& v)
{
    const double len = std::hypot(v.x, v.y);
    if (!(len > 0) || !std::isfinite(len))
        return false;
    v.x /= len;
    v.y /= len;
    return true;
}

// Moves a part's offset for the lifetime of the scope.
class NestShift {
public:
    NestShift(Part* part, double dx, double dy) : m_pPart(part), m_X(part->m_fOffsetX), m_Y(part->m_fOffsetY)
    {
        part->m_fOffsetX += dx;
        part->m_fOffsetY += dy;
    }
    ~NestShift()
    {
        m_pPart->m_fOffsetX = m_X;
        m_pPart->m_fOffsetY = m_Y;
    }
    NestShift(const NestShift&) = delete;
    NestShift& operator=(const NestShift&) = delete;

private:
    Part* m_pPart;
    double m_X, m_Y;
};

// A copy of the part whose polygon ends with its first point again; the copy shares
// the part's points, so tried flags set through it are the part's.
Part* NestClosedCopy(const Part* p)
{
    Part* c = p->Copy();
    if (c->m_pPolygon && !c->m_pPolygon->empty() && c->m_pPolygon->back() != c->m_pPolygon->front()) {
        const QV_NEST_POINT* first = c->m_pPolygon->front();
        const QV_NEST_POINT* last = c->m_pPolygon->back();
        if (first->x != last->x || first->y != last->y)
            c->m_pPolygon->push_back(c->m_pPolygon->front());
    }
    return c;
}

// Where vertex k of self lies against other, or the middle of the edge from it.
int NestSideOf(const Part& geometry, const Part* self, const Part* other, size_t k, bool middle)
{
    QV_NEST_XY p = NestAt(self, k);
    if (middle) {
        const QV_NEST_XY q = NestAt(self, k + 1);
        p = {(p.x + q.x) / 2, (p.y + q.y) / 2};
    }
    return geometry.PointInPolygon(other, p.x, p.y);
}

// The side of A that B keeps (1 inside, 0 outside): that of its first vertex, or else
// edge middle, off A's border; outside when all lie on it.
int NestSideKept(const Part& geometry, const Part* a, const Part* b)
{
    for (int middle = 0; middle < 2; ++middle)
        for (size_t k = 0; k < NestCount(b); ++k) {
            const int s = NestSideOf(geometry, b, a, k, middle != 0);
            if (s != -1)
                return s;
        }
    return 0;
}

// B is not clear of A's border: the outlines cross, a vertex or edge middle of B lies
// on A's other side, or one of A's lies inside B. The last two catch crossings at a
// vertex whose neighbour lies on the other outline, which the crossing test passes.
bool NestLeavesSide(const Part& geometry, const Part* a, const Part* b, int side)
{
    if (geometry.Intersects(a, b))
        return true;
    for (int middle = 0; middle < 2; ++middle) {
        for (size_t k = 0; k < NestCount(b); ++k) {
            const int s = NestSideOf(geometry, b, a, k, middle != 0);
            if (s != -1 && s != side)
                return true;
        }
        for (size_t k = 0; k < NestCount(a); ++k)
            if (NestSideOf(geometry, a, b, k, middle != 0) == 1)
                return true;
    }
    return false;
}

struct NestContact {
    int kind = 0;  // 0 vertex on vertex, 1 vertex of B on an edge of A, 2 vertex of A on an edge of B
    size_t a = 0, b = 0;
};

}  // namespace

bool CQV_MivoObjectUtilsNest_ObjectClipper::OnSegment(const QV_NEST_XY& a, const QV_NEST_XY& b,
                                                      const QV_NEST_XY& p) const
{
    const double t = m_fTolerance;
    auto eq = [t](double u, double v) { return std::fabs(u - v) < t; };
    if ((eq(p.x, a.x) && eq(p.y, a.y)) || (eq(p.x, b.x) && eq(p.y, b.y)))
        return false;
    if (eq(a.x, b.x) && eq(p.x, a.x))
        return !eq(p.y, b.y) && !eq(p.y, a.y) && p.y < std::max(a.y, b.y) && p.y > std::min(a.y, b.y);
    if (eq(a.y, b.y) && eq(p.y, a.y))
        return !eq(p.x, b.x) && !eq(p.x, a.x) && p.x < std::max(a.x, b.x) && p.x > std::min(a.x, b.x);
    if ((p.x < a.x && p.x < b.x) || (p.x > a.x && p.x > b.x) || (p.y < a.y && p.y < b.y) ||
        (p.y > a.y && p.y > b.y))
        return false;
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    // The cross product is the distance from the line times the segment's length: the
    // tolerance is a distance, so long edges do not lose their contacts.
    const double cross = (p.y - a.y) * ex - (p.x - a.x) * ey;
    if (std::fabs(cross) > t * std::max(1.0, std::sqrt(len2)))
        return false;
    const double dot = (p.x - a.x) * ex + (p.y - a.y) * ey;
    if (dot < 0 || eq(dot, 0))
        return false;
    if (dot > len2 || eq(dot, len2))
        return false;
    return true;
}

int CQV_MivoObjectUtilsNest_ObjectClipper::PointInPolygon(const CQV_MivoObjectUtilsNest_ObjectClipper* polygon,
                                                          double x, double y) const
{
    const size_t n = NestCount(polygon);
    if (n < 3)
        return -1;
    const double t = m_fTolerance;
    const QV_NEST_XY p{x, y};
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QV_NEST_XY vi = NestAt(polygon, i), vj = NestAt(polygon, j);
        if (std::fabs(vi.x - x) < t && std::fabs(vi.y - y) < t)
            return -1;
        if (OnSegment(vi, vj, p))
            return -1;
        if (std::fabs(vj.x - x) < t && std::fabs(vj.y - y) < t)
            continue;
        if ((y < vi.y) != (y < vj.y) && x < (y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) + vi.x)
            inside = !inside;
    }
    return inside ? 1 : 0;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::LineIntersection(const QV_NEST_XY& a1, const QV_NEST_XY& a2,
                                                             const QV_NEST_XY& b1, const QV_NEST_XY& b2,
                                                             bool infinite, QV_NEST_XY* crossing) const
{
    const double t = m_fTolerance;
    const double ka = a2.y - a1.y, kb = a1.x - a2.x, kc = a2.x * a1.y - a1.x * a2.y;
    const double la = b2.y - b1.y, lb = b1.x - b2.x, lc = b2.x * b1.y - b1.x * b2.y;
    const double denom = ka * lb - la * kb;
    const double x = (kb * lc - lb * kc) / denom, y = (la * kc - ka * lc) / denom;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (!infinite) {
        auto outside = [t](double v, double e1, double e2) {
            return std::fabs(e1 - e2) > t && (v < std::min(e1, e2) - t || v > std::max(e1, e2) + t);
        };
        if (outside(x, a1.x, a2.x) || outside(y, a1.y, a2.y) || outside(x, b1.x, b2.x) || outside(y, b1.y, b2.y))
            return false;
    }
    if (crossing)
        *crossing = {x, y};
    return true;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::Intersects(const CQV_MivoObjectUtilsNest_ObjectClipper* a,
                                                       const CQV_MivoObjectUtilsNest_ObjectClipper* b) const
{
    const size_t na = NestCount(a), nb = NestCount(b);
    if (na < 2 || nb < 2)
        return false;
    const double t = m_fTolerance;
    auto same = [t](const QV_NEST_XY& p, const QV_NEST_XY& q) {
        return std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t;
    };
    // A touching vertex makes the outlines cross when its neighbours lie on both sides
    // of the other outline; neighbours at the vertex's own place are stepped over.
    auto crossesAt = [&](const Part* self, size_t k, const Part* other) {
        const size_t n = NestCount(self);
        const QV_NEST_XY v = NestAt(self, k);
        size_t prev = (k + n - 1) % n, next = (k + 1) % n;
        for (size_t s = 0; s < n && same(NestAt(self, prev), v); ++s)
            prev = (prev + n - 1) % n;
        for (size_t s = 0; s < n && same(NestAt(self, next), v); ++s)
            next = (next + 1) % n;
        const QV_NEST_XY p = NestAt(self, prev), q = NestAt(self, next);
        const int i1 = PointInPolygon(other, p.x, p.y), i2 = PointInPolygon(other, q.x, q.y);
        return (i1 == 1 && i2 == 0) || (i1 == 0 && i2 == 1);
    };
    for (size_t i = 0; i < na; ++i) {
        const size_t i2 = (i + 1) % na;
        const QV_NEST_XY a1 = NestAt(a, i), a2 = NestAt(a, i2);
        if (same(a1, a2))
            continue;
        for (size_t j = 0; j < nb; ++j) {
            const size_t j2 = (j + 1) % nb;
            const QV_NEST_XY b1 = NestAt(b, j), b2 = NestAt(b, j2);
            if (same(b1, b2))
                continue;
            bool contact = false;
            if (OnSegment(a1, a2, b1) || same(a1, b1) || same(a2, b1)) {
                contact = true;
                if (crossesAt(b, j, a))
                    return true;
            }
            if (OnSegment(a1, a2, b2) || same(a1, b2) || same(a2, b2)) {
                contact = true;
                if (crossesAt(b, j2, a))
                    return true;
            }
            if (OnSegment(b1, b2, a1) || same(b1, a1) || same(b2, a1)) {
                contact = true;
                if (crossesAt(a, i, b))
                    return true;
            }
            if (OnSegment(b1, b2, a2) || same(b1, a2) || same(b2, a2)) {
                contact = true;
                if (crossesAt(a, i2, b))
                    return true;
            }
            if (!contact && LineIntersection(a1, a2, b1, b2, false, nullptr))
                return true;
        }
    }
    return false;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::InNfp(
    const QV_NEST_XY& p, const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>* polygons) const
{
    if (!polygons)
        return false;
    for (const Part* polygon : *polygons)
        for (size_t k = 0; k < NestCount(polygon); ++k) {
            const QV_NEST_XY q = NestAt(polygon, k);
            if (AlmostEqual(p.x, q.x) && AlmostEqual(p.y, q.y))
                return true;
        }
    return false;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::PointSegmentDistance(const QV_NEST_XY& p, const QV_NEST_XY& s1,
                                                                 const QV_NEST_XY& s2, QV_NEST_XY d, bool infinite,
                                                                 double& distance) const
{
    if (!AlmostEqual(d.x * d.x + d.y * d.y, 1.0) && !NestUnit(d))
        return false;
    const double t = m_fTolerance;
    const QV_NEST_XY n{d.y, -d.x};
    const double pn = p.x * n.x + p.y * n.y, s1n = s1.x * n.x + s1.y * n.y, s2n = s2.x * n.x + s2.y * n.y;
    const double pd = p.x * d.x + p.y * d.y, s1d = s1.x * d.x + s1.y * d.y, s2d = s2.x * d.x + s2.y * d.y;
    if (std::fabs(s1n - s2n) < t) {
        // The segment runs along the direction: p meets it only on its line, at the
        // nearer end ahead, or else at the nearer end behind.
        if (std::fabs(pn - s1n) >= t)
            return false;
        const double e1 = s1d - pd, e2 = s2d - pd;
        if (e1 > 0 && e2 > 0)
            distance = std::min(e1, e2);
        else if (e1 < 0 && e2 < 0)
            distance = std::max(e1, e2);
        else
            distance = e1 > 0 ? e1 : e2;
        return true;
    }
    if (!infinite && (pn < std::min(s1n, s2n) - t || pn > std::max(s1n, s2n) + t))
        return false;  // p passes beside the segment
    const double u = (pn - s1n) / (s2n - s1n);
    distance = s1d + u * (s2d - s1d) - pd;
    return std::isfinite(distance);
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::SegmentDistance(QV_NEST_XY d, const QV_NEST_XY& a1, const QV_NEST_XY& a2,
                                                            const QV_NEST_XY& b1, const QV_NEST_XY& b2,
                                                            double minimum, double& distance) const
{
    if (!NestUnit(d))
        return false;
    const QV_NEST_XY back{-d.x, -d.y};
    bool found = false;
    auto take = [&](const QV_NEST_XY& p, const QV_NEST_XY& s1, const QV_NEST_XY& s2, const QV_NEST_XY& way) {
        double value = 0;
        if (PointSegmentDistance(p, s1, s2, way, false, value) && value > minimum && (!found || value < distance)) {
            distance = value;
            found = true;
        }
    };
    // B's end points travel forward onto A's segment, A's travel backward onto B's.
    take(b1, a1, a2, d);
    take(b2, a1, a2, d);
    take(a1, b1, b2, back);
    take(a2, b1, b2, back);
    return found;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::ProjectionDistance(const CQV_MivoObjectUtilsNest_ObjectClipper* a,
                                                               CQV_MivoObjectUtilsNest_ObjectClipper* b,
                                                               QV_NEST_XY d, bool ignoreNegative,
                                                               double& distance) const
{
    const size_t na = NestCount(a), nb = NestCount(b);
    if (na < 2 || nb < 2 || !NestUnit(d))
        return false;
    const double t = m_fTolerance;
    // Contacts B has now give distances of 0 that say nothing about whether B may move:
    // only meetings ahead count, and whether the outlines cross before the first one is
    // decided at half its distance, where nothing new touches.
    const double minimum = ignoreNegative ? 10 * t : -std::numeric_limits<double>::infinity();
    bool found = false;
    for (size_t j = 0; j < nb; ++j) {
        const QV_NEST_XY b1 = NestAt(b, j), b2 = NestAt(b, j + 1);
        if (std::fabs(b1.x - b2.x) < t && std::fabs(b1.y - b2.y) < t)
            continue;
        for (size_t i = 0; i < na; ++i) {
            const QV_NEST_XY a1 = NestAt(a, i), a2 = NestAt(a, i + 1);
            if (std::fabs(a1.x - a2.x) < t && std::fabs(a1.y - a2.y) < t)
                continue;
            double v = 0;
            if (SegmentDistance(d, a1, a2, b1, b2, minimum, v) && (!found || v < distance)) {
                distance = v;
                found = true;
            }
        }
    }
    if (!found || !ignoreNegative)
        return found;
    bool crossing = false;
    {
        const int side = NestSideKept(*this, a, b);
        NestShift probe(b, d.x * distance / 2, d.y * distance / 2);
        crossing = NestLeavesSide(*this, a, b, side);
    }
    if (crossing)
        distance = 0;
    return true;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::SlideDistance(const CQV_MivoObjectUtilsNest_ObjectClipper* a,
                                                          const CQV_MivoObjectUtilsNest_ObjectClipper* b,
                                                          QV_NEST_XY d, double& distance) const
{
    const size_t na = NestCount(a), nb = NestCount(b);
    if (na < 2 || nb < 1 || !NestUnit(d))
        return false;
    const double t = m_fTolerance;
    bool found = false;
    for (size_t j = 0; j < nb; ++j) {
        const QV_NEST_XY p = NestAt(b, j);
        for (size_t i = 0; i < na; ++i) {
            const QV_NEST_XY a1 = NestAt(a, i), a2 = NestAt(a, i + 1);
            const double ex = a2.x - a1.x, ey = a2.y - a1.y;
            if (std::fabs(ex * d.y - ey * d.x) < t)
                continue;  // parallel to the direction
            double v = 0;
            // The nearest meeting ahead of any vertex: B can go that far and no further.
            if (PointSegmentDistance(p, a1, a2, d, false, v) && v > 10 * t && (!found || v < distance)) {
                distance = v;
                found = true;
            }
        }
    }
    return found;
}

bool CQV_MivoObjectUtilsNest_ObjectClipper::SearchStartPoint(
    CQV_MivoObjectUtilsNest_ObjectClipper* a, CQV_MivoObjectUtilsNest_ObjectClipper* b, bool inside,
    const std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*>* polygons, double& offsetX, double& offsetY) const
{
    if (NestCount(a) < 3 || NestCount(b) < 3)
        return false;
    std::unique_ptr<Part> ac(NestClosedCopy(a)), bc(NestClosedCopy(b));
    const size_t na = NestCount(ac.get()), nb = NestCount(bc.get());
    if (na < 2)
        return false;
    auto firstSide = [&](int keep) {
        for (size_t k = 0; k < nb; ++k) {
            const QV_NEST_XY p = NestAt(bc.get(), k);
            const int s = PointInPolygon(ac.get(), p.x, p.y);
            if (s != -1)
                return s;
        }
        return keep;
    };
    auto admissible = [&](int in) {
        if (!((in == 1 && inside) || (in == 0 && !inside)))
            return false;
        if (NestLeavesSide(*this, ac.get(), bc.get(), inside ? 1 : 0))
            return false;
        const QV_NEST_XY reference = NestAt(bc.get(), 0);
        return !InNfp(reference, polygons);
    };
    // B with vertex j on A's vertex i, then slid along A's edge from there by at most
    // the given number of stops, each where a vertex meets an edge and B may come clear
    // of A's border. 1: a start was found; -1: every vertex of B lies on A's border.
    auto tryFrom = [&](size_t i, size_t stops) {
        const QV_NEST_POINT* ai = (*ac->m_pPolygon)[i];
        const QV_NEST_POINT* an = (*ac->m_pPolygon)[i + 1];
        const QV_NEST_XY edge{an->x - ai->x, an->y - ai->y};
        const double length = std::hypot(edge.x, edge.y);
        for (size_t j = 0; j < nb; ++j) {
            const QV_NEST_POINT* bj = (*bc->m_pPolygon)[j];
            bc->m_fOffsetX = ai->x - bj->x;
            bc->m_fOffsetY = ai->y - bj->y;
            int in = firstSide(-1);
            if (in == -1)
                return -1;
            offsetX = bc->m_fOffsetX;
            offsetY = bc->m_fOffsetY;
            if (admissible(in))
                return 1;
            double remaining = length;
            for (size_t stop = 0; stop < stops && remaining > m_fTolerance; ++stop) {
                double d1 = 0, d2 = 0;
                const bool f1 = SlideDistance(ac.get(), bc.get(), edge, d1);
                const bool f2 = SlideDistance(bc.get(), ac.get(), {-edge.x, -edge.y}, d2);
                if (!f1 && !f2)
                    break;
                double dist = f1 && f2 ? std::min(d1, d2) : f1 ? d1 : d2;
                if (!(dist > 0) || AlmostEqual(dist, 0))
                    break;
                dist = std::min(dist, remaining);
                remaining -= dist;
                bc->m_fOffsetX += edge.x / length * dist;
                bc->m_fOffsetY += edge.y / length * dist;
                in = firstSide(in);
                offsetX = bc->m_fOffsetX;
                offsetY = bc->m_fOffsetY;
                if (admissible(in))
                    return 1;
            }
        }
        return 0;
    };
    // One stop from each placement first; only when that finds nothing, the vertices
    // this search took are tried again stop by stop to their edge's end.
    std::vector<size_t> taken;
    for (size_t i = 0; i + 1 < na; ++i) {
        QV_NEST_POINT* ai = (*ac->m_pPolygon)[i];
        if (ai->tried)
            continue;
        ai->tried = 1;
        taken.push_back(i);
        const int verdict = tryFrom(i, 1);
        if (verdict != 0)
            return verdict == 1;
    }
    for (size_t i : taken)
        if (tryFrom(i, 2 * na * nb + 2) == 1)
            return true;
    return false;
}

std::vector<CQV_MivoObjectUtilsNest_ObjectClipper*> CQV_MivoObjectUtilsNest_ObjectClipper::OrbitNfp(
    CQV_MivoObjectUtilsNest_ObjectClipper* a, CQV_MivoObjectUtilsNest_ObjectClipper* b, bool inside,
    bool searchEdges)
{
    std::vector<Part*> out;
    if (!a || !b || NestCount(a) < 3 || NestCount(b) < 3)
        return out;
    // Every step weighs each vertex of one outline against each edge of the other, for
    // about one step per vertex: past this many pairs one trace takes more than a second,
    // and the run checks for a cancel only between traces.
    constexpr size_t kNestOrbitMaxPairs = 20000;
    if (NestCount(a) * NestCount(b) > kNestOrbitMaxPairs)
        return out;
    for (const Part* p : {static_cast<const Part*>(a), static_cast<const Part*>(b)})
        for (QV_NEST_POINT* q : *p->m_pPolygon) {
            if (!std::isfinite(q->x) || !std::isfinite(q->y))
                return out;
            q->tried = 0;
        }
    const double t = a->m_fTolerance;
    const size_t na = NestCount(a), nb = NestCount(b);
    const double keepX = b->m_fOffsetX, keepY = b->m_fOffsetY;
    a->m_fOffsetX = a->m_fOffsetY = 0;
    size_t minA = 0, maxB = 0;
    for (size_t k = 1; k < na; ++k)
        if ((*a->m_pPolygon)[k]->y < (*a->m_pPolygon)[minA]->y)
            minA = k;
    for (size_t k = 1; k < nb; ++k)
        if ((*b->m_pPolygon)[k]->y > (*b->m_pPolygon)[maxB]->y)
            maxB = k;
    double sx = 0, sy = 0;
    if (inside) {
        b->m_fOffsetX = b->m_fOffsetY = 0;
        if (!a->SearchStartPoint(a, b, true, nullptr, sx, sy)) {
            b->m_fOffsetX = keepX;
            b->m_fOffsetY = keepY;
            return out;
        }
    } else {
        sx = (*a->m_pPolygon)[minA]->x - (*b->m_pPolygon)[maxB]->x;
        sy = (*a->m_pPolygon)[minA]->y - (*b->m_pPolygon)[maxB]->y;
    }
    auto same = [t](const QV_NEST_XY& p, const QV_NEST_XY& q) {
        return std::fabs(p.x - q.x) < t && std::fabs(p.y - q.y) < t;
    };
    // Every pass starts from a vertex of A not tried before, so there are at most as many
    // passes as A has vertices, and each pass is bounded by its step count.
    const size_t cap = 10 * (na + nb);
    for (size_t pass = 0; pass <= na; ++pass) {
        b->m_fOffsetX = sx;
        b->m_fOffsetY = sy;
        const QV_NEST_XY start = NestAt(b, 0);
        std::vector<QV_NEST_XY> polygon{start};
        QV_NEST_XY reference = start, prev{0, 0};
        bool havePrev = false, closed = false;
        for (size_t counter = 0; counter < cap;) {
            std::vector<NestContact> contacts;
            for (size_t i = 0; i < na; ++i) {
                const QV_NEST_XY ai = NestAt(a, i), an = NestAt(a, i + 1);
                for (size_t j = 0; j < nb; ++j) {
                    const QV_NEST_XY bj = NestAt(b, j), bn = NestAt(b, j + 1);
                    if (same(ai, bj))
                        contacts.push_back({0, i, j});
                    else if (a->OnSegment(ai, an, bj))
                        contacts.push_back({1, (i + 1) % na, j});
                    else if (a->OnSegment(bj, bn, ai))
                        contacts.push_back({2, i, (j + 1) % nb});
                }
            }
            std::vector<QV_NEST_SLIDE_VECTOR> vectors;
            for (const NestContact& c : contacts) {
                QV_NEST_POINT* vertexA = (*a->m_pPolygon)[c.a];
                vertexA->tried = 1;
                const QV_NEST_POINT* prevA = (*a->m_pPolygon)[(c.a + na - 1) % na];
                const QV_NEST_POINT* nextA = (*a->m_pPolygon)[(c.a + 1) % na];
                const QV_NEST_POINT* vertexB = (*b->m_pPolygon)[c.b];
                const QV_NEST_POINT* prevB = (*b->m_pPolygon)[(c.b + nb - 1) % nb];
                const QV_NEST_POINT* nextB = (*b->m_pPolygon)[(c.b + 1) % nb];
                const QV_NEST_XY pa = NestAt(a, c.a), pb = NestAt(b, c.b);
                const QV_NEST_XY pbPrev = NestAt(b, c.b + nb - 1), pbNext = NestAt(b, c.b + 1);
                if (c.kind == 0) {
                    vectors.push_back({prevA->x - pa.x, prevA->y - pa.y, vertexA, prevA});
                    vectors.push_back({nextA->x - pa.x, nextA->y - pa.y, vertexA, nextA});
                    vectors.push_back({pb.x - pbPrev.x, pb.y - pbPrev.y, prevB, vertexB});
                    vectors.push_back({pb.x - pbNext.x, pb.y - pbNext.y, nextB, vertexB});
                } else if (c.kind == 1) {
                    vectors.push_back({pa.x - pb.x, pa.y - pb.y, prevA, vertexA});
                    vectors.push_back({prevA->x - pb.x, prevA->y - pb.y, vertexA, prevA});
                } else {
                    vectors.push_back({pa.x - pb.x, pa.y - pb.y, prevB, vertexB});
                    vectors.push_back({pa.x - pbPrev.x, pa.y - pbPrev.y, vertexB, prevB});
                }
            }
            const QV_NEST_SLIDE_VECTOR* best = nullptr;
            double bestDistance = 0;
            for (size_t k = 0; k < vectors.size(); ++k) {
                const QV_NEST_SLIDE_VECTOR& v = vectors[k];
                const double len2 = v.dx * v.dx + v.dy * v.dy;
                if (std::fabs(v.dx) < t && std::fabs(v.dy) < t)
                    continue;
                // Contacts at one place give the same vector more than once; an equal one
                // earlier in the order has been weighed already and keeps the win on ties.
                bool repeated = false;
                for (size_t e = 0; e < k && !repeated; ++e)
                    repeated = std::fabs(vectors[e].dx - v.dx) < t && std::fabs(vectors[e].dy - v.dy) < t;
                if (repeated)
                    continue;
                if (havePrev && v.dx * prev.x + v.dy * prev.y < 0) {
                    // Pointing straight back along the last move.
                    QV_NEST_XY u{v.dx, v.dy}, p = prev;
                    NestUnit(u);
                    NestUnit(p);
                    if (std::fabs(u.x * p.y - u.y * p.x) < 0.0001)
                        continue;
                }
                double d = 0;
                if (!a->ProjectionDistance(a, b, {v.dx, v.dy}, true, d) || d * d > len2)
                    d = std::sqrt(len2);
                if (!best || d > bestDistance) {
                    best = &v;
                    bestDistance = d;
                }
            }
            if (!best || bestDistance < t)
                break;  // no way on: the trace is dropped
            QV_NEST_XY v{best->dx, best->dy};
            const double len2 = v.x * v.x + v.y * v.y;
            if (len2 > bestDistance * bestDistance && !a->AlmostEqual(len2, bestDistance * bestDistance)) {
                const double k = bestDistance / std::sqrt(len2);
                v.x *= k;
                v.y *= k;
            }
            reference.x += v.x;
            reference.y += v.y;
            bool seen = same(reference, start);
            for (size_t k = 0; !seen && k + 1 < polygon.size(); ++k)
                seen = same(reference, polygon[k]);
            if (seen) {
                closed = true;
                break;
            }
            polygon.push_back(reference);
            b->m_fOffsetX += v.x;
            b->m_fOffsetY += v.y;
            ++counter;
            prev = v;
            havePrev = true;
        }
        // A trace that ran out of steps never came back: it is no polygon.
        if (closed && !polygon.empty()) {
            auto* part = new Part();
            part->AddPolygon();
            for (const QV_NEST_XY& p : polygon)
                part->m_pPolygon->push_back(new QV_NEST_POINT{p.x, p.y, 0});
            out.push_back(part);
        }
        if (!searchEdges)
            break;
        b->m_fOffsetX = b->m_fOffsetY = 0;
        if (!a->SearchStartPoint(a, b, inside, &out, sx, sy))
            break;
    }
    b->m_fOffsetX = keepX;
    b->m_fOffsetY = keepY;
    return out;
}
