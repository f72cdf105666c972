#include "app/files/common/QV_ImportFillRule_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_Clipper.h"

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// Finer than the clipper's document scale: the outline of a filled area keeps the
// file's corners within a hundredth of a unit.
constexpr double kScale = 1000.0;
// Edges looked at for the winding numbers either side of every contour; past this the
// outline of the area is taken at once.
constexpr size_t kMaxWindingEdges = 4000000;
constexpr size_t kMaxVertices = 20000;

struct Rings {
    Paths rings;               // one per contour of three or more points, or empty
    std::vector<bool> in;      // the ring takes part in the fill
    double originX = 0, originY = 0;
};

// The flattening's step along curves, in units.
constexpr double kFlatStep = 0.25;
// Samples the flattening makes of one curve at most.
constexpr double kMaxCurveSamples = 1e6;
// Past this many points a flattening is no longer done: the fill step takes at most
// kMaxVertices of them, and the estimate below may count up to twice the points made.
constexpr double kMaxFlatPoints = 2.0 * double(kMaxVertices);
// Past this many, a flattening would cost seconds (a curve reaching out to 1e9, or a
// file's thousands of long curves): the refusal is told in the import report.
constexpr double kRefusedFlatPoints = 1e6;

// The points flattening the sub-paths would make, from their nodes alone before any
// point is made (each curve counted by the length of its control polygon, which is no
// shorter than the curve); infinite when a node lies beyond the clipper's reach (a
// coordinate of 1e300), where every point made would be thrown away. The count stops
// past kRefusedFlatPoints.
double FlatPointsEstimate(const std::vector<CQV_MivoSubPath*>& subs)
{
    double points = 0, originX = 0, originY = 0;
    bool origin = false;
    for (const CQV_MivoSubPath* sub : subs) {
        double lastX = 0, lastY = 0, polygon = 0;
        bool any = false;
        for (const CQV_MivoPoint* p : sub->m_Points) {
            if (!origin) {
                if (!std::isfinite(p->x) || !std::isfinite(p->y))
                    return HUGE_VAL;
                originX = std::floor(p->x), originY = std::floor(p->y), origin = true;
            }
            ClipperLib::cInt x = 0, y = 0;
            if (!QV_ClipperToInt(p->x - originX, kScale, x) || !QV_ClipperToInt(p->y - originY, kScale, y))
                return HUGE_VAL;
            if (any)
                polygon += std::hypot(p->x - lastX, p->y - lastY);
            lastX = p->x, lastY = p->y, any = true;
            if (p->IsAnchor()) {
                points += 1 + std::min(polygon / kFlatStep, kMaxCurveSamples);
                polygon = 0;
            }
            if (points > kRefusedFlatPoints)
                return points;
        }
    }
    return points;
}

// Whether the sub-paths may be flattened for the fill step; *pRefused is set when the
// flattening alone would cost seconds or be thrown away.
bool MayFlatten(const std::vector<CQV_MivoSubPath*>& subs, bool* pRefused)
{
    const double points = FlatPointsEstimate(subs);
    if (points > kRefusedFlatPoints && pRefused)
        *pRefused = true;
    return points <= kMaxFlatPoints;
}

bool ToRings(const std::vector<CQV_MivoSubPath*>& subs, Rings& out)
{
    bool origin = false;
    // The flattened points alone, not a copy of the sub-path: a node made and linked for
    // every point was most of this step.
    std::vector<CQV_Point<double>> flat;
    for (const CQV_MivoSubPath* sub : subs) {
        Path ring;
        if (sub->FlattenNodesCopyPoints(flat, false, kFlatStep, 1.0)) {
            // Room for every point, filled through a pointer and cut to what was kept.
            ring.resize(flat.size());
            ClipperLib::IntPoint* const kept = ring.data();
            size_t n = 0;
            for (const CQV_Point<double>* p = flat.data(), *const end = p + flat.size(); p != end; ++p) {
                if (!origin)
                    out.originX = std::floor(p->x), out.originY = std::floor(p->y), origin = true;
                ClipperLib::cInt x = 0, y = 0;
                if (!QV_ClipperToInt(p->x - out.originX, kScale, x) || !QV_ClipperToInt(p->y - out.originY, kScale, y))
                    return false;
                if (n == 0 || kept[n - 1].X != x || kept[n - 1].Y != y)
                    kept[n++] = {x, y};
            }
            ring.resize(n);
        }
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        if (ring.size() < 3)
            ring.clear();
        out.in.push_back(!ring.empty());
        out.rings.push_back(std::move(ring));
    }
    return true;
}

