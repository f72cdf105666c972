// Text on an arch: straight layout, then a turn of every glyph about the circle's centre.

#include "app/document/CQV_MivoObjectTextArch.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "app/geometry/Mivo_Matrix.h"

// Bends a run of glyphs round a circle by first laying them on a straight baseline and then
// turning each by an angle taken from its place on that line. Edits, glyph attribute changes and
// arch settings all end in LayoutArch, which rebuilds the straight line before it bends the
// glyphs, so turns do not add up. Positions in transforms are in units of 96 to the inch, while
// the radius, advances and bearings are in inches. The two globals are defaults for new texts and
// are not read by the layout.
int32_t g_MivoArchType = 0;
double g_MivoArchRadius = 3.0;

namespace {

void ArchTranslation(double* m, double x, double y)
{
    Mivo_MatrixIdentity(m);
    m[6] = x;
    m[7] = y;
}

// The turn about the circle's centre in the text's own space, for a glyph whose origin
// stands at x = 0: T(-c, -cy) x Rot(angle) x T(0, cy), with Rot = [cos, -sin; sin, cos].
void ArchTurn(double c, double cy, double angle, double* out)
{
    // A point (c, 0) on the baseline goes to (-cy sin, cy - cy cos). At angle 0 that is the
    // origin, and a negative angle moves it right when cy is positive. The order of the three
    // factors matters, since the rotation has to happen with the circle's centre at the origin.
    double t1[9], r[9], t2[9];
    ArchTranslation(t1, -c, -cy);
    Mivo_MatrixIdentity(r);
    r[0] = std::cos(angle);
    r[1] = -std::sin(angle);
    r[3] = std::sin(angle);
    r[4] = std::cos(angle);
    ArchTranslation(t2, 0, cy);
    Mivo_MatrixMultiply(t1, r, out);
    Mivo_MatrixMultiply(out, t2, out);
}

}  // namespace

// A radius that is zero, negative, infinite or NaN becomes 3 inches, because the layout divides by
// it.
CQV_MivoObjectGroupTextArch::CQV_MivoObjectGroupTextArch(int32_t type, double radius)
    : m_ArchType(type), m_Radius(radius > 0 && std::isfinite(radius) ? radius : 3.0)
{
    m_TextKind = 3;
    m_Justification = 1;
}

// A child of another kind casts to null, and AddGlyph then returns false. A glyph goes in at the
// cursor and replaces the selection, so a caller that wants to append must move the cursor first.
bool CQV_MivoObjectGroupTextArch::AddChild(CQV_MivoObject* child)
{
    return AddGlyph(dynamic_cast<CQV_MivoObjectGlyph*>(child), nullptr);
}

void CQV_MivoObjectGroupTextArch::CopyAttributesTo(CQV_MivoObject* target, int attrFlags) const
{
    // The arch type is not copied here; NewInstance hands it to the constructor. The glyphs are
    // not laid out again either.
    if (auto* arch = dynamic_cast<CQV_MivoObjectGroupTextArch*>(target)) {
        arch->m_Radius = m_Radius;
        arch->m_Angle = m_Angle;
    }
    CQV_MivoObjectGroupText::CopyAttributesTo(target, attrFlags);
}

void CQV_MivoObjectGroupTextArch::SetJustification(int justification)
{
    if (justification == m_Justification)
        return;
    Invalidate();
    m_Justification = justification;
    LayoutArch();
}

bool CQV_MivoObjectGroupTextArch::InsertGlyph(CQV_MivoObjectGlyph* glyph)
{
    if (!glyph)
        return false;
    glyph->m_LayerColor = m_LayerColor;
    glyph->m_pParent = this;
    glyph->m_pPage = m_pPage;
    int64_t from = 0, to = 0;
    GetSelectionRange(&from, &to);
    // With no undo action the removed glyphs are not recorded. The range start stays valid as the
    // insertion index, since only glyphs from there on are taken out.
    RemoveGlyphs(from, to, nullptr);
    PlaceGlyph(glyph, from);
    LayoutArch();
    return true;
}

void CQV_MivoObjectGroupTextArch::PlaceGlyph(CQV_MivoObjectGlyph* glyph, int64_t index)
{
    double before = 0.0;
    // The index must lie within 0 to the glyph count. The advances are summed before the
    // insertion, so the new glyph's own advance is not counted.
    for (int64_t i = 0; i < index; ++i)
        before += GetGlyph(i)->m_AdvanceWidth;
    m_Cursor = m_SelectionEnd = index + 1;
    // Lifting the glyph by its ascent puts its baseline at y = 0, the line that ArchTurn expects.
    glyph->Translate(kMivoXfKeepGeometry | kMivoXfStore, before, -glyph->m_Ascent);
    m_Children.insert(m_Children.begin() + index, glyph);
    Invalidate();
}

