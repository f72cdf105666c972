#include "app/operations/CQV_MivoObjectWeedBox.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/CQV_BezierCurve.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Inches to internal units and back; weed boxes work in the fixed 96 of the model.
constexpr double kWeedUnits = 96.0;

// The box as one closed sub-path: top-left, top-right, bottom-right, bottom-left.
void AddWeedBoxRect(CQV_MivoPathList& list, double l, double t, double r, double b)
{
    list.MoveTo(0, l * kWeedUnits, t * kWeedUnits);
    list.LineTo(r * kWeedUnits, t * kWeedUnits);
    list.LineTo(r * kWeedUnits, b * kWeedUnits);
    list.LineTo(l * kWeedUnits, b * kWeedUnits);
    list.EndPath(1);
}

void AddWeedLinePieces(const QV_WEED_LINE& line, CQV_MivoPathList& list)
{
    if (line.GetType() > static_cast<int>(QV_WEED_LINE::kDetail) || line.positions.size() < 2)
        return;
    list.BeginPath();
    const std::vector<double>& p = line.positions;
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
        if (line.IsHorizontal()) {
            list.MoveTo(2, p[k], line.y * kWeedUnits);
            list.LineTo(p[k + 1], line.y * kWeedUnits);
        } else {
            list.MoveTo(2, line.x * kWeedUnits, p[k]);
            list.LineTo(line.x * kWeedUnits, p[k + 1]);
        }
    }
    list.EndPath(0);
}

void StrokeWeedLine(const QV_WEED_LINE& line, CQV_MivoGfxContext& context)
{
    const std::vector<double>& p = line.positions;
    if (p.size() < 2)
        return;
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
        if (line.IsHorizontal()) {
            context.MoveTo(p[k], line.y * kWeedUnits);
            context.LineTo(p[k + 1], line.y * kWeedUnits);
        } else {
            context.MoveTo(line.x * kWeedUnits, p[k]);
            context.LineTo(line.x * kWeedUnits, p[k + 1]);
        }
    }
    context.Stroke();
}

}  // namespace

bool QV_WEED_LINE::HitTest(double xInches, double yInches) const
{
    if (flags & kHorizontal)
        return std::fabs(yInches - y) * kWeedUnits < 3.0;
    if (flags & kVertical)
        return std::fabs(xInches - x) * kWeedUnits < 3.0;
    return false;
}

CQV_MivoObjectWeedBox::CQV_MivoObjectWeedBox()
{
    m_Type = kMivoTypeShape;
}

CQV_MivoObjectWeedBox::~CQV_MivoObjectWeedBox()
{
    RemoveAllLines();
}

CQV_MivoObject* CQV_MivoObjectWeedBox::NewInstance() const
{
    return new CQV_MivoObjectWeedBox();
}

bool CQV_MivoObjectWeedBox::BuildBox(double marginX, double marginY)
{
    if (!m_pObjects)
        return false;
    CQV_Rect<double> r;
    if (!Mivo_GetObjectsBounds(*m_pObjects, r))
        return false;
    m_BoxLeft = r.left - marginX;
    m_BoxTop = r.top - marginY;
    m_BoxRight = r.right + marginX;
    m_BoxBottom = r.bottom + marginY;
    ClearGeometry();
    AddWeedBoxRect(m_PathList, m_BoxLeft, m_BoxTop, m_BoxRight, m_BoxBottom);
    m_PathList.RecomputeBounds();
    OnPathsChanged();
    SetFillType(0);
    return true;
}

bool CQV_MivoObjectWeedBox::SetObjects(const std::vector<CQV_MivoObject*>* objects, double marginX, double marginY)
{
    CQV_Rect<double> r;
    if (!objects || !Mivo_GetObjectsBounds(*objects, r))
        return false;
    m_pObjects = objects;
    return BuildBox(marginX, marginY);
}

bool CQV_MivoObjectWeedBox::SetMargin(double marginX, double marginY)
{
    if (!BuildBox(marginX, marginY))
        return false;
    for (QV_WEED_LINE* line : m_HorizontalLines)
        UpdateLine(line);
    for (QV_WEED_LINE* line : m_VerticalLines)
        UpdateLine(line);
    return true;
}

