/*
 * Lays a rectangle around a list of objects and works out which stretches of straight lines across
 * it run through waste and which through material. The box and the lines' places are held in
 * inches, while path geometry and the pieces in positions are in units of 96 to the inch. BuildBox
 * derives the box from the objects' bounds and the margins; UpdateLine then cuts a line at the
 * outlines WeedCollect finds and keeps pieces by line type. The pieces depend on the box, so
 * SetMargin recomputes every line after it. Draw and BuildShape read the stored pieces as they
 * stand, so UpdateLine has to run before either.
 */
#include "app/operations/CQV_MivoObjectWeedBox.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoDrawFlags_p.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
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
    // Type codes above kDetail and lines without a complete pair add nothing to the path.
    if (line.GetType() > static_cast<int>(QV_WEED_LINE::kDetail) || line.positions.size() < 2)
        return;
    list.BeginPath();
    const std::vector<double>& p = line.positions;
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
        if (line.IsHorizontal()) {
            // The positions are already in internal units, so only the coordinate across the line
            // is scaled.
            list.MoveTo(2, p[k], line.y * kWeedUnits);
            list.LineTo(p[k + 1], line.y * kWeedUnits);
        } else {
            list.MoveTo(2, line.x * kWeedUnits, p[k]);
            list.LineTo(line.x * kWeedUnits, p[k + 1]);
        }
    }
    list.EndPath(0);
}

// Reads the same pairs as AddWeedLinePieces but looks at no type code. All pieces of the line go
// into one stroke, and a line without a pair issues none.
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
    // The box owns its lines; the object list belongs to the caller and is left alone.
    RemoveAllLines();
}

CQV_MivoObject* CQV_MivoObjectWeedBox::NewInstance() const
{
    return new CQV_MivoObjectWeedBox();
}

// Shared by SetObjects and SetMargin, and needs m_pObjects set beforehand. The margins are checked
// before the box or path is touched, and the path is rebuilt only once the bounds are known.
bool CQV_MivoObjectWeedBox::BuildBox(double marginX, double marginY)
{
    if (!m_pObjects)
        return false;
    // A margin that is not a number, or one outside the range, would give a box of
    // non-numbers or one far off the mat: it is refused and the margin kept.
    for (double m : {marginX, marginY})
        if (!std::isfinite(m) || m < 0 || m > kWeedMaxMargin) {
            m_Error = "The weeding margin must be a number from 0 to 10 inches; the margin stays as it was.";
            return false;
        }
    // An accepted margin clears the message left by an earlier refusal.
    m_Error.clear();
    m_MarginX = marginX;
    m_MarginY = marginY;
    CQV_Rect<double> r;
    if (!Mivo_GetObjectsBounds(*m_pObjects, r))
        return false;
    // Objects that start at 1 inch with a margin of 0.25 put the left edge at 0.75 inch, which
    // reaches the path as 72 units.
    m_BoxLeft = r.left - marginX;
    m_BoxTop = r.top - marginY;
    m_BoxRight = r.right + marginX;
    m_BoxBottom = r.bottom + marginY;
    // AddWeedBoxRect appends a sub-path, so the old rectangle has to go first.
    ClearGeometry();
    AddWeedBoxRect(m_PathList, m_BoxLeft, m_BoxTop, m_BoxRight, m_BoxBottom);
    m_PathList.RecomputeBounds();
    OnPathsChanged();
    SetFillType(0);
    return true;
}

// Asks for the bounds before changing anything, so an empty or missing list leaves the box as it
// was. Lines already present keep their pieces here; SetMargin or UpdateLine recomputes them.
bool CQV_MivoObjectWeedBox::SetObjects(const std::vector<CQV_MivoObject*>* objects, double marginX, double marginY)
{
    CQV_Rect<double> r;
    if (!objects || !Mivo_GetObjectsBounds(*objects, r))
        return false;
    // BuildBox reads m_pObjects, so the new list is put in place before the call and the former
    // one is put back if the margin is refused.
    const std::vector<CQV_MivoObject*>* before = m_pObjects;
    m_pObjects = objects;
    if (BuildBox(marginX, marginY))
        return true;
    m_pObjects = before;
    return false;
}

