/*
 * Rebuilds another object's outline as a simplified copy in this shape's own path list. For each
 * sub-path that is not skipped, SimplifySubPaths feeds the points to a fresh engine path through
 * ToEngine, has the engine flatten, refit and merge it, then reads the records back through
 * FromEngine. The two converters mirror each other: the document stores cubics as control points,
 * the engine as end tangents three times as long. Results are appended, so a second call adds to
 * what the first left.
 */
#include "app/document/CQV_MivoObjectLivarot.h"

#include <cmath>

#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/LivarotPath.h"

namespace {

constexpr double kEvenStep = 0.03;
constexpr double kTinyCubic = 0.1;
constexpr double kStraight = 0.01;

struct LivPt {
    double x, y;
};

// Strict test per axis, so the reach is a square around b, not a circle.
bool Within(const LivPt& a, const LivPt& b, double d) { return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d; }

// Distance of p from the line through a and b (from a when they coincide).
double FromLine(const LivPt& p, const LivPt& a, const LivPt& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

void ToEngine(const CQV_MivoSubPath* sp, bool saved, LivarotPath& path)
{
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    auto at = [saved](const CQV_MivoPoint* p) { return saved ? LivPt{p->savedX, p->savedY} : LivPt{p->x, p->y}; };
    size_t i = 0;
    // The walk must start on an anchor. With none, the engine path stays empty and an empty
    // sub-path still comes out.
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i >= pts.size())
        return;
    LivPt cur = at(pts[i]);
    path.MoveTo(cur.x, cur.y);
    for (++i; i < pts.size();) {
        if (pts[i]->IsAnchor()) {
            cur = at(pts[i]);
            path.LineTo(cur.x, cur.y);
            ++i;
            continue;
        }
        if (i + 2 >= pts.size())
            break;  // a cubic cut short ends the walk
        const LivPt c1 = at(pts[i]), c2 = at(pts[i + 1]), end = at(pts[i + 2]);
        const bool tiny = Within(cur, end, kTinyCubic) && Within(c1, end, kTinyCubic) && Within(c2, end, kTinyCubic);
        // Tiny cubics are dropped only when saved positions are used; cur still moves to their
        // end, so the next tangent is measured from there.
        if (!(saved && tiny))
            path.CubicTo(end.x, end.y, 3 * (c1.x - cur.x), 3 * (c1.y - cur.y), 3 * (end.x - c2.x), 3 * (end.y - c2.y));
        cur = end;
        i += 3;
    }
    if (sp->IsClosed())
        path.Close();
}

CQV_MivoSubPath* FromEngine(const LivarotPath& path)
{
    auto* sp = new CQV_MivoSubPath(0);
    LivPt cur{0, 0};
    for (int i = 0; i < path.RecordCount(); ++i) {
        const PathDescrRecord& r = path.Record(i);
        switch (r.Kind()) {
        case LivarotPath::kMove:
            sp->MoveTo(r.x, r.y);
            cur = {r.x, r.y};
            break;
        case LivarotPath::kLine:
            sp->LineTo(r.x, r.y);
            cur = {r.x, r.y};
            break;
        case LivarotPath::kCubic: {
            const LivPt end{r.x, r.y};
            // Undoes the factor of 3 from ToEngine: a handle 2 units from cur went in as a tangent
            // of 6 and returns as 2.
            const LivPt c1{cur.x + r.d0x / 3, cur.y + r.d0y / 3};
            const LivPt c2{end.x - r.d1x / 3, end.y - r.d1y / 3};
            // Both handles must lie near the chord's line. When cur and end coincide, FromLine
            // measures from that point, so a closed loop stays a curve.
            if (FromLine(c1, cur, end) < kStraight && FromLine(c2, cur, end) < kStraight)
                sp->LineTo(end.x, end.y);
            else
                sp->CurveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            cur = end;
            break;
        }
        case LivarotPath::kClose:
            sp->Close();
            break;
        default:
            break;
        }
    }
    sp->UpdateBounds();
    return sp;
}

}  // namespace

CQV_MivoObjectLivarot::CQV_MivoObjectLivarot()
{
    m_ShapeScaleX = 1.0;
    m_ShapeScaleY = 1.0;
    ResetUnitScale();
}

CQV_MivoObjectLivarot::~CQV_MivoObjectLivarot() { delete m_pScratch; }

bool CQV_MivoObjectLivarot::SimplifySubPaths(CQV_MivoObject* source, double tolerance)
{
    if (!source)
        return true;
    // Zero or negative tolerance falls back to 0.01.
    if (tolerance <= 0)
        tolerance = 0.01;
    int32_t style = 0;
    source->GetStyle(style);
    const bool skipEnclosed = style == 2 || style == 3;
    for (const CQV_MivoSubPath* sp : source->GetPathList(0)->SubPaths()) {
        if (skipEnclosed && sp->m_State == 2)
            continue;
        delete m_pScratch;
        m_pScratch = new LivarotPath();
        ToEngine(sp, m_UseSavedPositions, *m_pScratch);
        m_pScratch->FlattenEven(kEvenStep);
        m_pScratch->Simplify(tolerance);
        m_pScratch->Coalesce(tolerance);
        CQV_MivoSubPath* simplified = FromEngine(*m_pScratch);
        delete m_pScratch;
        m_pScratch = nullptr;
        m_PathList.AddSubPath(simplified);
    }
    m_PathList.UpdateBounds();
    return true;
}
