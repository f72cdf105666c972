// Text on a path: the guide, the pair group and the text kind that runs along it.

#include "app/document/CQV_MivoObjectPath.h"

#include <cmath>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

// Makes a text follow the outline of a shape. The shape's single sub-path is flattened into a
// guide, and the advance widths of the glyphs add up to lengths that the guide turns into points
// and directions. Text and guide point at each other without owning one another, so each
// destructor clears the other's pointer. The start length lives in the guide, so a text needs its
// guide before its start length. The pair group links both in that order and hands its own
// transform down to them. Guide coordinates count 96 to the inch; glyph positions and widths are
// in inches.
constexpr double kGuideStep = 5.0;
// In guide units, so a point counts as on the path when it is less than 4/96, about 0.042 inch,
// away.
constexpr double kNearPath = 4.0;

using Pt = CQV_Point<double>;

// The guide's lengths below use single-precision square roots where the placement of
// existing texts depends on them.
double LengthF(double dx, double dy) { return static_cast<double>(std::sqrt(static_cast<float>(dx * dx + dy * dy))); }

}  // namespace

// ---------------------------------------------------------------- path object

CQV_MivoObjectPath::CQV_MivoObjectPath() { m_Type = kMivoTypePath; }

CQV_MivoObjectPath::~CQV_MivoObjectPath()
{
    // A text still pointing here would follow a freed guide.
    if (m_pText && m_pText->m_pTextPathObject == this)
        m_pText->m_pTextPathObject = nullptr;
}

// A null source changes nothing. A source without exactly one sub-path also gives false, but by
// then the guide has been through ClearAll and m_pSource already names the new source.
bool CQV_MivoObjectPath::SetSource(CQV_MivoObject* source)
{
    if (!source)
        return false;
    // Carried across ClearAll by hand, so the guide keeps its text whatever ClearAll resets.
    CQV_MivoObject* text = m_pText;
    ClearAll();
    m_pText = text;
    m_pSource = source;
    const CQV_MivoPathList* list = source->GetPathList(255);
    if (list->GetSubPathCount() != 1)
        return false;
    m_PathList.Clear();
    m_PathList.AddSubPath(list->GetSubPath(0)->FlattenNodesCopy(false, kGuideStep, 1.0));
    // The glyphs still stand where the old outline put them, so a linked text is laid out again on
    // the new one.
    if (auto* t = dynamic_cast<CQV_MivoObjectGroupTextPath*>(m_pText))
        t->Relayout();
    return true;
}

namespace {
double g_PathOffsetA = 0.0, g_PathOffsetB = 0.0;
} // namespace

void Mivo_SetPathOffset(double a, double b)
{
    g_PathOffsetA = a;
    g_PathOffsetB = b;
}

void Mivo_GetPathOffset(double* a, double* b)
{
    if (a)
        *a = g_PathOffsetA;
    if (b)
        *b = g_PathOffsetB;
}

bool CQV_MivoObjectPath::FindLengthAtPoint(double xInches, double yInches, double* outLength) const
{
    return GetLengthAtPoint(xInches - g_PathOffsetA, yInches - g_PathOffsetB, outLength);
}