Paths Chosen(const Paths& rings, const std::vector<bool>& in)
{
    Paths chosen;
    for (size_t i = 0; i < rings.size(); ++i)
        if (in[i])
            chosen.push_back(rings[i]);
    return chosen;
}

Paths Chosen(const Rings& r) { return Chosen(r.rings, r.in); }

double TreeArea(const ClipperLib::PolyTree& tree)
{
    Paths out;
    ClipperLib::PolyTreeToPaths(tree, out);
    double area = 0;
    for (const Path& p : out)
        area += ClipperLib::Area(p);
    return std::fabs(area);
}

// Area where the even-odd fill of the chosen rings and the non-zero fill of all differ;
// negative when the clipper refused.
double Mismatch(const Paths& chosen, const Paths& all)
{
    ClipperLib::Clipper clipper;
    if (!QV_ClipperAddPaths(clipper, chosen, ClipperLib::ptSubject, true) ||
        !QV_ClipperAddPaths(clipper, all, ClipperLib::ptClip, true))
        return -1;
    ClipperLib::PolyTree tree;
    try {
        if (!clipper.Execute(ClipperLib::ctXor, tree, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero))
            tree.Clear();
    } catch (...) {
        return -1;
    }
    return TreeArea(tree);
}

// The area the rings' fill covers under the rule; negative when the clipper refused.
double FilledArea(const Paths& rings, ClipperLib::PolyFillType fill)
{
    ClipperLib::Clipper clipper;
    if (!QV_ClipperAddPaths(clipper, rings, ClipperLib::ptSubject, true))
        return -1;
    ClipperLib::PolyTree tree;
    try {
        if (!clipper.Execute(ClipperLib::ctUnion, tree, fill, fill))
            tree.Clear();
    } catch (...) {
        return -1;
    }
    return TreeArea(tree);
}

// Mismatch(all, all): an odd winding number is never zero, so the even-odd fill lies
// within the non-zero one and they differ by the difference of their areas. Each fill
// alone gives the clipper every edge once: the exclusive-or of the rings with
// themselves gave it every edge twice, and joining those grew with the square of the
// edges (over a second for one long curve).
double SelfMismatch(const Paths& all)
{
    const double nonZero = FilledArea(all, ClipperLib::pftNonZero);
    const double evenOdd = nonZero < 0 ? -1 : FilledArea(all, ClipperLib::pftEvenOdd);
    if (evenOdd < 0)
        return -1;
    return std::max(0.0, nonZero - evenOdd);
}

// Edges compared in looking for crossings, for each edge; past this the clipper decides.
constexpr size_t kMaxPairsPerEdge = 64;

int Turn(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q, const ClipperLib::IntPoint& r)
{
    const __int128 c = (__int128)(q.X - p.X) * (r.Y - p.Y) - (__int128)(q.Y - p.Y) * (r.X - p.X);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// Whether r, on the line through p and q, lies within their box.
bool Within(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q, const ClipperLib::IntPoint& r)
{
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
}

bool SegmentsMeet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
                  const ClipperLib::IntPoint& d)
{
    const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
    if (t1 != t2 && t3 != t4 && t1 * t2 <= 0 && t3 * t4 <= 0)
        return true;
    return (t1 == 0 && Within(a, b, c)) || (t2 == 0 && Within(a, b, d)) || (t3 == 0 && Within(c, d, a)) ||
           (t4 == 0 && Within(c, d, b));
}

