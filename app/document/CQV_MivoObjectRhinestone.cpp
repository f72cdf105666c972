#include "app/document/CQV_MivoObjectRhinestone.h"

#include <cmath>
#include <limits>

#include "app/document/CQV_MivoCompanionDraw_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/geometry/QV_Clipper.h"

namespace {

using namespace mivo_draw_flags;

constexpr double kUnitsPerMm = 96.0 / 25.4;

double ContourLength(const CQV_MivoSubPath* sp)
{
    double length = 0.0;
    for (size_t i = 1; i < sp->m_Points.size(); ++i)
        length += std::hypot(sp->m_Points[i]->x - sp->m_Points[i - 1]->x,
                             sp->m_Points[i]->y - sp->m_Points[i - 1]->y);
    return length;
}

}  // namespace

CQV_MivoObjectRhinestone::CQV_MivoObjectRhinestone() { m_Type = kMivoTypeRhinestone; }

CQV_MivoObjectRhinestone::~CQV_MivoObjectRhinestone()
{
    delete m_pWork;
    delete m_pTemplate;
}

CQV_MivoObject* CQV_MivoObjectRhinestone::Clone(int flags, int attrFlags)
{
    auto* n = new CQV_MivoObjectRhinestone();
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    n->m_Ids = m_Ids;
    if (flags & 1) {
        n->m_PathList.AppendPaths(&m_PathList, 0);
        n->m_Bounds = m_Bounds;
        n->m_NodeBounds = m_NodeBounds;
        n->SetTransform(m_Transform, kMivoXfStore);
    } else {
        n->RefreshTransform(0);
    }
    if (m_pTemplate)
        n->m_pTemplate = m_pTemplate->Clone(1, 0xFFFF);
    n->m_Settings = m_Settings;
    n->m_Stones = m_Stones;
    n->m_Pitch = m_Pitch;
    n->m_TemplateOffsetX = m_TemplateOffsetX;
    n->m_TemplateOffsetY = m_TemplateOffsetY;
    n->SetFillColor(m_FillColor);
    if (attrFlags & 0x10) {
        n->m_Name = m_Name;
        n->m_Library = m_Library;
    }
    return n;
}

// ---------------------------------------------------------------- building

bool CQV_MivoObjectRhinestone::BuildFrom(CQV_MivoObject* source, const CQV_MivoRhinestoneSettings* settings)
{
    m_pSource = source;
    SetSelectionSource(source);
    if (!source || !settings)
        return false;
    ClearGeometry();
    m_Stones.clear();
    m_Settings = *settings;
    delete m_pWork;
    m_pWork = new CQV_MivoObjectShape();
    int64_t contours = 0;
    if (CQV_MivoPathList* visible = source->GetPathList(4)) {
        for (const CQV_MivoSubPath* sp : visible->SubPaths()) {
            m_pWork->m_PathList.AddSubPath(sp->FlattenNodesCopy(false, 5.0, 1.0));
            ++contours;
        }
    }
    m_pWork->m_PathList.UpdateBounds();
    m_pWork->RecomputeBounds();
    if (contours == 0)
        return false;
    source->CopyAttributesTo(this, 3);
    PlaceStones();
    return true;
}

bool CQV_MivoObjectRhinestone::TryAddStone(std::vector<CQV_Rect<double>>& list, bool checkMain, double x, double y)
{
    const double limit = m_Pitch - 0.01;
    auto crowds = [&](const std::vector<CQV_Rect<double>>& stones) {
        for (const CQV_Rect<double>& s : stones)
            if (std::hypot((s.left + s.right) / 2.0 - x, (s.top + s.bottom) / 2.0 - y) < limit)
                return true;
        return false;
    };
    if (crowds(list) || (checkMain && &list != &m_Stones && crowds(m_Stones)))
        return false;
    const double half = m_Settings.m_Size * kUnitsPerMm / 2.0;
    list.push_back(CQV_Rect<double>(x - half, y - half, x + half, y + half));
    return true;
}

void CQV_MivoObjectRhinestone::PlaceStones()
{
    m_Stones.clear();
    m_Pitch = m_Settings.GetPitch();
    if (!(m_Pitch > 0.0) || !std::isfinite(m_Pitch)) {
        BuildStoneGeometry();
        return;
    }
    if (m_Settings.m_Fill)
        PlaceFill();
    else
        for (const CQV_MivoSubPath* sp : m_pWork->m_PathList.SubPaths())
            PlaceAlongContour(sp);
    BuildStoneGeometry();
}

void CQV_MivoObjectRhinestone::PlaceAlongContour(const CQV_MivoSubPath* contour)
{
    const double adjust = m_Settings.m_AutoAdjust ? AutoAdjust(contour) : 0.0;
    WalkContour(contour, m_Stones, false, adjust);
}