bool CQV_MivoObjectGroupTextArch::AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo)
{
    if (!glyph)
        return false;
    PrepareGlyph(glyph);
    int64_t from = 0, to = 0;
    GetSelectionRange(&from, &to);
    // The advances have to be read before RemoveGlyphs, which may delete the glyphs.
    double removed = 0.0;
    for (int64_t i = from; i < to; ++i)
        removed += GetGlyph(i)->m_AdvanceWidth;
    RemoveGlyphs(from, to, undo);
    PlaceGlyph(glyph, from);
    // Later glyphs move by the net change: a 0.5 inch glyph typed over 0.75 inch of selection
    // moves them by -0.25. Arch types 0 and 1 lay the line out anew below, but for the other types
    // this shift is what makes the room.
    const double dx = glyph->m_AdvanceWidth - removed;
    for (int64_t i = from + 1; i < GetGlyphCount(); ++i)
        GetGlyph(i)->Translate(kMivoXfKeepGeometry | kMivoXfStore, dx, 0);
    ReapplyTransform();
    glyph->UpdateParentBounds();
    LayoutArch();
    return true;
}

int64_t CQV_MivoObjectGroupTextArch::DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo)
{
    if (GetGlyphCount() == 0)
        return 0;
    const int64_t result = CQV_MivoObjectGroupText::DeleteAtCursor(flags, undo);
    Invalidate();
    LayoutArch();
    return result;
}

void CQV_MivoObjectGroupTextArch::GetCursorRect(double* left, double* top, double* right, double* bottom) const
{
    // On an empty text the four outputs are left untouched, so the caller must set them
    // beforehand.
    if (GetGlyphCount() == 0)
        return;
    // The caret belongs to the glyph that follows it. Behind the last glyph there is none, so with
    // five glyphs and the cursor at 5 the far side of glyph 4 is used.
    if (m_Cursor >= 0 && m_Cursor < GetGlyphCount())
        GetGlyph(m_Cursor)->GetCellExtents(left, top, right, bottom, true);
    else
        GetGlyph(GetGlyphCount() - 1)->GetCellExtents(left, top, right, bottom, false);
}

void CQV_MivoObjectGroupTextArch::AfterGlyphChange()
{
    // LayoutArch does nothing for types other than 0 and 1, so the transform is applied here for
    // them as well.
    ReapplyTransform();
    LayoutArch();
}

void CQV_MivoObjectGroupTextArch::SetFixScaleMode(int mode, bool all)
{
    // As in the setters below, the base class changes the glyphs first, because the arch is
    // computed from their new advances and bearings.
    CQV_MivoObjectGroupText::SetFixScaleMode(mode, all);
    AfterGlyphChange();
}

bool CQV_MivoObjectGroupTextArch::SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all)
{
    // The arch is laid out again even when the base class reports failure.
    const bool ok = CQV_MivoObjectGroupText::SetFont(font, context, all);
    AfterGlyphChange();
    return ok;
}

void CQV_MivoObjectGroupTextArch::SetFontSize(int flags, bool all, double size)
{
    CQV_MivoObjectGroupText::SetFontSize(flags, all, size);
    AfterGlyphChange();
}

void CQV_MivoObjectGroupTextArch::SetFontWidth(int flags, bool all, double factor)
{
    CQV_MivoObjectGroupText::SetFontWidth(flags, all, factor);
    AfterGlyphChange();
}

void CQV_MivoObjectGroupTextArch::SetTracking(bool all, double factor)
{
    CQV_MivoObjectGroupText::SetTracking(all, factor);
    AfterGlyphChange();
}

void CQV_MivoObjectGroupTextArch::SetVerticalOffset(bool all, double inches)
{
    CQV_MivoObjectGroupText::SetVerticalOffset(all, inches);
    AfterGlyphChange();
}

void CQV_MivoObjectGroupTextArch::Relayout()
{
    std::vector<CQV_MivoObject*> glyphs;
    glyphs.swap(m_Children);
    const int64_t cursor = m_Cursor, anchor = m_SelectionEnd;
    for (CQV_MivoObject* child : glyphs) {
        auto* glyph = static_cast<CQV_MivoObjectGlyph*>(child);
        glyph->ResetPathTransform();
        // AddChild inserts at the cursor, so the cursor is moved to the end each time to keep the
        // glyph order and to leave no selection that could be replaced. The user's cursor and
        // selection end are put back after the loop.
        m_Cursor = m_SelectionEnd = GetGlyphCount();
        AddChild(glyph);
    }
    m_Cursor = cursor;
    m_SelectionEnd = anchor;
    if (m_pParent)
        m_pParent->RefreshTransform(0);
}

void CQV_MivoObjectGroupTextArch::SetArchType(int32_t type, bool relayout)
{
    if (type == m_ArchType)
        return;
    Invalidate();
    m_ArchType = type;
    if (relayout)
        LayoutArch();
}