bool CQV_MivoObjectWeedBox::SetMargin(double marginX, double marginY)
{
    // The lines come after the box because UpdateLine takes their two ends from its edges.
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
    // Written so that a position that is not a number is refused too.
    if (!std::isfinite(x) || !(y >= m_BoxTop && y <= m_BoxBottom))
        return false;
    // The low byte of flags holds the type and a higher bit the direction: type 2 becomes 0x1002.
    // Here y places the line, and x matters only to a short line, as the point that selects its
    // piece.
    auto* line = new QV_WEED_LINE{x, y, (static_cast<uint64_t>(type) & QV_WEED_LINE::kTypeMask) | QV_WEED_LINE::kHorizontal, {}};
    if (m_pObjects)
        UpdateLine(line);
    m_HorizontalLines.push_back(line);
    return true;
}

bool CQV_MivoObjectWeedBox::AddVerticalLine(int type, double x, double y)
{
    // The roles are swapped for a vertical line: x has to lie within the box, edges included,
    // while y need only be finite.
    if (!std::isfinite(y) || !(x >= m_BoxLeft && x <= m_BoxRight))
        return false;
    auto* line = new QV_WEED_LINE{x, y, (static_cast<uint64_t>(type) & QV_WEED_LINE::kTypeMask) | QV_WEED_LINE::kVertical, {}};
    if (m_pObjects)
        UpdateLine(line);
    m_VerticalLines.push_back(line);
    return true;
}

// Horizontal lines are tried first, so one of them wins where two lines cross; within a list the
// line added earliest wins. The box keeps ownership of the result, which is valid until that line
// is removed.
QV_WEED_LINE* CQV_MivoObjectWeedBox::HitTestLine(double xInches, double yInches) const
{
    for (const std::vector<QV_WEED_LINE*>* list : {&m_HorizontalLines, &m_VerticalLines})
        for (QV_WEED_LINE* line : *list)
            if (line->HitTest(xInches, yInches))
                return line;
    return nullptr;
}

// The flags are read to choose the list, so the pointer must refer to a live line. A line that
// this box does not hold is neither erased nor deleted.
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
        // Emptying the lists lets a later call, such as the destructor's, find nothing left to
        // delete.
        list->clear();
    }
}

namespace {

// One leaf against one line: where its closed outlines meet the line (a superset: nodes
// on the line count too), and the outlines as polygons with the line's direction as the
// first coordinate, for telling material from waste.
struct WeedLeaf {
    std::vector<std::vector<CQV_Point<double>>> rings;  // (along, across)
    // Meaningful only once met is true.
    double first = 0.0, last = 0.0;                      // its first and last meeting
    bool met = false;
};

// Even-odd inside of the leaf's outlines; a point on an outline counts as material, so
// that a line running along an edge is neither waste nor cut there as waste.
bool WeedInside(const WeedLeaf& leaf, double along, double across)
{
    // All rings share one flag, which makes a hole waste. With an outline from 0 to 10 and a hole
    // from 3 to 7, a point at 5 has edges at 7 and 10 beyond it and is outside; a point at 1 has
    // 3, 7 and 10 beyond it and is inside.
    bool inside = false;
    for (const auto& ring : leaf.rings) {
        const size_t n = ring.size();
        // j trails i by one and starts at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const CQV_Point<double>& p = ring[i];
            const CQV_Point<double>& q = ring[j];
            if (p.y == across && q.y == across && std::min(p.x, q.x) <= along && along <= std::max(p.x, q.x))
                return true;
            // Comparing with > on both ends counts a node exactly on the line for one side only,
            // so a ring passing through it toggles once. It also ensures that q.y and p.y differ
            // before the division.
            if ((p.y > across) != (q.y > across) && along < (q.x - p.x) * (across - p.y) / (q.y - p.y) + p.x)
                inside = !inside;
        }
    }
    return inside;
}