// Whether the rings may cross or touch themselves or each other: true when two edges
// meet anywhere but at the corner two neighbours share, or when the search passes its
// budget. A sweep across x compares only edges whose extents overlap.
bool RingsMayCross(const Paths& rings)
{
    struct Edge {
        ClipperLib::cInt x0, x1, y0, y1;
        size_t ring, index;
    };
    // Sized once and filled through a pointer: growing the vector edge by edge was a
    // tenth of a long curve's fill check in a debug build.
    size_t count = 0;
    for (const Path& ring : rings)
        count += ring.size();
    std::vector<Edge> edges(count);
    Edge* next = edges.data();
    for (size_t i = 0; i < rings.size(); ++i) {
        const ClipperLib::IntPoint* const ring = rings[i].data();
        const size_t n = rings[i].size();
        for (size_t k = 0; k < n; ++k) {
            const ClipperLib::IntPoint& a = ring[k];
            const ClipperLib::IntPoint& b = ring[k + 1 < n ? k + 1 : 0];
            *next++ = {std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y), i, k};
        }
    }
    // The C library's sort: the answer does not depend on the order of edges that start
    // at the same x (every pair overlapping in x and y is compared once either way), and
    // a fill's thousands of edges sorted by the template in a debug build cost more than
    // the sweep.
    std::qsort(edges.data(), edges.size(), sizeof(Edge), [](const void* l, const void* r) {
        const ClipperLib::cInt a = static_cast<const Edge*>(l)->x0, b = static_cast<const Edge*>(r)->x0;
        return (a > b) - (a < b);
    });
    const size_t budget = kMaxPairsPerEdge * edges.size();
    size_t pairs = 0;
    // Room for every edge at once, so that the list of active edges is a count.
    std::vector<const Edge*> active(edges.size());
    const Edge** const live = active.data();
    size_t kept = 0;
    for (const Edge* ep = edges.data(), *const eend = ep + edges.size(); ep != eend; ++ep) {
        const Edge& e = *ep;
        // Plain loops over the active edges, which run for every edge: in a debug build
        // the algorithms' calls per element were most of this check's time. The edges
        // ending before this one starts are dropped, the others keep their order.
        const size_t was = kept;
        kept = 0;
        for (size_t j = 0; j < was; ++j)
            if (live[j]->x1 >= e.x0)
                live[kept++] = live[j];
        const Path& ring = rings[e.ring];
        const size_t n = ring.size();
        const ClipperLib::IntPoint& a = ring[e.index];
        const ClipperLib::IntPoint& b = ring[(e.index + 1) % n];
        for (size_t j = 0; j < kept; ++j) {
            const Edge* const o = live[j];
            if (o->y1 < e.y0 || e.y1 < o->y0)
                continue;
            if (++pairs > budget)
                return true;
            const Path& other = rings[o->ring];
            const size_t m = other.size();
            const ClipperLib::IntPoint& c = other[o->index];
            const ClipperLib::IntPoint& d = other[(o->index + 1) % m];
            if (o->ring == e.ring && (o->index + 1) % n == e.index) {
                // Neighbours share c-d's end a: they meet elsewhere only folding back.
                if (Turn(c, a, b) == 0 && (Within(c, a, b) || Within(a, b, c)))
                    return true;
                continue;
            }
            if (o->ring == e.ring && (e.index + 1) % n == o->index) {
                if (Turn(a, b, d) == 0 && (Within(a, b, d) || Within(b, d, a)))
                    return true;
                continue;
            }
            if (SegmentsMeet(a, b, c, d))
                return true;
        }
        live[kept++] = &e;
    }
    return false;
}

struct Box {
    double x0, y0, x1, y1;
};

// The winding number of the ring around (x, y), which lies on none of its edges.
int Winding(const Path& ring, double x, double y)
{
    int w = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const ClipperLib::IntPoint& a = ring[k];
        const ClipperLib::IntPoint& b = ring[(k + 1) % ring.size()];
        const double ay = double(a.Y), by = double(b.Y);
        if ((ay <= y) == (by <= y))
            continue;
        const double side = (double(b.X) - double(a.X)) * (y - ay) - (x - double(a.X)) * (by - ay);
        if (ay <= y && side > 0)
            ++w;
        else if (ay > y && side < 0)
            --w;
    }
    return w;
}