bool CQV_MivoObjectGroupTextArch::SetAngle(int64_t degrees, bool relayout)
{
    // The sign survives the reduction: 725 becomes 5 and -725 becomes -5. The comparison below
    // uses the reduced value, so asking for 365 when the angle is 5 changes nothing.
    if (degrees >= 360)
        degrees %= 360;
    else if (degrees <= -360)
        degrees = -((-degrees) % 360);
    if (degrees == m_Angle)
        return true;
    Invalidate();
    m_Angle = degrees;
    if (relayout)
        LayoutArch();
    return true;
}

bool CQV_MivoObjectGroupTextArch::SetRadius(double inches, bool relayout)
{
    // The layout divides by the radius.
    if (!(inches > 0) || !std::isfinite(inches))
        return false;
    if (inches == m_Radius)
        return true;
    Invalidate();
    m_Radius = inches;
    if (relayout)
        LayoutArch();
    return true;
}

void CQV_MivoObjectGroupTextArch::LayoutArch()
{
    if (m_ArchType == 0)
        LayoutOutside();
    else if (m_ArchType == 1)
        LayoutInside();
}

void CQV_MivoObjectGroupTextArch::AppendStraight(CQV_MivoObjectGlyph* glyph, double before)
{
    glyph->Translate(kMivoXfKeepGeometry | kMivoXfStore, before, -glyph->m_Ascent);
    m_Children.push_back(glyph);
}

void CQV_MivoObjectGroupTextArch::LayoutStraight()
{
    std::vector<CQV_MivoObject*> glyphs;
    glyphs.swap(m_Children);
    // Each glyph gets the total advance of those before it, so advances of 0.5, 0.25 and 0.5 give
    // offsets of 0, 0.5 and 0.75 inches.
    double before = 0.0;
    for (CQV_MivoObject* child : glyphs) {
        auto* glyph = static_cast<CQV_MivoObjectGlyph*>(child);
        glyph->ResetPathTransform();
        AppendStraight(glyph, before);
        before += glyph->m_AdvanceWidth;
    }
    ReapplyTransform();
}

void CQV_MivoObjectGroupTextArch::LayoutOnCircle(bool inside)
{
    // This must come first: it refreshes the bounds that give the width of the unbent line, and it
    // restores the x offsets that the loop below consumes.
    LayoutStraight();
    const double rho = 96.0 * m_Radius;
    if (!(rho > 0) || !std::isfinite(rho))
        return;
    const double width = m_Bounds.right - m_Bounds.left;
    const double a = static_cast<double>(m_Angle) * std::numbers::pi / 180.0;
    const double j = m_Justification == 1 ? width / (2.0 * rho) : m_Justification == 2 ? width / rho : 0.0;
    for (CQV_MivoObject* child : m_Children) {
        auto* glyph = static_cast<CQV_MivoObjectGlyph*>(child);
        const double l = std::fabs(glyph->m_LeftBearing), r = std::fabs(glyph->m_RightBearing);
        // The turning point is the middle of the glyph between its bearings. An advance of 0.5
        // with bearings 0.1 and 0.05 gives 0.275 inch, or 26.4 units.
        const double c = 96.0 * (l + (glyph->m_AdvanceWidth - l - r) / 2.0);
        const double x = glyph->m_Transform[6];
        // The offset along the line now lives in the angle. Were it left in the transform, the
        // glyph would be displaced a second time, as ArchTurn assumes x = 0.
        glyph->m_Transform[6] = 0.0;
        // Inside and outside run in opposite directions because the circle's centre lies above the
        // baseline for one and below it for the other; both read left to right.
        const double angle = inside ? a + (x + c) / rho - j : -a - (x + c) / rho + j;
        glyph->m_PathAngle = angle * 57.29577951308232;
        double turn[9];
        ArchTurn(c, inside ? -rho : rho, angle, turn);
        // The turn is given in the glyph's outline space, ahead of the glyph's own
        // transform: its transform, the turn, and the transform undone.
        double inverse[9], path[9];
        Mivo_MatrixInverseOf(inverse, glyph->m_Transform);
        Mivo_MatrixMultiply(glyph->m_Transform, turn, path);
        Mivo_MatrixMultiply(path, inverse, glyph->m_PathRotateMatrix);
        double identity[9];
        Mivo_MatrixIdentity(identity);
        // The identity adds no movement; it makes the glyph map its outline through the new path
        // matrix. Parent bounds are skipped for each glyph and refreshed once after the loop.
        glyph->ApplyMatrix(identity, kMivoXfStore | kMivoXfNoParentBounds);
    }
    ReapplyTransform();
    if (m_pParent)
        m_pParent->RefreshTransform(0);
}