// Places stones along the contour into the list; answers the arc length from the
// contour's start to the last stone placed.
double CQV_MivoObjectRhinestone::WalkContour(const CQV_MivoSubPath* contour, std::vector<CQV_Rect<double>>& list,
                                            bool checkMain, double adjust)
{
    const std::vector<CQV_MivoPoint*>& pts = contour->m_Points;
    if (pts.size() < 2)
        return 0.0;
    TryAddStone(list, checkMain, pts[0]->x, pts[0]->y);
    double used = 0.0;
    double fromStone = 0.0;  // arc length from the last stone to the current segment's start
    double t = m_Pitch;
    const double step = 0.1;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double ax = pts[i - 1]->x, ay = pts[i - 1]->y;
        const double len = std::hypot(pts[i]->x - ax, pts[i]->y - ay);
        if (len > 0.0) {
            for (double want = adjust + t; want <= fromStone + len; want = adjust + t) {
                const double f = (want - fromStone) / len;
                if (TryAddStone(list, checkMain, ax + (pts[i]->x - ax) * f, ay + (pts[i]->y - ay) * f)) {
                    used += want;
                    fromStone -= want;
                    t = m_Pitch;
                } else {
                    t += step;
                }
            }
        }
        fromStone += len;
    }
    return used;
}

double CQV_MivoObjectRhinestone::AutoAdjust(const CQV_MivoSubPath* contour)
{
    const int mode = m_Settings.m_AdjustMode;
    if (mode < 0 || mode > 2)
        return 0.0;
    const int64_t n = static_cast<int64_t>(2.0 * m_Pitch);
    if (n <= 0)
        return 0.0;
    const double s = static_cast<double>(m_Settings.m_AdjustRange) / 100.0 * m_Pitch / static_cast<double>(n);
    std::vector<double> candidates;
    if (mode == 0 || mode == 1)
        for (int64_t k = 0; k < n; ++k)
            candidates.push_back(-s * static_cast<double>(k));
    if (mode == 0)
        for (int64_t k = 1; k <= n; ++k)
            candidates.push_back(s * static_cast<double>(k));
    if (mode == 2)
        for (int64_t k = 0; k < n; ++k)
            candidates.push_back(s * static_cast<double>(k));
    const double length = ContourLength(contour);
    double best = 0.0, bestMisfit = std::numeric_limits<double>::infinity();
    for (double candidate : candidates) {
        m_TrialStones.clear();
        const double used = WalkContour(contour, m_TrialStones, true, candidate);
        const double misfit = std::fabs(length - used - (candidate + m_Pitch));
        if (misfit < bestMisfit) {
            bestMisfit = misfit;
            best = candidate;
        }
        if (misfit < 1.0)
            break;
    }
    m_TrialStones.clear();
    return best;
}

void CQV_MivoObjectRhinestone::PlaceFill()
{
    ClipperLib::Paths polygons;
    for (const CQV_MivoSubPath* sp : m_pWork->m_PathList.SubPaths()) {
        ClipperLib::Path path;
        for (const CQV_MivoPoint* p : sp->m_Points) {
            ClipperLib::IntPoint ip;
            if (!QV_ClipperToInt(p->x, kQvClipperScale, ip.X) || !QV_ClipperToInt(p->y, kQvClipperScale, ip.Y))
                return;
            path.push_back(ip);
        }
        if (path.size() >= 3)
            polygons.push_back(path);
    }
    if (!QV_ClipperClean(polygons) || polygons.empty())
        return;
    const CQV_Rect<double>& b = m_pWork->m_Bounds;
    const double height = b.bottom - b.top;
    const int64_t rows = static_cast<int64_t>(height / m_Pitch);
    if (rows < 0)
        return;
    const double rowStep = rows > 0 ? (height - 4.0 - m_Pitch * static_cast<double>(rows)) / static_cast<double>(rows) + m_Pitch : 0.0;
    for (int64_t k = 0; k <= rows; ++k) {
        const double y = b.top + 2.0 + static_cast<double>(k) * rowStep;
        ClipperLib::Path line(2);
        if (!QV_ClipperToInt(b.right + 48.0, kQvClipperScale, line[0].X) ||
            !QV_ClipperToInt(y, kQvClipperScale, line[0].Y) ||
            !QV_ClipperToInt(b.left - 48.0, kQvClipperScale, line[1].X))
            return;
        line[1].Y = line[0].Y;
        ClipperLib::Clipper clipper;
        if (!QV_ClipperAddPaths(clipper, ClipperLib::Paths{line}, ClipperLib::ptSubject, false) ||
            !QV_ClipperAddPaths(clipper, polygons, ClipperLib::ptClip, true))
            continue;
        ClipperLib::PolyTree tree;
        if (!QV_ClipperExecute(clipper, ClipperLib::ctIntersection, tree))
            continue;
        ClipperLib::Paths open;
        ClipperLib::OpenPathsFromPolyTree(tree, open);
        for (const ClipperLib::Path& seg : open) {
            if (seg.size() < 2)
                continue;
            // Stones sit on the clipped segment, whose row height is on the clipper's grid.
            const double rowY = QV_ClipperToDouble(seg.front().Y);
            double x0 = QV_ClipperToDouble(seg.front().X), x1 = QV_ClipperToDouble(seg.back().X);
            if (x0 > x1)
                std::swap(x0, x1);
            const double d = x1 - x0;
            const int64_t m = static_cast<int64_t>(d / m_Pitch);
            const double step = m > 0 ? (d - m_Pitch * static_cast<double>(m)) / static_cast<double>(m) + m_Pitch : 0.0;
            for (int64_t j = 0; j <= m; ++j)
                TryAddStone(m_Stones, false, x0 + static_cast<double>(j) * step, rowY);
        }
    }
}