// Walks the anchors in order and adds up segment lengths until one passes near the point. On a
// miss the answer is false, yet *outLength then holds the summed length of the segments, so
// callers must test the result first.
bool CQV_MivoObjectPath::GetLengthAtPoint(double xInches, double yInches, double* outLength) const
{
    if (m_PathList.GetSubPathCount() != 1 || !outLength)
        return false;
    const Pt target(xInches * 96.0, yInches * 96.0);
    *outLength = 0.0;
    const std::vector<CQV_MivoPoint*>& pts = m_PathList.GetSubPath(0)->m_Points;
    std::vector<Pt> anchors;
    for (const CQV_MivoPoint* p : pts)
        if (p->IsAnchor())
            anchors.emplace_back(p->x, p->y);
    if (anchors.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        const Pt& a = anchors[i];
        const Pt& b = anchors[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a fraction of the segment, clamped below so that a
        // point beyond an end is measured to that end. A segment of no length gives 0, which
        // avoids the division. From (0,0) to (100,0) with the target at (30,3), t is 0.3, the
        // distance is 3 and the length found is 30.
        double t = len2 > 0 ? ((target.x - a.x) * dx + (target.y - a.y) * dy) / len2 : 0.0;
        t = std::fmin(1.0, std::fmax(0.0, t));
        const Pt n(a.x + dx * t, a.y + dy * t);
        // The first segment within reach wins, not the nearest, so where the path crosses itself
        // the shorter length is returned.
        if (std::hypot(target.x - n.x, target.y - n.y) < kNearPath) {
            *outLength += LengthF(n.x - a.x, n.y - a.y);
            return true;
        }
        *outLength += LengthF(dx, dy);
    }
    return false;
}

// outDirection receives the end point of the segment, not a vector; the caller subtracts the
// position from it. A negative length falls in the first segment and gives a point before the
// path's start, on that segment's line.
bool CQV_MivoObjectPath::GetPointAtLength(double length, Pt* outPosition, Pt* outDirection) const
{
    if (m_PathList.GetSubPathCount() != 1)
        return false;
    const CQV_MivoSubPath* sp = m_PathList.GetSubPath(0);
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    if (pts.size() < 2)
        return false;
    auto answer = [&](const CQV_MivoPoint* a, const CQV_MivoPoint* b, double along) {
        const double seg = std::hypot(b->x - a->x, b->y - a->y);
        const double t = seg > 0 ? along / seg : 0.0;
        if (outPosition)
            *outPosition = Pt(a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t);
        if (outDirection)
            *outDirection = Pt(b->x, b->y);
    };
    double sum = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const double seg = std::hypot(pts[i + 1]->x - pts[i]->x, pts[i + 1]->y - pts[i]->y);
        sum += seg;
        // With segments of 10 and 20 and a length of 15, the sum reaches 30 in the second and the
        // point lies 20 - (30 - 15) = 5 along it. The strict comparison puts a length that ends
        // exactly on a corner at the start of the next segment, so a direction remains.
        if (sum > length) {
            answer(pts[i], pts[i + 1], seg - (sum - length));
            return true;
        }
    }
    if (sp->IsClosed() && m_Wrap) {
        // Around the path again; a path of no length would never get there.
        const double total = sum + std::hypot(pts.front()->x - pts.back()->x, pts.front()->y - pts.back()->y);
        if (!(total > 0))
            return false;
        const size_t n = pts.size();
        // Starts with the closing edge, from the last point to the first, then goes round as often
        // as needed. On a closed square of side 10 the loop above ends at 30; for a length of 45
        // the closing edge brings 40 and the first edge 50, so the point lies 5 along the first
        // edge.
        for (size_t k = n - 1;; k = (k + 1) % n) {
            const CQV_MivoPoint* a = pts[k];
            const CQV_MivoPoint* b = pts[(k + 1) % n];
            const double seg = std::hypot(b->x - a->x, b->y - a->y);
            sum += seg;
            if (sum > length) {
                answer(a, b, seg - (sum - length));
                return true;
            }
        }
    }
    // Reached when the length runs past an end that does not wrap. Such lengths all get the same
    // place, one unit before the last point; on the last point itself, position and end would
    // coincide and leave no direction to turn a glyph by.
    const CQV_MivoPoint* p = pts[pts.size() - 2];
    const CQV_MivoPoint* l = pts.back();
    answer(p, l, LengthF(l->x - p->x, l->y - p->y) - 1.0);
    return true;
}

// ---------------------------------------------------------------- text on a path

CQV_MivoObjectGroupTextPath::CQV_MivoObjectGroupTextPath() { m_TextKind = 2; }

CQV_MivoObjectGroupTextPath::~CQV_MivoObjectGroupTextPath()
{
    // The guide belongs to the shape and may outlive the text.
    if (CQV_MivoObjectPath* path = GetPath(); path && path->m_pText == this)
        path->m_pText = nullptr;
}

// Links both ways but places nothing; the caller starts the layout. A null path is refused and the
// present link stays.
bool CQV_MivoObjectGroupTextPath::SetPath(CQV_MivoObjectPath* path)
{
    if (!path)
        return false;
    m_pTextPathObject = path;
    path->SetText(this);
    return true;
}

double CQV_MivoObjectGroupTextPath::GetStartLength() const
{
    const CQV_MivoObjectPath* path = GetPath();
    return path ? path->m_StartLength : 0.0;
}

// The length is in guide units and is stored in the guide. Without a guide the answer is true
// although nothing is kept.
bool CQV_MivoObjectGroupTextPath::SetStartLength(double length)
{
    if (length < 0)
        return false;
    CQV_MivoObjectPath* path = GetPath();
    if (!path)
        return true;
    if (length != path->m_StartLength) {
        path->SetStartLength(length);
        Invalidate();
        Relayout();
    }
    return true;
}

bool CQV_MivoObjectGroupTextPath::AddChild(CQV_MivoObject* child)
{
    return AddGlyph(dynamic_cast<CQV_MivoObjectGlyph*>(child), nullptr);
}