// Keeps in the fill (in, r.in on entry) only the contours that bound the non-zero fill: just
// either side of a contour the winding numbers of all contours differ by its own,
// and it is an edge of the fill when one side's is zero and the other's is not.
// Exact for contours that cross neither themselves nor each other; the caller checks
// the outcome. False when the work would pass its budget.
bool BoundaryRings(const Rings& r, std::vector<bool>& in)
{
    std::vector<Box> boxes(r.rings.size(), Box{0, 0, -1, -1});
    size_t edges = 0;
    for (size_t i = 0; i < r.rings.size(); ++i) {
        const Path& ring = r.rings[i];
        if (ring.empty())
            continue;
        Box b{double(ring[0].X), double(ring[0].Y), double(ring[0].X), double(ring[0].Y)};
        for (const ClipperLib::IntPoint& p : ring) {
            b.x0 = std::min(b.x0, double(p.X)), b.x1 = std::max(b.x1, double(p.X));
            b.y0 = std::min(b.y0, double(p.Y)), b.y1 = std::max(b.y1, double(p.Y));
        }
        boxes[i] = b;
    }
    const auto windingAt = [&](double x, double y) {
        int w = 0;
        for (size_t j = 0; j < r.rings.size(); ++j) {
            const Box& b = boxes[j];
            if (r.rings[j].empty() || y < b.y0 || y > b.y1 || x > b.x1)
                continue;
            edges += r.rings[j].size();
            w += Winding(r.rings[j], x, y);
        }
        return w;
    };
    std::vector<bool> boundary(r.rings.size(), false);
    for (size_t i = 0; i < r.rings.size(); ++i) {
        const Path& ring = r.rings[i];
        if (ring.empty())
            continue;
        // Beside the middle of the longest edge, a little way off it.
        size_t longest = 0;
        double length = -1;
        for (size_t k = 0; k < ring.size(); ++k) {
            const ClipperLib::IntPoint& a = ring[k];
            const ClipperLib::IntPoint& b = ring[(k + 1) % ring.size()];
            const double l = std::hypot(double(b.X) - double(a.X), double(b.Y) - double(a.Y));
            if (l > length)
                length = l, longest = k;
        }
        const ClipperLib::IntPoint& a = ring[longest];
        const ClipperLib::IntPoint& b = ring[(longest + 1) % ring.size()];
        const double mx = 0.5 * (double(a.X) + double(b.X)), my = 0.5 * (double(a.Y) + double(b.Y));
        const double d = std::min(0.25 * length, 0.37) / length;
        const double nx = -(double(b.Y) - double(a.Y)) * d, ny = (double(b.X) - double(a.X)) * d;
        const bool one = windingAt(mx + nx, my + ny) != 0, other = windingAt(mx - nx, my - ny) != 0;
        boundary[i] = one != other;
        if (edges > kMaxWindingEdges)
            return false;
    }
    for (size_t i = 0; i < r.rings.size(); ++i)
        in[i] = in[i] && boundary[i];
    return true;
}

void AppendRings(CQV_MivoPathList& paths, const Paths& area, const Rings& r)
{
    for (const Path& ring : area) {
        if (ring.size() < 3)
            continue;
        paths.MoveTo(2, QV_ClipperToDouble(ring[0].X, kScale) + r.originX, QV_ClipperToDouble(ring[0].Y, kScale) + r.originY);
        for (size_t k = 1; k < ring.size(); ++k)
            paths.LineTo(QV_ClipperToDouble(ring[k].X, kScale) + r.originX, QV_ClipperToDouble(ring[k].Y, kScale) + r.originY);
        paths.EndPath(1);
    }
}

} // namespace