// ---------------------------------------------------------------- stone geometry

void CQV_MivoObjectRhinestone::BuildStoneGeometry()
{
    delete m_pTemplate;
    m_pTemplate = nullptr;
    CQV_MivoRhinestoneStone* stone = m_Settings.m_pStone;
    if (!stone || !stone->m_pObject)
        return;
    m_pTemplate = stone->m_pObject->Clone(1, 0xFFFF);
    for (CQV_MivoObject* child : m_pTemplate->m_Children) {
        CQV_Color c;
        child->GetFillColor(c);
        if (c.fRed == 1.0 && c.fGreen == 1.0 && c.fBlue == 1.0)
            continue;
        child->SetFillColor(CQV_Color((c.fRed + m_FillColor.fRed) / 2.0, (c.fGreen + m_FillColor.fGreen) / 2.0,
                                      (c.fBlue + m_FillColor.fBlue) / 2.0));
    }
    if (!m_Stones.empty()) {
        const CQV_Rect<double>& first = m_Stones.front();
        const double w = (first.right - first.left) / 96.0, h = (first.bottom - first.top) / 96.0;
        double tw = 0.0, th = 0.0;
        m_pTemplate->GetSize(&tw, &th);
        double fw = w, fh = h;
        if (tw > 0.0 && th > 0.0) {
            if (m_pTemplate->m_Name.IsEqual("Stone Sq.svg")) {
                const double diagonal = std::hypot(tw, th);
                fw = tw * w / diagonal;
                fh = th * w / diagonal;
            } else {
                const double k = std::min(w / tw, h / th);
                fw = tw * k;
                fh = th * k;
            }
            m_pTemplate->SetSize(fw, fh);
        }
        m_pTemplate->SetPosition((w - fw) / 2.0, (h - fh) / 2.0);
        m_TemplateOffsetX = (w - fw) / 2.0;
        m_TemplateOffsetY = -fh / 2.0;
    }
    const double kappa = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);
    for (const CQV_Rect<double>& s : m_Stones) {
        const double cx = (s.left + s.right) / 2.0, cy = (s.top + s.bottom) / 2.0;
        const double r = (s.right - s.left) / 2.0, k = kappa * r;
        m_PathList.MoveTo(2, cx - r, cy);
        m_PathList.CurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
        m_PathList.CurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
        m_PathList.CurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
        m_PathList.CurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
        m_PathList.EndPath(1);
    }
    m_PathList.SavePositions();
    m_PathList.UpdateBounds();
    RecomputeBounds();
}

// ---------------------------------------------------------------- stand-alone stone

bool CQV_MivoObjectRhinestone::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool)
{
    if (settings)
        m_Settings = *settings;
    m_Stones.clear();
    ClearGeometry();
    double x = 0.0, y = 0.0;
    GetPosition(&x, &y);
    m_Pitch = m_Settings.GetPitch();
    const double half = m_Settings.m_Size * kUnitsPerMm / 2.0;
    TryAddStone(m_Stones, false, x * 96.0 + half, y * 96.0 + half);
    BuildStoneGeometry();
    SetPosition(x, y);
    return true;
}

void CQV_MivoObjectRhinestone::UpdateRhinestone()
{
    if (m_pSource) {
        BuildFrom(m_pSource, &m_Settings);
        return;
    }
    RecomputeBounds();
    const double width = GetWidth();
    if (width > 0.0)
        m_Settings.m_Size = width * 25.4;
    CQV_MivoRhinestoneSettings settings = m_Settings;
    SetRhinestone(&settings, true);
}

// ---------------------------------------------------------------- drawing

int CQV_MivoObjectRhinestone::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* A, const CQV_Color*)
{
    if (!m_pTemplate || !(flags & (kStroke | kFill | kCutColours)))
        return 0;
    ctx.SaveState();
    const double alpha = (flags & kDimmed) ? g_MivoDimOpacity : 1.0;
    ctx.SetColorRGBAlpha(A ? *A : CQV_Color(0u), alpha);
    if (flags & kCutColours)
        Mivo_SetCompanionCutColour(ctx, *this, flags);
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        if (sp->m_State == 2 && (m_Style == 2 || m_Style == 3))
            continue;
        sp->Stroke(ctx);
    }
    ctx.RestoreState();
    if (flags & (kKeepRhinestones | 0x800))
        return 0;
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        const CQV_MivoPoint* start = sp->GetFirstPoint();
        if (!start)
            continue;
        m_pTemplate->SetPosition(start->x / 96.0 + m_TemplateOffsetX, start->y / 96.0 + m_TemplateOffsetY);
        m_pTemplate->Draw(ctx, 6, nullptr, nullptr);
    }
    return 0;
}