// Replaces the selected glyphs with this one and leaves the cursor behind it. A place is worked
// out for the inserted glyph only; Relayout does so for the whole text. Without a guide the glyph
// is inserted but not moved.
bool CQV_MivoObjectGroupTextPath::AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo)
{
    if (!glyph)
        return false;
    PrepareGlyph(glyph);
    // Relayout sends the same glyphs through here again, so the earlier placement is taken off
    // before a new one is set.
    glyph->ResetPathTransform();
    int64_t from = 0, to = 0;
    GetSelectionRange(&from, &to);
    RemoveGlyphs(from, to, undo);

    // Inches along the text before the glyph, and the glyph's left side bearing.
    double before = 0.0;
    for (int64_t i = 0; i < from; ++i)
        before += GetGlyph(i)->m_AdvanceWidth;
    const double bearing = glyph->m_EmBox[0] * glyph->m_FontSize / 1024.0;
    m_Cursor = m_SelectionEnd = from + 1;

    if (const CQV_MivoObjectPath* path = GetPath()) {
        // With 1.5 inches before the glyph, a bearing of 0.1 and a start length of 48, this is 1.6
        // * 96 + 48 = 201.6 units.
        const double length = (before + bearing) * 96.0 + path->m_StartLength;
        Pt at, end;
        if (path->GetPointAtLength(length, &at, &end)) {
            glyph->Translate(kMivoXfKeepGeometry | kMivoXfStore, at.x / 96.0 - bearing, at.y / 96.0 - glyph->m_Ascent);
            // The arc tangent covers only directions to the right, hence the half turn added when
            // dx is negative: dx = -10 and dy = 10 give -45 + 180 = 135 degrees.
            const double dx = end.x - at.x, dy = end.y - at.y;
            // A vertical segment turns the glyph by a right angle either way.
            double angle = dx == 0.0 ? (dy < 0 ? -90.0 : 90.0) : std::atan(dy / dx) * 57.29577951308232;
            if (dx < 0)
                angle += 180.0;
            glyph->SetPathAngle(angle);
        }
    }
    m_Children.insert(m_Children.begin() + from, glyph);
    Invalidate();
    ReapplyTransform();
    glyph->UpdateParentBounds();
    return true;
}

// Empties the list and adds the glyphs back one by one, so each finds the advance widths of those
// before it. Cursor and selection are borrowed for this and put back afterwards.
void CQV_MivoObjectGroupTextPath::Relayout()
{
    const int64_t cursor = m_Cursor, anchor = m_SelectionEnd;
    std::vector<CQV_MivoObject*> glyphs;
    glyphs.swap(m_Children);
    for (CQV_MivoObject* g : glyphs) {
        // Cursor and selection end together at the list's end make each add an append that
        // replaces nothing.
        m_Cursor = m_SelectionEnd = static_cast<int64_t>(m_Children.size());
        AddChild(g);
    }
    m_Cursor = cursor;
    m_SelectionEnd = anchor;
    if (m_pParent)
        m_pParent->RefreshTransform(0);
}

// The pending glyphs join the list directly, in the order read, because AddGlyph would place each
// one before the whole text is there.
void CQV_MivoObjectGroupTextPath::AttachPendingGlyphs()
{
    for (CQV_MivoObjectGlyph* glyph : m_PendingGlyphs) {
        glyph->m_pParent = this;
        m_Children.push_back(glyph);
    }
    m_PendingGlyphs.clear();
    Relayout();
    // The glyphs' own turns, read with them, go on top of their places on the path.
    for (CQV_MivoObject* child : m_Children) {
        auto* glyph = static_cast<CQV_MivoObjectGlyph*>(child);
        // Copied by value before Invalidate, so the glyph turns about the centre it had on entry.
        const CQV_Point<double> centre = glyph->m_RotationCenter;
        glyph->Invalidate();
        glyph->SetRotationCenter(centre.x, centre.y);
        glyph->Rotate(kMivoXfKeepGeometry | kMivoXfStore, glyph->m_Rotate, glyph->m_Skew);
    }
    Relayout();
}

// ---------------------------------------------------------------- the pair group

CQV_MivoObjectGroupPath::CQV_MivoObjectGroupPath()
{
    m_Type = kMivoTypeGroupPath;
    m_SubKind = 1;
}

// The order matters: SetStartLength drops the length while the text has no guide, and the pending
// glyphs need both to find their places.
bool CQV_MivoObjectGroupPath::LinkText(double startLength)
{
    if (m_Children.size() != 2)
        return false;
    auto* text = dynamic_cast<CQV_MivoObjectGroupTextPath*>(GetTextChild());
    CQV_MivoObject* shape = GetPathChild();
    if (!text || !shape)
        return false;
    shape->CreateTextPath(false);
    if (auto* guide = dynamic_cast<CQV_MivoObjectPath*>(shape->m_pTextPath))
        text->SetPath(guide);
    text->SetStartLength(startLength);
    text->AttachPendingGlyphs();
    return true;
}