QV_IMPORT_FILL QV_PrepareImportFill(CQV_MivoPathList& paths, bool nonZero, bool stroked)
{
    QV_IMPORT_FILL result;
    std::unique_ptr<CQV_MivoPathList> asGiven;
    if (stroked) {
        asGiven = std::make_unique<CQV_MivoPathList>();
        asGiven->AppendPaths(&paths, 0);
    }
    const auto moveStroke = [&] {
        if (!stroked || result.strokeMoved)
            return;
        result.strokeMoved = true;
        result.outlines.clear();
        for (const CQV_MivoSubPath* sub : asGiven->SubPaths())
            result.outlines.emplace_back(sub->Clone(0));
    };
    // A fill paints every sub-path as if closed; a move that draws nothing after it
    // (cairo ends each closed sub-path with one) paints nothing.
    std::vector<CQV_MivoSubPath*> lone;
    for (CQV_MivoSubPath* sub : paths.SubPaths()) {
        const int64_t anchors = sub->GetAnchorCount();
        if (anchors < 2 && !stroked && !sub->IsClosed())
            lone.push_back(sub);
        // Two points fill no area: the line stays as the file drew it.
        if (anchors < 3)
            continue;
        if (sub->IsClosed() || sub->CloseIfEndsMeet())
            continue;
        sub->Close();
        moveStroke();
    }
    for (CQV_MivoSubPath* sub : lone)
        paths.RemoveSubPath(sub);
    if (!nonZero)
        return result;

    const std::vector<CQV_MivoSubPath*> subs = paths.SubPaths();
    // Far more points than the fill step takes keep the even-odd fill, as they would
    // once flattened.
    if (!MayFlatten(subs, &result.overBudget))
        return result;
    Rings r;
    if (!ToRings(subs, r))
        return result;
    const Paths all = Chosen(r);
    size_t vertices = 0;
    for (const Path& p : all)
        vertices += p.size();
    // A lone triangle cannot cross itself. Far beyond what a drawing's one path holds,
    // the clipper's joining of common edges grows with the square of the vertices:
    // such paths keep the even-odd fill.
    if (all.empty() || (all.size() == 1 && all[0].size() == 3) || vertices > kMaxVertices ||
        !QV_ClipperWithinBudget({&all}))
        return result;
    double total = 0;
    for (const Path& p : all)
        total += std::fabs(ClipperLib::Area(p));
    // Half a square hundredth of a unit, or a millionth of the drawing.
    const double negligible = std::max(0.5 * kScale * kScale * 1e-4, total * 1e-6);
    // Nested outlines that turn the same way: the contours that bound the non-zero
    // fill are found from winding numbers; where contours may meet, the clipper
    // judges.
    // Only which rings take part differs: the rings themselves are not copied.
    std::vector<bool> boundary = r.in;
    const bool found = BoundaryRings(r, boundary);
    double mismatch = 0;
    if (found && !RingsMayCross(all)) {
        // Rings that meet nowhere: the winding numbers are exact, and no clipper is needed.
        r.in = boundary;
    } else {
        // Rings that touch or cross: the even-odd fill of them all may already be the
        // non-zero one (squares side by side), else the rings the winding numbers chose.
        mismatch = SelfMismatch(all);
        if (mismatch < 0 || mismatch <= negligible)
            return result;
        if (found) {
            const double chosen = Mismatch(Chosen(r.rings, boundary), all);
            if (chosen >= 0 && chosen <= negligible)
                r.in = boundary, mismatch = chosen;
        }
    }
    if (mismatch <= negligible) {
        for (size_t i = 0; i < subs.size(); ++i) {
            if (r.in[i] || r.rings[i].empty())
                continue;
            if (!result.strokeMoved)
                result.outlines.emplace_back(subs[i]->Clone(0));
            paths.RemoveSubPath(subs[i]);
        }
        return result;
    }
    // A star or a path that crosses itself: the outline of what the non-zero rule fills.
    ClipperLib::Clipper clipper;
    ClipperLib::PolyTree tree;
    if (!QV_ClipperAddPaths(clipper, all, ClipperLib::ptSubject, true) ||
        !QV_ClipperExecute(clipper, ClipperLib::ctUnion, tree, ClipperLib::pftNonZero))
        return result;
    Paths area;
    ClipperLib::PolyTreeToPaths(tree, area);
    std::vector<CQV_MivoSubPath*> replaced;
    for (size_t i = 0; i < subs.size(); ++i)
        if (!r.rings[i].empty())
            replaced.push_back(subs[i]);
    for (CQV_MivoSubPath* sub : replaced)
        paths.RemoveSubPath(sub);
    AppendRings(paths, area, r);
    moveStroke();
    return result;
}

bool QV_PrepareImportClip(CQV_MivoPathList& paths, bool nonZero, bool* pOverBudget)
{
    const QV_IMPORT_FILL fill = QV_PrepareImportFill(paths, nonZero, false);
    const std::vector<CQV_MivoSubPath*> subs = paths.SubPaths();
    if (subs.size() < 2)
        return false;
    if (fill.overBudget || !MayFlatten(subs, pOverBudget)) {
        if (fill.overBudget && pOverBudget)
            *pOverBudget = true;
        return false;
    }
    Rings r;
    if (!ToRings(subs, r))
        return false;
    const Paths all = Chosen(r);
    size_t vertices = 0;
    for (const Path& p : all)
        vertices += p.size();
    // Contours that meet nowhere bound the clip as they stand, curves and all.
    if (all.size() < 2 || vertices > kMaxVertices || !QV_ClipperWithinBudget({&all}) || !RingsMayCross(all))
        return false;
    // Contours that share edges (cairo writes a frame as four rectangles side by side)
    // would be cut along the edges they share: the clip is the outline of the area,
    // split where it touches itself, so that a frame is an outer and an inner outline.
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    ClipperLib::PolyTree tree;
    if (!QV_ClipperAddPaths(clipper, all, ClipperLib::ptSubject, true) ||
        !QV_ClipperExecute(clipper, ClipperLib::ctUnion, tree, nonZero ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd))
        return false;
    Paths area;
    ClipperLib::PolyTreeToPaths(tree, area);
    ClipperLib::CleanPolygons(area);
    area.erase(std::remove_if(area.begin(), area.end(), [](const Path& ring) { return ring.size() < 3; }), area.end());
    if (area.empty())
        return false;
    for (CQV_MivoSubPath* sub : subs)
        paths.RemoveSubPath(sub);
    AppendRings(paths, area, r);
    return true;
}