// Walks down to the leaves; an object with children counts through them alone. Meetings are
// appended unsorted and may repeat, which UpdateLine sorts out. Open sub-paths enclose nothing and
// are skipped.
void WeedCollect(CQV_MivoObject* object, bool horizontal, double across, double lo, double hi,
                 std::vector<WeedLeaf>& leaves, std::vector<double>& breaks)
{
    if (!object)
        return;
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            WeedCollect(child, horizontal, across, lo, hi, leaves, breaks);
        return;
    }
    CQV_MivoPathList* list = object->GetPathList(0xff);
    if (!list)
        return;
    // Swaps the coordinates for a vertical line, so the code below handles one direction only: the
    // point (3, 7) becomes 7 along and 3 across.
    auto turn = [horizontal](const CQV_MivoPoint* p) {
        return horizontal ? CQV_Point<double>{p->x, p->y} : CQV_Point<double>{p->y, p->x};
    };
    WeedLeaf leaf;
    auto meet = [&](double along) {
        // Meetings beyond the box are dropped, so first and last stay within lo and hi.
        if (!std::isfinite(along) || along < lo || along > hi)
            return;
        breaks.push_back(along);
        leaf.first = leaf.met ? std::min(leaf.first, along) : along;
        leaf.last = leaf.met ? std::max(leaf.last, along) : along;
        leaf.met = true;
    };
    // A straight piece: a node on the line is a meeting, and so is a change of side.
    auto segment = [&](const CQV_Point<double>& p, const CQV_Point<double>& q) {
        const double dp = p.y - across, dq = q.y - across;
        if (dp == 0)
            meet(p.x);
        if (dq == 0)
            meet(q.x);
        // The strict signs leave nodes on the line to the tests above and keep the divisor from
        // being 0. From (0, -1) to (4, 3) with the line at 0, the share is -1 / -4 = 0.25 and the
        // meeting lies at 1.
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0))
            meet(p.x + (q.x - p.x) * (dp / (dp - dq)));
    };
    for (int64_t s = 0; s < list->GetSubPathCount(); ++s) {
        const CQV_MivoSubPath* sub = list->GetSubPath(s);
        if (!sub || !sub->IsClosed())
            continue;
        const std::vector<CQV_MivoPoint*>& nodes = sub->m_Points;
        // The ring has to start at a real node, so leading control points are passed over.
        size_t i = 0;
        while (i < nodes.size() && nodes[i]->IsControlPoint())
            ++i;
        if (i >= nodes.size())
            continue;
        std::vector<CQV_Point<double>> ring{turn(nodes[i++])};
        while (i < nodes.size()) {
            if (nodes[i]->IsControlPoint()) {
                // A curve takes two control points and an end node; an incomplete tail is dropped
                // and the ring closes from the last full point.
                if (nodes.size() - i < 3)
                    break;
                // Fine enough that the pieces between meetings are told apart by their middles.
                const CQV_Point<double> p0 = ring.back(), c1 = turn(nodes[i]), c2 = turn(nodes[i + 1]),
                                        e = turn(nodes[i + 2]);
                constexpr int kSamples = 64;
                for (int k = 1; k <= kSamples; ++k) {
                    CQV_Point<double> q;
                    CQV_MivoSubPath::EvalCubic(q, p0, c1, c2, e, static_cast<double>(k) / kSamples);
                    // The exact end node replaces the computed one, because segment compares with
                    // 0 and rounding could hide a node that lies on the line.
                    if (k == kSamples)
                        q = e;
                    segment(ring.back(), q);
                    ring.push_back(q);
                }
                i += 3;
            } else {
                const CQV_Point<double> q = turn(nodes[i++]);
                segment(ring.back(), q);
                ring.push_back(q);
            }
        }
        segment(ring.back(), ring.front());
        // Fewer than three points enclose no area. Their meetings stay in breaks, where an extra
        // cut does no harm because UpdateLine joins kept neighbours again.
        if (ring.size() >= 3)
            leaf.rings.push_back(std::move(ring));
    }
    if (!leaf.rings.empty())
        leaves.push_back(std::move(leaf));
}

}  // namespace