bool CQV_MivoObjectWeedBox::AddHorizontalLine(int type, double x, double y)
{
    if (y < m_BoxTop || y > m_BoxBottom)
        return false;
    auto* line = new QV_WEED_LINE{x, y, (static_cast<uint64_t>(type) & QV_WEED_LINE::kTypeMask) | QV_WEED_LINE::kHorizontal, {}};
    if (m_pObjects)
        UpdateLine(line);
    m_HorizontalLines.push_back(line);
    return true;
}

bool CQV_MivoObjectWeedBox::AddVerticalLine(int type, double x, double y)
{
    if (x < m_BoxLeft || x > m_BoxRight)
        return false;
    auto* line = new QV_WEED_LINE{x, y, (static_cast<uint64_t>(type) & QV_WEED_LINE::kTypeMask) | QV_WEED_LINE::kVertical, {}};
    if (m_pObjects)
        UpdateLine(line);
    m_VerticalLines.push_back(line);
    return true;
}

QV_WEED_LINE* CQV_MivoObjectWeedBox::HitTestLine(double xInches, double yInches) const
{
    for (const std::vector<QV_WEED_LINE*>* list : {&m_HorizontalLines, &m_VerticalLines})
        for (QV_WEED_LINE* line : *list)
            if (line->HitTest(xInches, yInches))
                return line;
    return nullptr;
}

void CQV_MivoObjectWeedBox::RemoveLine(QV_WEED_LINE* line)
{
    if (!line)
        return;
    std::vector<QV_WEED_LINE*>& list = line->IsHorizontal() ? m_HorizontalLines : m_VerticalLines;
    auto it = std::find(list.begin(), list.end(), line);
    if (it == list.end())
        return;
    list.erase(it);
    delete line;
}

void CQV_MivoObjectWeedBox::RemoveAllLines()
{
    for (std::vector<QV_WEED_LINE*>* list : {&m_HorizontalLines, &m_VerticalLines}) {
        for (QV_WEED_LINE* line : *list)
            delete line;
        list->clear();
    }
}

void CQV_MivoObjectWeedBox::UpdateLine(QV_WEED_LINE* line)
{
    if (!line)
        return;
    std::vector<double>& p = line->positions;
    p.clear();
    const int type = line->GetType();
    if (type != QV_WEED_LINE::kInvert) {
        if (line->IsHorizontal()) {
            p.push_back(m_BoxLeft * kWeedUnits);
            p.push_back(m_BoxRight * kWeedUnits);
        } else {
            p.push_back(m_BoxTop * kWeedUnits);
            p.push_back(m_BoxBottom * kWeedUnits);
        }
    }
    if (m_pObjects)
        for (CQV_MivoObject* object : *m_pObjects)
            CollectCrossings(line, object);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (type != QV_WEED_LINE::kShort || p.empty())
        return;
    // The one piece between the crossings (or box ends) around the placement point.
    const double c = (line->IsHorizontal() ? line->x : line->y) * kWeedUnits;
    if (!(p.front() < c))
        return;
    auto g = std::upper_bound(p.begin(), p.end(), c);
    if (g == p.end())
        return;
    const double h = *(g - 1), above = *g;
    p = {h, above};
}