// Bit 1 of flags copies the transform and bit 2 the unique id. The copy holds the shape first and
// the text second, whatever the order here, and gets a guide from its own shape. Null comes back
// when the children are not a text and its shape.
CQV_MivoObject* CQV_MivoObjectGroupPath::Clone(int flags, int attrFlags)
{
    auto* n = static_cast<CQV_MivoObjectGroupPath*>(NewInstance());
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    n->m_Library = m_Library;
    n->m_Name = m_Name;
    n->m_ShadowSize = m_ShadowSize;
    n->m_Style = m_Style;
    n->m_Weld = m_Weld;
    CQV_MivoObject* text = nullptr;
    CQV_MivoObject* shape = nullptr;
    if (!GetTextOnPathPair(&text, &shape)) {
        delete n;
        return nullptr;
    }
    (void)attrFlags;
    CQV_MivoObject* textCopy = text->Clone(1, 0xffff);
    CQV_MivoObject* shapeCopy = shape->Clone(1, 0xffff);
    shapeCopy->CreateTextPath(true);
    auto* guide = dynamic_cast<CQV_MivoObjectPath*>(shapeCopy->m_pTextPath);
    const auto* oldGuide = dynamic_cast<const CQV_MivoObjectPath*>(text->m_pTextPathObject);
    // The start length belongs to the guide, so it has to be copied over separately. Setting it on
    // the guide starts no layout; that waits until both children are in the group.
    if (guide && oldGuide)
        guide->SetStartLength(oldGuide->m_StartLength);
    auto* textPath = dynamic_cast<CQV_MivoObjectGroupTextPath*>(textCopy);
    if (textPath && guide)
        textPath->SetPath(guide);
    n->AddChild(shapeCopy);
    n->AddChild(textCopy);
    n->m_PermGroup = m_PermGroup;
    if (textPath)
        textPath->Relayout();
    if (flags & 1)
        Mivo_MatrixCopy(m_Transform, n->m_Transform);
    n->UpdateBounds();
    return n;
}

// The group keeps no transform of its own: the combined matrix goes down to the children and the
// group returns to identity.
void CQV_MivoObjectGroupPath::ComposeTransform(const double* m, int flags)
{
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    double product[9];
    Mivo_MatrixMultiply(m_Transform, m, product);
    if (m_Children.size() == 2) {
        CQV_MivoObject* text = GetTextChild();
        CQV_MivoObject* other = GetPathChild();
        if (other)
            other->ComposeTransform(product, flags);
        if (text) {
            // On a store the text's own matrix becomes identity, while the shape still takes the
            // combined matrix.
            if (flags & kMivoXfStore)
                Mivo_MatrixIdentity(text->m_Transform);
            else
                text->ComposeTransform(product, flags);
        }
    }
    Mivo_MatrixIdentity(m_Transform);
    m_PreTransform.Reset();
    m_PreTransform2.Reset();
    m_LayoutTransform.Reset();
}

int CQV_MivoObjectGroupPath::Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill,
                                  const CQV_Color* stroke)
{
    CQV_MivoObject* text = GetTextChild();
    // For the shape, flags of 0x6 become 0x5: bit 0x1 is set, bit 0x2 is cleared and the rest pass
    // through.
    for (CQV_MivoObject* c : m_Children) {
        // The shape shows as an outline only.
        const uint64_t f = c == text ? flags : ((flags | 0x1) & ~uint64_t{0x2});
        c->Draw(context, f, fill, stroke);
    }
    return 0;
}

void CQV_MivoObjectGroupPath::RestoreTransform(int) { SetTransform(m_SavedTransform.Get(), kMivoXfStore); }

void CQV_MivoObjectGroupPath::CommitTransformToChildren()
{
    if (m_Children.size() != 2)
        return;
    // Both children need the group's matrix, so it is reset only after this loop. It must be
    // identity before the children commit theirs, or it would count twice.
    for (CQV_MivoObject* c : m_Children) {
        double m[9];
        Mivo_MatrixMultiply(m_Transform, c->m_Transform, m);
        Mivo_MatrixCopy(m, c->m_Transform);
    }
    Mivo_MatrixIdentity(m_Transform);
    for (CQV_MivoObject* c : m_Children)
        c->CommitTransformToChildren();
}
