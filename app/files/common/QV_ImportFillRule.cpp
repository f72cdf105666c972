#include "app/files/common/QV_ImportFillRule_p.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/QV_Clipper.h"

namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

// Finer than the clipper's document scale: the outline of a filled area keeps the
// file's corners within a hundredth of a unit.
constexpr double kScale = 1000.0;
// Enough trials of one contour less to settle the nested outlines real files have,
// each over every vertex; beyond them the outline of the area is taken at once.
constexpr size_t kMaxTrialVertices = 200000;
constexpr size_t kMaxVertices = 20000;

struct Rings {
    Paths rings;               // one per contour of three or more points, or empty
    std::vector<bool> in;      // the ring takes part in the fill
    double originX = 0, originY = 0;
};

bool ToRings(const std::vector<CQV_MivoSubPath*>& subs, Rings& out)
{
    bool origin = false;
    for (const CQV_MivoSubPath* sub : subs) {
        Path ring;
        if (std::unique_ptr<CQV_MivoSubPath> flat{sub->FlattenNodesCopy(false, 0.25, 1.0)}) {
            for (const CQV_MivoPoint* p : flat->m_Points) {
                if (!origin)
                    out.originX = std::floor(p->x), out.originY = std::floor(p->y), origin = true;
                ClipperLib::cInt x = 0, y = 0;
                if (!QV_ClipperToInt(p->x - out.originX, kScale, x) || !QV_ClipperToInt(p->y - out.originY, kScale, y))
                    return false;
                if (ring.empty() || ring.back().X != x || ring.back().Y != y)
                    ring.push_back({x, y});
            }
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

Paths Chosen(const Rings& r)
{
    Paths chosen;
    for (size_t i = 0; i < r.rings.size(); ++i)
        if (r.in[i])
            chosen.push_back(r.rings[i]);
    return chosen;
}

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
    double mismatch = Mismatch(all, all);
    if (mismatch < 0 || mismatch <= negligible)
        return result;
    // Nested outlines that turn the same way: leave out, one at a time, the contour
    // whose absence brings the two fills closest, while that helps.
    const size_t maxTrials = kMaxTrialVertices / std::max<size_t>(vertices, 1);
    size_t trials = 0;
    while (mismatch > negligible && trials + all.size() <= maxTrials) {
        size_t best = r.rings.size();
        double bestMismatch = mismatch;
        for (size_t i = 0; i < r.rings.size(); ++i) {
            if (!r.in[i])
                continue;
            r.in[i] = false;
            const double m = Mismatch(Chosen(r), all);
            r.in[i] = true;
            ++trials;
            if (m >= 0 && m < bestMismatch - negligible)
                best = i, bestMismatch = m;
        }
        if (best == r.rings.size())
            break;
        r.in[best] = false;
        mismatch = bestMismatch;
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
    for (const Path& ring : area) {
        if (ring.size() < 3)
            continue;
        paths.MoveTo(2, QV_ClipperToDouble(ring[0].X, kScale) + r.originX, QV_ClipperToDouble(ring[0].Y, kScale) + r.originY);
        for (size_t k = 1; k < ring.size(); ++k)
            paths.LineTo(QV_ClipperToDouble(ring[k].X, kScale) + r.originX, QV_ClipperToDouble(ring[k].Y, kScale) + r.originY);
        paths.EndPath(1);
    }
    moveStroke();
    return result;
}