void CQV_MivoObjectWeedBox::CollectCrossings(QV_WEED_LINE* line, CQV_MivoObject* object)
{
    if (!object)
        return;
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            CollectCrossings(line, child);
        return;
    }
    CQV_MivoPathList* list = object->GetPathList(0xff);
    if (!list)
        return;
    const bool horizontal = line->IsHorizontal();
    CQV_Point<double> a, b;
    if (horizontal) {
        a = {m_BoxLeft * kWeedUnits, line->y * kWeedUnits};
        b = {m_BoxRight * kWeedUnits, line->y * kWeedUnits};
    } else {
        a = {line->x * kWeedUnits, m_BoxTop * kWeedUnits};
        b = {line->x * kWeedUnits, m_BoxBottom * kWeedUnits};
    }
    // The crossings are looked for a hair beyond the extent's ends, so an outline that
    // touches the box (a zero margin) is still crossed there, then clamped back into it;
    // a crossing a hair from a node takes the node's own coordinate, so the two
    // segments that share it give one equal value.
    const double lo = horizontal ? a.x : a.y, hi = horizontal ? b.x : b.y;
    constexpr double kReach = 1e-6;
    if (horizontal) {
        a.x -= kReach;
        b.x += kReach;
    } else {
        a.y -= kReach;
        b.y += kReach;
    }
    auto along = [&](double x, double y, const CQV_MivoPoint* from, const CQV_MivoPoint* to) {
        for (const CQV_MivoPoint* node : {from, to})
            if (std::fabs(node->x - x) < kReach && std::fabs(node->y - y) < kReach) {
                x = node->x;
                y = node->y;
            }
        return std::clamp(horizontal ? x : y, lo, hi);
    };
    std::vector<double> crossings;
    std::vector<CQV_Point<double>> points;
    std::vector<double> params;
    const int64_t count = list->GetSubPathCount();
    for (int64_t s = 0; s < count; ++s) {
        const CQV_MivoSubPath* sub = list->GetSubPath(s);
        if (!sub || !sub->IsClosed())
            continue;
        const std::vector<CQV_MivoPoint*>& nodes = sub->m_Points;
        size_t i = 0;
        while (i < nodes.size() && nodes[i]->IsControlPoint())
            ++i;
        if (i >= nodes.size())
            continue;
        const CQV_MivoPoint* anchor = nodes[i++];
        while (i < nodes.size()) {
            const CQV_MivoPoint* next = nodes[i];
            if (next->IsControlPoint()) {
                if (nodes.size() - i < 3)
                    break;
                const CQV_MivoPoint* c2 = nodes[i + 1];
                const CQV_MivoPoint* end = nodes[i + 2];
                const CQV_BezierCurve curve({anchor->x, anchor->y}, {next->x, next->y}, {c2->x, c2->y},
                                            {end->x, end->y});
                curve.IntersectLine(a, b, points, params);
                for (const CQV_Point<double>& q : points)
                    crossings.push_back(along(q.x, q.y, anchor, end));
                anchor = end;
                i += 3;
            } else {
                double x = 0.0, y = 0.0;
                if (Mivo_SegmentIntersection(x, y, anchor->x, anchor->y, next->x, next->y, a.x, a.y, b.x, b.y) == 1)
                    crossings.push_back(along(x, y, anchor, next));
                anchor = next;
                ++i;
            }
        }
    }
    if (crossings.size() < 2)
        return;
    std::sort(crossings.begin(), crossings.end());
    std::vector<double>& p = line->positions;
    if (line->GetType() == QV_WEED_LINE::kNormal) {
        p.push_back(crossings.front());
        p.push_back(crossings.back());
    } else {
        p.insert(p.end(), crossings.begin(), crossings.end());
    }
}

CQV_MivoObjectShape* CQV_MivoObjectWeedBox::BuildShape()
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetName(m_Name);
    CQV_MivoPathList& list = shape->m_PathList;
    if (m_Border)
        AddWeedBoxRect(list, m_BoxLeft, m_BoxTop, m_BoxRight, m_BoxBottom);
    shape->SetFillType(0);
    shape->SetStrokeType(1);
    shape->SetStrokeColor(CQV_Color(0xff888888u));
    for (const QV_WEED_LINE* line : m_VerticalLines)
        AddWeedLinePieces(*line, list);
    for (const QV_WEED_LINE* line : m_HorizontalLines)
        AddWeedLinePieces(*line, list);
    list.EndPath(0);
    if (list.GetSubPathCount() == 0) {
        delete shape;
        return nullptr;
    }
    list.RecomputeBounds();
    shape->OnPathsChanged();
    return shape;
}

int CQV_MivoObjectWeedBox::Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill,
                                const CQV_Color* stroke)
{
    using namespace mivo_draw_flags;
    const int result = CQV_MivoObject::Draw(context, (flags & ~kFill) | kStroke | kStrokeOverride, fill, stroke);
    context.SaveState();
    context.SetColor(0x0000ffu);
    context.SetLineWidth(1.0);
    for (const QV_WEED_LINE* line : m_VerticalLines)
        StrokeWeedLine(*line, context);
    for (const QV_WEED_LINE* line : m_HorizontalLines)
        StrokeWeedLine(*line, context);
    context.RestoreState();
    return result;
}