// The line is cut at every meeting with an outline; each piece between two cuts is waste
// or material by its middle, so that a line that starts on an outline (a zero margin) or
// runs through a node on it keeps to the side its type asks for.
void CQV_MivoObjectWeedBox::UpdateLine(QV_WEED_LINE* line)
{
    if (!line)
        return;
    std::vector<double>& p = line->positions;
    // Cleared before the checks below, so a line that cannot be computed ends up without pieces
    // instead of with old ones.
    p.clear();
    const int type = line->GetType();
    const bool horizontal = line->IsHorizontal();
    const double lo = (horizontal ? m_BoxLeft : m_BoxTop) * kWeedUnits;
    const double hi = (horizontal ? m_BoxRight : m_BoxBottom) * kWeedUnits;
    const double across = (horizontal ? line->y : line->x) * kWeedUnits;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(across) || !(lo <= hi))
        return;
    std::vector<WeedLeaf> leaves;
    // Starting with both box edges gives a line that meets nothing one piece from edge to edge.
    std::vector<double> breaks{lo, hi};
    if (m_pObjects)
        for (CQV_MivoObject* object : *m_pObjects)
            WeedCollect(object, horizontal, across, lo, hi, leaves, breaks);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    const double c = (horizontal ? line->x : line->y) * kWeedUnits;
    // Being inside one leaf is enough, so overlapping leaves add up instead of cancelling out.
    auto inMaterial = [&](double m) {
        return std::any_of(leaves.begin(), leaves.end(), [&](const WeedLeaf& l) { return WeedInside(l, m, across); });
    };
    // Covers everything between a leaf's first and last meeting, including holes and notches,
    // which is what sets a normal line apart from a detail line.
    auto inSpan = [&](double m) {
        return std::any_of(leaves.begin(), leaves.end(),
                           [&](const WeedLeaf& l) { return l.met && l.first < m && m < l.last; });
    };
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double u = breaks[k], v = breaks[k + 1], m = (u + v) / 2;
        bool keep = false;
        switch (type) {
        case QV_WEED_LINE::kNormal: keep = !inSpan(m); break;
        case QV_WEED_LINE::kInvert: keep = inMaterial(m); break;
        default: keep = !inMaterial(m); break;
        }
        if (!keep)
            continue;
        // Exact equality works because both values come from the same entry of breaks. Waste
        // pieces 0 to 50 and 50 to 100 become one from 0 to 100.
        if (!p.empty() && p.back() == u)
            p.back() = v;  // continues the piece before
        else
            p.insert(p.end(), {u, v});
    }
    if (type != QV_WEED_LINE::kShort)
        return;
    // The one waste piece around the placement point, or none when the point is in material.
    for (size_t k = 0; k + 1 < p.size(); k += 2)
        if (p[k] <= c && c <= p[k + 1]) {
            // Both values are copied into the braced list before p is overwritten.
            p = {p[k], p[k + 1]};
            return;
        }
    p.clear();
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
    // Reached when the border is off and no line has a piece to add.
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
    // The box is drawn as an outline whatever the caller asked for: the fill bit is removed and
    // the stroke forced on.
    const int result = CQV_MivoObject::Draw(context, (flags & ~kFill) | kStroke | kStrokeOverride, fill, stroke);
    // Saving and restoring keeps the line colour and width from reaching whatever is drawn next.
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
