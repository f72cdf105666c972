// Glyph outlines from FreeType faces (font files and system fonts) and the
// per-glyph attribute setters that the text layout drives.
#include "app/document/CQV_MivoObjectGlyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoGlyphOutlineCache_p.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

// Outlines are loaded in font units, so one load does not depend on the size set on the face. The
// glyph applies its own scale afterwards.
constexpr int kLoadNoScaleNoBitmap = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP;  // 9

// Offsets live in elements 6 and 7. In products throughout this code the left matrix acts first,
// so Multiply(a, b) means a and then b.
void Translation(double* m, double dx, double dy)
{
    Mivo_MatrixIdentity(m);
    m[6] = dx;
    m[7] = dy;
}

// Bounds straight from the geometry: the base setter also recomputes the parent's
// bounds over every sibling, which a text does once after all its glyphs moved.
void TakeBounds(CQV_MivoObject* o)
{
    // The shadow styles draw, hit and cut the shadow outline.
    const CQV_MivoPathList* visible = o->GetVisiblePathList();
    o->m_NodeBounds = visible->m_ControlBounds;
    o->m_Bounds = visible->m_CurveBounds;
    o->NoteBoundsChanged();
}

// Stores m in a spare matrix, which holds no storage while m is the identity bit for bit.
void StoreSpare(CQV_MivoSpareMatrix& to, const double* m)
{
    static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The comparison is bitwise, so a matrix holding -0.0 where the identity has 0.0 is stored as
    // well.
    if (std::memcmp(m, kIdentity, sizeof kIdentity) == 0)
        to.Reset();
    else
        Mivo_MatrixCopy(m, to);
}

void ScaleMatrix(double* m, double sx, double sy)
{
    Mivo_MatrixIdentity(m);
    m[0] = sx;
    m[4] = sy;
}

// The face is shared by every glyph of its font and the outlines are loaded unscaled,
// so the size is set only when another size was asked for last.
void SetFacePixelSize(FT_Face face, int64_t size)
{
    // A size below 1 is raised to 1. In the call below a width of 0 makes FreeType use the height
    // for both.
    const auto pixels = static_cast<FT_UInt>(std::max<int64_t>(1, size));
    if (face->size && face->size->metrics.x_ppem == pixels && face->size->metrics.y_ppem == pixels)
        return;
    FT_Set_Pixel_Sizes(face, 0, pixels);
}

// Collects the outline into a path list, placing font units with a scale and a flip.
struct OutlineSink {
    // State that the FreeType callbacks receive through their user pointer. Besides the path it
    // fills a fingerprint, which IsSameOutline compares later.
    CQV_MivoPathList* list;
    CQV_MivoGlyphFingerprint* print;
    double s;
    double top;   // y is placed at s * (top - y)
    bool flip;    // false: y placed at -s * y (baseline at 0)
    const FT_Outline* outline = nullptr;
    int contour = 0;  // the contour the next move starts
    double X(const FT_Vector* v) const { return s * static_cast<double>(v->x); }
    // With s 0.1 and top 1000, a point at height 700 lands at 30 when flipped, measured down from
    // the top of the em. Without the flip it lands at -70, above a baseline at 0.
    double Y(const FT_Vector* v) const
    {
        return flip ? s * (top - static_cast<double>(v->y)) : -s * static_cast<double>(v->y);
    }
};

// The four callbacks return 0, which tells FreeType to go on with the outline.
int MoveTo(const FT_Vector* to, void* user)
{
    auto* k = static_cast<OutlineSink*>(user);
    const double x = k->X(to), y = k->Y(to);
    CQV_MivoSubPath* sp = k->list->MoveTo(2, x, y);
    // Room for the contour's nodes at once: an on-curve point ends at most one line and
    // a control point one curve of three nodes, plus the move and the closing line.
    // Growing node by node left a trail of freed blocks behind every glyph.
    if (sp && k->outline && k->contour < k->outline->n_contours) {
        // The contours array holds the index of each contour's last point, so a contour starts one
        // after the end of the one before.
        const int first = k->contour > 0 ? k->outline->contours[k->contour - 1] + 1 : 0;
        size_t room = 2;
        // Four on-curve points reserve 2 + 4 = 6 nodes. Two on-curve points and two controls
        // reserve 2 + 2 + 6 = 10.
        for (int i = first; i <= k->outline->contours[k->contour] && i < k->outline->n_points; ++i)
            room += FT_CURVE_TAG(k->outline->tags[i]) == FT_CURVE_TAG_ON ? 1 : 3;
        sp->m_Points.reserve(room);
        ++k->contour;
    }
    // End points are summed by kind of segment and counted. The positions of curve controls do not
    // enter the fingerprint.
    k->print->moves.x += x;
    k->print->moves.y += y;
    ++k->print->count;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* k = static_cast<OutlineSink*>(user);
    const double x = k->X(to), y = k->Y(to);
    k->list->LineTo(x, y);
    k->print->lines.x += x;
    k->print->lines.y += y;
    ++k->print->count;
    return 0;
}

int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
{
    auto* k = static_cast<OutlineSink*>(user);
    const double x = k->X(to), y = k->Y(to);
    k->list->ConicTo(k->X(c), k->Y(c), x, y);
    k->print->curves.x += x;
    k->print->curves.y += y;
    ++k->print->count;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* k = static_cast<OutlineSink*>(user);
    const double x = k->X(to), y = k->Y(to);
    k->list->CurveTo(k->X(c1), k->Y(c1), k->X(c2), k->Y(c2), x, y);
    k->print->curves.x += x;
    k->print->curves.y += y;
    ++k->print->count;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- highlight box

CQV_MivoObjectHiliteBox::CQV_MivoObjectHiliteBox()
{
    m_Type = kMivoTypeHiliteBox;
    m_ShapeScaleX = m_ShapeScaleY = 1.0;
    ResetUnitScale();
}

// Takes an id reserved earlier, which lets a glyph make its box late and still give it the id set
// aside in the glyph's constructor.
CQV_MivoObjectHiliteBox::CQV_MivoObjectHiliteBox(uint64_t uniqueId) : CQV_MivoObjectShape(uniqueId)
{
    m_Type = kMivoTypeHiliteBox;
    m_ShapeScaleX = m_ShapeScaleY = 1.0;
    ResetUnitScale();
}

void CQV_MivoObjectHiliteBox::AdjustPreMatrix(const double* in, double* out) const
{
    Mivo_MatrixMultiply(in, m_LayoutTransform.Get(), out);
}

// The corners run top left, top right, bottom right, bottom left. RebindCorners and GetCorner go
// by this order, so it must not change.
void CQV_MivoObjectHiliteBox::SetRect(double left, double top, double right, double bottom)
{
    m_PathList.Clear();
    m_PathList.MoveTo(0, left, top);
    m_PathList.LineTo(right, top);
    m_PathList.LineTo(right, bottom);
    m_PathList.LineTo(left, bottom);
    m_PathList.EndPath(1);
    m_PathList.SavePositions();
    TakeBounds(this);
    // Clearing the path freed the old points, so the corner pointers have to be looked up again.
    RebindCorners();
}

// Bit 1 of the flags copies the geometry and bit 2 the unique id. The caller owns the result.
CQV_MivoObject* CQV_MivoObjectHiliteBox::Clone(int flags, int)
{
    auto* n = new CQV_MivoObjectHiliteBox();
    if (flags & 2)
        n->m_UniqueId = m_UniqueId;
    if (flags & 1) {
        n->m_PathList.AppendPaths(&m_PathList, 0);
        // The corner pointers must lead into the copy's own points, not into those of the source.
        n->RebindCorners();
        n->m_Bounds = m_Bounds;
        n->m_NodeBounds = m_NodeBounds;
        n->SetTransform(m_Transform, kMivoXfStore);
    }
    return n;
}

void CQV_MivoObjectHiliteBox::ClearGeometry()
{
    // The corner pointers lead into the path that the base call clears, so they are dropped first.
    m_pTopLeft = m_pTopRight = m_pBottomLeft = m_pBottomRight = nullptr;
    CQV_MivoObjectShape::ClearGeometry();
}

void CQV_MivoObjectHiliteBox::ClearAll()
{
    m_pTopLeft = m_pTopRight = m_pBottomLeft = m_pBottomRight = nullptr;
    CQV_MivoObjectShape::ClearAll();
}

// Replaces the whole content with a box from the origin. The answer tells whether the corners
// could be bound.
bool CQV_MivoObjectHiliteBox::BuildBox(double width, double height)
{
    ClearAll();
    m_PathList.MoveTo(0, 0.0, 0.0);
    m_PathList.LineTo(width, 0.0);
    m_PathList.LineTo(width, height);
    m_PathList.LineTo(0.0, height);
    m_PathList.EndPath(1);
    m_PathList.SavePositions();
    RebindCorners();
    return m_pTopLeft != nullptr;
}

// Has to follow each replacement of the path's points, since the corners are borrowed pointers.
// With several sub-paths of four or more points the last one wins, and with none the corners stay
// null.
void CQV_MivoObjectHiliteBox::RebindCorners()
{
    m_pTopLeft = m_pTopRight = m_pBottomLeft = m_pBottomRight = nullptr;
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        if (sp->m_State == 2 && (m_Style == 2 || m_Style == 3))
            continue;
        if (sp->GetPointCount() > 3) {
            m_pTopLeft = sp->GetPoint(0);
            m_pTopRight = sp->GetPoint(1);
            m_pBottomRight = sp->GetPoint(2);
            m_pBottomLeft = sp->GetPoint(3);
        }
    }
}

namespace {
// When either end is missing, all four values become 0, so callers do not get half an edge.
void HiliteEdge(const CQV_MivoPoint* a, const CQV_MivoPoint* b, double* x1, double* y1, double* x2, double* y2)
{
    *x1 = a && b ? a->x : 0.0;
    *y1 = a && b ? a->y : 0.0;
    *x2 = a && b ? b->x : 0.0;
    *y2 = a && b ? b->y : 0.0;
}
}  // namespace

void CQV_MivoObjectHiliteBox::GetLeftEdge(double* x1, double* y1, double* x2, double* y2) const
{
    HiliteEdge(m_pTopLeft, m_pBottomLeft, x1, y1, x2, y2);
}

void CQV_MivoObjectHiliteBox::GetRightEdge(double* x1, double* y1, double* x2, double* y2) const
{
    HiliteEdge(m_pTopRight, m_pBottomRight, x1, y1, x2, y2);
}

void CQV_MivoObjectHiliteBox::GetTopEdge(double* x1, double* y1, double* x2, double* y2) const
{
    HiliteEdge(m_pTopLeft, m_pTopRight, x1, y1, x2, y2);
}

void CQV_MivoObjectHiliteBox::GetBottomEdge(double* x1, double* y1, double* x2, double* y2) const
{
    HiliteEdge(m_pBottomLeft, m_pBottomRight, x1, y1, x2, y2);
}

// Index 0 is top left, 1 top right, 2 bottom right and 3 bottom left. This reads the path itself,
// not the corner pointers, and gives 0, 0 when there is no such point.
void CQV_MivoObjectHiliteBox::GetCorner(int index, double* x, double* y) const
{
    *x = *y = 0;
    CQV_MivoSubPath* sp = m_PathList.GetSubPath(0);
    CQV_MivoPoint* p = sp ? sp->GetPoint(index) : nullptr;
    if (p) {
        *x = p->x;
        *y = p->y;
    }
}

bool CQV_MivoObjectHiliteBox::Contains(double x, double y) const
{
    // The box may be rotated or skewed: test against its quadrilateral.
    double px[4], py[4];
    for (int i = 0; i < 4; ++i)
        GetCorner(i, &px[i], &py[i]);
    bool inside = false;
    // Counts the edges crossed to the right of the point; an odd number means inside. For a box
    // from 0, 0 to 10, 4 and the point 5, 2, the left edge is not counted and the right edge is,
    // so the answer is true.
    for (int i = 0, j = 3; i < 4; j = i++) {
        // The first test lets through only edges whose ends lie on different sides of y.
        // Horizontal edges fail it, so the division cannot be by zero.
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    }
    if (inside)
        return true;
    // Degenerate (zero-area) boxes still answer on their axis-aligned extent.
    const double l = std::min({px[0], px[1], px[2], px[3]}), r = std::max({px[0], px[1], px[2], px[3]});
    const double t = std::min({py[0], py[1], py[2], py[3]}), b = std::max({py[0], py[1], py[2], py[3]});
    // The edges of the extent count as inside here, so a box of zero width can still be hit at its
    // exact x.
    return (l == r || t == b) && x >= l && x <= r && y >= t && y <= b;
}

// ---------------------------------------------------------------- shared font records

namespace {

// A null string and an empty one count as the same text.
bool SameText(const CQV_String& a, const CQV_String& b)
{
    const char* x = a.GetString();
    const char* y = b.GetString();
    return std::strcmp(x ? x : "", y ? y : "") == 0;
}

// Every value of a font that a copy of it is made from, and the size it is copied at:
// two fonts with the same values make the same copy.
struct FontCopySource {
    // The values are copies, so the comparison works even after the font they came from has gone
    // or changed. A new font value that affects copying must be added to the constructor and to
    // Matches.
    CQV_String coreTextName, name, headerA, headerB;
    std::string path;
    int source = 0;
    bool singleStroke = false, bold = false, italic = false;
    double unitsPerEm = 0, ascender = 0, descender = 0, height = 0;
    int64_t fontSize = 0, libraryItemId = 0, extra0 = 0, extra1 = 0, size = 0;
    long faceIndex = 0;

    FontCopySource() = default;
    FontCopySource(const CQV_MivoFontRef& f, int64_t copySize)
        : coreTextName(f.m_CoreTextName), name(f.m_Name), headerA(f.m_HeaderTextA), headerB(f.m_HeaderTextB),
          path(f.m_Path.GetPathText()), source(f.m_Source), singleStroke(f.m_SingleStroke), bold(f.m_Bold),
          italic(f.m_Italic), unitsPerEm(f.m_UnitsPerEm), ascender(f.m_FaceAscender), descender(f.m_FaceDescender),
          height(f.m_FaceHeight), fontSize(f.m_FontSize), libraryItemId(f.m_LibraryItemId), extra0(f.m_Extra[0]),
          extra1(f.m_Extra[1]), size(copySize), faceIndex(f.m_FaceIndex)
    {
    }

    bool Matches(const CQV_MivoFontRef& f, int64_t copySize) const
    {
        // Cheap numbers come first and strings last, so a mismatch is usually found early. The
        // doubles are compared bit by bit.
        return source == f.m_Source && size == copySize && fontSize == f.m_FontSize && bold == f.m_Bold &&
               italic == f.m_Italic && singleStroke == f.m_SingleStroke && faceIndex == f.m_FaceIndex &&
               libraryItemId == f.m_LibraryItemId && extra0 == f.m_Extra[0] && extra1 == f.m_Extra[1] &&
               std::memcmp(&unitsPerEm, &f.m_UnitsPerEm, sizeof unitsPerEm) == 0 &&
               std::memcmp(&ascender, &f.m_FaceAscender, sizeof ascender) == 0 &&
               std::memcmp(&descender, &f.m_FaceDescender, sizeof descender) == 0 &&
               std::memcmp(&height, &f.m_FaceHeight, sizeof height) == 0 && path == f.m_Path.GetPathText() &&
               SameText(name, f.m_Name) && SameText(coreTextName, f.m_CoreTextName) &&
               SameText(headerA, f.m_HeaderTextA) && SameText(headerB, f.m_HeaderTextB);
    }
};

// The values of a record that a copy onto it leaves as they were.
struct FontKeptValues {
    int64_t fontSize = 0;
    double unitsPerEm = 0, ascender = 0, descender = 0, height = 0;

    FontKeptValues() = default;
    explicit FontKeptValues(const CQV_MivoFontRef& f)
        : fontSize(f.m_FontSize), unitsPerEm(f.m_UnitsPerEm), ascender(f.m_FaceAscender),
          descender(f.m_FaceDescender), height(f.m_FaceHeight)
    {
    }
    // Used on a new record before CopyFrom, which leaves these values alone.
    void Into(CQV_MivoFontRef& f) const
    {
        f.m_FontSize = fontSize;
        f.m_UnitsPerEm = unitsPerEm;
        f.m_FaceAscender = ascender;
        f.m_FaceDescender = descender;
        f.m_FaceHeight = height;
    }
    bool operator==(const FontKeptValues& o) const
    {
        // One comparison covers the four doubles from unitsPerEm on, so they have to stay adjacent
        // and in this number.
        return fontSize == o.fontSize && std::memcmp(&unitsPerEm, &o.unitsPerEm, 4 * sizeof(double)) == 0;
    }
};

// The record the last build copied, while a glyph still uses it; under the font lock.
struct LastFontCopy {
    FontCopySource source;
    FontKeptValues kept;
    // A weak pointer, so the memory of the last copy does not keep a record alive that no glyph
    // uses.
    std::weak_ptr<CQV_MivoFontRef> record;
};

LastFontCopy& LastCopy()
{
    // Created once and not deleted, so it is still there for glyphs handled while the program
    // shuts down.
    static LastFontCopy* last = new LastFontCopy();
    return *last;
}

bool IsLastCopy(const std::shared_ptr<CQV_MivoFontRef>& r)
{
    const std::weak_ptr<CQV_MivoFontRef>& w = LastCopy().record;
    // Compares ownership without locking the weak pointer. A lock would raise the use count, and
    // both callers test that count.
    return !w.owner_before(r) && !r.owner_before(w);
}

}  // namespace

// Without a record of its own the glyph answers with one shared default font, so callers need no
// null test.
const CQV_MivoFontRef& CQV_MivoObjectGlyph::Font() const
{
    static const CQV_MivoFontRef* const none = new CQV_MivoFontRef();
    return m_pFont ? *m_pFont : *none;
}

// Gives a record that may be changed without touching other glyphs. A missing record is created
// and a shared one copied first. If three glyphs share a record and one is edited, the other two
// go on sharing the old one.
CQV_MivoFontRef& CQV_MivoObjectGlyph::EditFont()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (!m_pFont) {
        m_pFont = std::make_shared<CQV_MivoFontRef>();
    } else if (m_pFont.use_count() > 1) {
        m_pFont = std::make_shared<CQV_MivoFontRef>(*m_pFont);
    } else if (IsLastCopy(m_pFont)) {
        // No later build may take it for a copy of the font it came from.
        LastCopy().record.reset();
    }
    return *m_pFont;
}

// Unlike EditFont this hands out the shared record as it is. A face attached to it then serves the
// other glyphs with the same record, so it must not be used to change font values.
CQV_MivoFontRef& CQV_MivoObjectGlyph::FaceFont()
{
    if (!m_pFont)
        return EditFont();
    return *m_pFont;
}

// Points the glyph at a copy of the font at the given size. Consecutive glyphs of one font end up
// sharing a record, because the last copy is remembered and taken again when source, size and kept
// values match.
void CQV_MivoObjectGlyph::TakeFont(const CQV_MivoFontRef& from, int64_t size)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    // A copy keeps the size and face values of the record it lands on: a new record
    // takes them from the one the glyph had, and is shared only with the same.
    static const CQV_MivoFontRef* const fresh = new CQV_MivoFontRef();
    // Read before m_pFont changes, since the kept values come from the record the glyph has now.
    const FontKeptValues kept(m_pFont ? *m_pFont : *fresh);
    LastFontCopy& last = LastCopy();
    if (std::shared_ptr<CQV_MivoFontRef> r = last.record.lock();
        r && last.kept == kept && last.source.Matches(from, size)) {
        m_pFont = std::move(r);
        return;
    }
    // A record that is the remembered copy is not overwritten, even when this glyph alone uses it:
    // the remembered source would no longer describe it. A new record is made below instead.
    if (m_pFont && m_pFont.use_count() == 1 && !IsLastCopy(m_pFont)) {
        // The glyph's own record: the copy lands on it, as it always did.
        m_pFont->CopyFrom(from, size);
        return;
    }
    auto r = std::make_shared<CQV_MivoFontRef>();
    // Into has to run before the copy, so that the new record ends up as if the copy had landed on
    // the old one.
    kept.Into(*r);
    r->CopyFrom(from, size);
    // Source, kept values and record are remembered together. They are read as one unit by the
    // test above.
    last.source = FontCopySource(from, size);
    last.kept = kept;
    last.record = r;
    m_pFont = std::move(r);
}

// ---------------------------------------------------------------- glyph

CQV_MivoObjectGlyph::CQV_MivoObjectGlyph()
{
    m_Type = kMivoTypeGlyph;
    // Turns outline units, m_Em to the em, into 96 units to the em. If m_Em were 72, the factor
    // would be 1.333.
    m_UnitScale = 96.0 / m_Em;
    Mivo_MatrixIdentity(m_Cell.matrix);
    // The box keeps the id it would have had if made with the glyph, so that files
    // and ids stay what they were.
    m_Cell.id = Mivo_NextUniqueId();
}

CQV_MivoObjectGlyph::~CQV_MivoObjectGlyph() { delete m_pHiliteBox; }

// Makes the box on first use by replaying the recorded cell: rectangle, unit scale, then mapping.
// From then on SetCell, MapCell and ScaleCellToUnits work on the box and the record is no longer
// read.
CQV_MivoObjectHiliteBox* CQV_MivoObjectGlyph::HiliteBox() const
{
    if (m_pHiliteBox)
        return m_pHiliteBox;
    // The same steps, in the same order, as a box kept from the start went through.
    auto* box = new CQV_MivoObjectHiliteBox(m_Cell.id);
    if (m_Cell.hasRect) {
        box->SetRect(m_Cell.rect[0], m_Cell.rect[1], m_Cell.rect[2], m_Cell.rect[3]);
        if (m_Cell.scaled) {
            double s[9];
            ScaleMatrix(s, m_Cell.scale, m_Cell.scale);
            // The scaled corners become the saved ones, so the mapping that follows starts from
            // them.
            box->m_PathList.TransformAndSave(s);
        }
    }
    if (m_Cell.mapped) {
        box->m_PathList.Transform(m_Cell.matrix);
        TakeBounds(box);
    }
    box->m_RotationCenter = m_Cell.center;
    m_pHiliteBox = box;
    return box;
}

// With no box yet, the rectangle is only noted down. A new rectangle drops the earlier scale and
// mapping, as replacing the path of a real box would.
void CQV_MivoObjectGlyph::SetCell(double left, double top, double right, double bottom)
{
    if (m_pHiliteBox) {
        m_pHiliteBox->SetRect(left, top, right, bottom);
        return;
    }
    m_Cell.rect[0] = left;
    m_Cell.rect[1] = top;
    m_Cell.rect[2] = right;
    m_Cell.rect[3] = bottom;
    m_Cell.hasRect = true;
    m_Cell.scaled = m_Cell.mapped = false;
}

void CQV_MivoObjectGlyph::MapCell(const double* m)
{
    if (m_pHiliteBox) {
        m_pHiliteBox->m_PathList.Transform(m);
        TakeBounds(m_pHiliteBox);
        return;
    }
    // Only the latest matrix is kept: a mapping starts from the saved corners and replaces the one
    // before, so earlier ones do not matter.
    Mivo_MatrixCopy(m, m_Cell.matrix);
    m_Cell.mapped = true;
}

void CQV_MivoObjectGlyph::ClearGeometry()
{
    CQV_MivoObject::ClearGeometry();
    // Without this, ApplyMatrix could take new, unmapped points for mapped ones and return early.
    m_Mapped = false;
}

// Fit scale and offset, then the justification and extra offsets.
void CQV_MivoObjectGlyph::GetWidthMatrix(double* out) const
{
    double w[9], t[9];
    ScaleMatrix(w, m_FixScaleX, m_FixScaleY);
    // Elements 6 and 7 act after the scale in the same matrix, so the fit offsets are not scaled
    // themselves.
    w[6] = m_FixOffsetX;
    w[7] = m_FixOffsetY;
    Translation(t, m_JustX + m_ExtraOffsetX, m_JustY + m_ExtraOffsetY);
    Mivo_MatrixMultiply(w, t, out);
}

void CQV_MivoObjectGlyph::GetComposedPreMatrix(double* out) const
{
    double w[9];
    GetWidthMatrix(w);
    Mivo_MatrixMultiply(w, m_PathRotateMatrix.Get(), out);
}

// Width-and-offset (fit, justification) x path rotation x rotation x transform.
void CQV_MivoObjectGlyph::ComposeLocal(double* out) const
{
    GetComposedPreMatrix(out);
    Mivo_MatrixMultiply(out, m_RotateMatrix.Get(), out);
    Mivo_MatrixMultiply(out, m_Transform, out);
}

// With kMivoXfStore the matrix is multiplied into the glyph's transform; otherwise it replaces the
// outer matrix. Either way the outline is mapped afresh from its saved points by the full product,
// so rounding does not build up over many edits.
void CQV_MivoObjectGlyph::ApplyMatrix(const double* m, int flags)
{
    double copy[9];
    // The argument may be one of the glyph's own matrices, which are written below.
    Mivo_MatrixCopy(m, copy);
    // Every local change already maps the outline with the outer matrix, so applying
    // the same outer matrix again changes nothing; texts do that after each edit.
    if (!(flags & kMivoXfStore) && m_Mapped && std::equal(copy, copy + 9, m_OuterMatrix.Get()))
        return;
    if (flags & kMivoXfStore) {
        Mivo_MatrixMultiply(m_Transform, copy, m_Transform);
    } else {
        StoreSpare(m_OuterMatrix, copy);
    }
    // An identity means that nothing moved. Refresh relies on this to map the outline again
    // without marking the glyph as changed.
    if (!Mivo_MatrixIsIdentity(copy))
        Invalidate();
    double p[9];
    ComposeLocal(p);
    Mivo_MatrixMultiply(p, m_OuterMatrix.Get(), p);
    // BuildOutline sets m_OutlineSaved when the points already equal the saved ones, which saves a
    // pass over them.
    if (!(m_OutlineSaved && Mivo_MatrixIsIdentity(p)))
        m_PathList.Transform(p);
    // The shadow outline is kept in the glyph's own frame and takes the same matrix, so it moves
    // along.
    if (m_pShadowOutline)
        m_pShadowOutline->m_PathList.Transform(p);
    TakeBounds(this);
    m_Mapped = true;
    MapCell(p);
    // Inside a text the parent's bounds are not updated for each glyph.
    if (!(flags & kMivoXfNoParentBounds) && m_pParent && !m_pParent->IsText())
        UpdateParentBounds();
}

void CQV_MivoObjectGlyph::SetStyle(int32_t style, bool rebuild)
{
    CQV_MivoObject::SetStyle(style, false);
    if (!rebuild || !RebuildStyleOutline())
        return;
    // Mapped again through the glyph's own matrices: the transform alone would put the
    // outline at the text's origin.
    double id[9];
    Mivo_MatrixIdentity(id);
    ApplyMatrix(id, kMivoXfStore | kMivoXfNoParentBounds);
}

// Makes the shadow outline once. A glyph that has one already, or has no points, is left alone.
void CQV_MivoObjectGlyph::UpdateShadow()
{
    if (m_pShadowOutline || m_PathList.GetPointCount() == 0)
        return;
    CQV_MivoObject* outline = MakeShadowOutline();
    if (!outline)
        return;
    // Built around the glyph as drawn, then kept in the glyph's own frame so that every
    // later mapping of the glyph maps it too.
    double p[9], inverse[9];
    ComposeLocal(p);
    Mivo_MatrixMultiply(p, m_OuterMatrix.Get(), p);
    Mivo_MatrixInverseOf(inverse, p);
    // Three steps: take the outline as built in drawn position, carry it back through the inverse
    // and save it there, then map it forward again. It stays where it was, but its saved points
    // are now in the glyph's frame.
    outline->m_PathList.SavePositions();
    outline->m_PathList.TransformAndSave(inverse);
    outline->m_PathList.Transform(p);
    m_pShadowOutline = outline;
}

void CQV_MivoObjectGlyph::Translate(int flags, double dx, double dy)
{
    CQV_MivoObject::Translate(flags, dx, dy);
    SetRotationCenter(0, 0);
}

void CQV_MivoObjectGlyph::Scale(int flags, double sx, double sy)
{
    // Always composed into the transform: the outline is rebuilt from it.
    CQV_MivoObject::Scale(flags | kMivoXfStore, sx, sy);
    SetRotationCenter(0, 0);
}

// Changes the transform but leaves the points as they are. They follow at the next Refresh or
// ApplyMatrix.
void CQV_MivoObjectGlyph::ComposeTransform(const double* m, int)
{
    double copy[9];
    Mivo_MatrixCopy(m, copy);
    if (!Mivo_MatrixIsIdentity(copy))
        Invalidate();
    Mivo_MatrixMultiply(m_Transform, copy, m_Transform);
}

void CQV_MivoObjectGlyph::ResetTransforms()
{
    // The mapped outline becomes the glyph's own and the transform, rotation and
    // path-rotation matrices the identity. The fit and justification offsets are
    // stored values that later layout changes move from, so they stay: the outline
    // is kept without them and they map it back to where it is drawn now.
    double w[9], inverse[9];
    GetWidthMatrix(w);
    Mivo_MatrixInverseOf(inverse, w);
    // The highlight box is made here if it did not exist, because it has to be kept in the new
    // frame too. The shadow outline may be null.
    for (CQV_MivoObject* o : {static_cast<CQV_MivoObject*>(this), static_cast<CQV_MivoObject*>(HiliteBox()), m_pShadowOutline}) {
        if (!o)
            continue;
        o->m_PathList.SavePositions();
        // With a fit scale of 2 and a justification of 10, a point drawn at 30 is kept as 10. The
        // Refresh at the end gives 10 * 2 + 10 = 30 again.
        o->m_PathList.TransformAndSave(inverse);
        Mivo_MatrixIdentity(o->m_Transform);
    }
    for (CQV_MivoSpareMatrix* mm : {&m_RotateMatrix, &m_PathRotateMatrix, &m_OuterMatrix, &m_GlyphTransform})
        mm->Reset();
    // Cleared so that the next ApplyMatrix with an outer matrix is not skipped.
    m_Mapped = false;
    Refresh();
}

// Both arguments are ignored; the glyph folds in the matrices it already holds.
void CQV_MivoObjectGlyph::BakeTransform(const double*, int)
{
    ResetTransforms();
}

void CQV_MivoObjectGlyph::CollectFonts(CQV_MivoFontList* list) const
{
    if (list)
        list->AddDocumentFont(&Font());
}

// Multiplying the identity into the transform changes no matrix but maps the outline again with
// the current ones. While BuildOutline holds the mapping, this does nothing.
void CQV_MivoObjectGlyph::Refresh()
{
    if (m_HoldMapping)
        return;
    double id[9];
    Mivo_MatrixIdentity(id);
    ApplyMatrix(id, kMivoXfStore | kMivoXfNoParentBounds);
}

// Bounds of the saved points after the glyph's local matrices, without the outer matrix. Control
// points count too, so the box can be larger than the visible curve. Without points the result is
// the single spot where the origin lands.
void CQV_MivoObjectGlyph::GetLocalBounds(CQV_Rect<double>& out) const
{
    double p[9];
    ComposeLocal(p);
    bool any = false;
    for (CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        for (int64_t i = 0; i < sp->GetPointCount(); ++i) {
            const CQV_MivoPoint* pt = sp->GetPoint(i);
            double x = pt->savedX, y = pt->savedY;
            Mivo_MatrixApply(p, x, y);
            if (!any) {
                out = CQV_Rect<double>{x, y, x, y};
                any = true;
            }
            mivo_rect::Widen(out, x, y);
        }
    }
    if (!any)
        out = CQV_Rect<double>{p[6], p[7], p[6], p[7]};
}

// Reads metrics and outline from the face at m_FontScale. Callers set that field first and hold
// the font lock, because loading a glyph overwrites the slot that the shared face has for it.
// flipToEm is true for font files and false for system fonts.
bool CQV_MivoObjectGlyph::DecomposeFace(FT_Face face, uint16_t character, bool flipToEm)
{
    const FT_UInt index = FT_Get_Char_Index(face, character);
    const double s = m_FontScale;
    if (character == 10) {
        // A line break has no outline; its advance is the space's, never whatever
        // glyph the shared face happened to load last.
        m_AdvanceWidth = 0;
        m_LeftBearing = 0;
        const FT_UInt space = FT_Get_Char_Index(face, 32);
        if (space && FT_Load_Glyph(face, space, kLoadNoScaleNoBitmap) == 0) {
            m_AdvanceWidth = static_cast<double>(face->glyph->metrics.horiAdvance) * s;
            m_LeftBearing = static_cast<double>(face->glyph->metrics.horiBearingX) * s;
        }
        m_RightBearing = 0;
        return true;
    }
    // A character the font lacks has index 0, which loads the font's substitute glyph.
    if (FT_Load_Glyph(face, index, kLoadNoScaleNoBitmap) != 0)
        return false;
    m_AdvanceWidth = static_cast<double>(face->glyph->metrics.horiAdvance) * s;
    // Bearings are taken over for font files; for system fonts the former values stay.
    m_LeftBearing = flipToEm ? static_cast<double>(face->glyph->metrics.horiBearingX) * s : m_LeftBearing;
    m_RightBearing = flipToEm ? 0 : m_RightBearing;
    // A glyph in another format keeps its metrics and has no path. That still counts as success.
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;
    // The whole outline's nodes in one allocation: the room every contour reserves.
    const FT_Outline& outline = face->glyph->outline;
    size_t nodes = 0;
    for (int i = 0; i < outline.n_points; ++i)
        nodes += FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON ? 1 : 3;
    // Adds two nodes per contour for the move and the closing line, which matches the sum that
    // MoveTo reserves. The block lives until this method returns, so it covers the walk below.
    CQV_MivoPointBlock block(nodes + 2 * static_cast<size_t>(std::max<short>(outline.n_contours, 0)));
    if (m_SingleStroke && flipToEm)
        return WalkSingleStroke(face);
    OutlineSink sink{&m_PathList, &m_Fingerprint, s, m_EmTop, flipToEm, &face->glyph->outline};
    // Zeroed so that FreeType's shift and delta are 0 and the points arrive in plain font units.
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    m_PathList.BeginPath();
    const FT_Error err = FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
    m_PathList.EndPath(flipToEm ? 2 : 1);
    return err == 0;
}

// FreeType's contour walk, except that the closing straight segment is left out so
// that single-stroke letters stay open.
bool CQV_MivoObjectGlyph::WalkSingleStroke(FT_Face face)
{
    const FT_Outline& o = face->glyph->outline;
    // No outline is given to this sink, so MoveTo reserves no room per contour.
    OutlineSink k{&m_PathList, &m_Fingerprint, m_FontScale, m_EmTop, true};
    m_PathList.BeginPath();
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        if (last < first || last >= o.n_points)
            return false;
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[i]); };
        FT_Vector vStart = o.points[first];
        const FT_Vector vLast = o.points[last];
        int point = first;
        int limit = last;
        if (tag(first) == FT_CURVE_TAG_CUBIC)
            return false;
        if (tag(first) == FT_CURVE_TAG_CONIC) {
            // A contour that begins with a control starts at its last point if that lies on the
            // curve, and the walk then stops one point earlier. If both are controls, the start is
            // halfway between them: 0, 0 and 10, 4 give 5, 2.
            if (tag(last) == FT_CURVE_TAG_ON) {
                vStart = vLast;
                limit = last - 1;
            } else {
                vStart.x = (vStart.x + vLast.x) / 2;
                vStart.y = (vStart.y + vLast.y) / 2;
            }
            point = first - 1;  // the first point is a control: revisit it
        }
        MoveTo(&vStart, &k);
        // When the points run out after a straight segment, the loop simply ends. FreeType would
        // draw a line back to the start here.
        while (point < limit) {
            ++point;
            const int t = tag(point);
            if (t == FT_CURVE_TAG_ON) {
                LineTo(&o.points[point], &k);
                continue;
            }
            if (t == FT_CURVE_TAG_CONIC) {
                FT_Vector control = o.points[point];
                bool endedOnPoint = false;
                while (point < limit) {
                    ++point;
                    const FT_Vector vec = o.points[point];
                    if (tag(point) == FT_CURVE_TAG_ON) {
                        ConicTo(&control, &vec, &k);
                        endedOnPoint = true;
                        break;
                    }
                    if (tag(point) != FT_CURVE_TAG_CONIC)
                        return false;
                    // Two conic controls in a row imply an on-curve point halfway between them.
                    // The curve ends there, and the second control starts the next one.
                    FT_Vector middle{(control.x + vec.x) / 2, (control.y + vec.y) / 2};
                    ConicTo(&control, &middle, &k);
                    control = vec;
                }
                if (endedOnPoint)
                    continue;
                // The contour ended on a control, so this curve runs back to the start and the
                // contour does close.
                ConicTo(&control, &vStart, &k);
                break;
            }
            // Cubic: two controls, then the next point or the start.
            if (point + 1 > limit || tag(point + 1) != FT_CURVE_TAG_CUBIC)
                return false;
            const FT_Vector c1 = o.points[point], c2 = o.points[point + 1];
            point += 2;
            // The point after the two controls ends the curve. When the controls were the last two
            // points, the start point does.
            if (point <= limit) {
                CubicTo(&c1, &c2, &o.points[point], &k);
                continue;
            }
            CubicTo(&c1, &c2, &vStart, &k);
            break;
        }
        first = last + 1;
    }
    m_PathList.EndPath(2);
    // Open strokes have no inside to fill. SetFillType keeps the type at 0 for such glyphs.
    m_FillType = 0;
    return true;
}

bool CQV_MivoObjectGlyph::LoadOutlineFreeType(uint16_t character, CQV_MivoLibraryContext* context)
{
    // The mutex is recursive, so this can be called by code that already holds it. The face stays
    // locked until its outline has been read.
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    FT_Face face = FaceFont().GetFreeTypeFace(context);
    if (!face)
        return false;
    return DecomposeFace(face, character, true);
}

// Finds or creates the cached face for a system font and attaches the font record to it. Null
// means that the font is not a system font, has no system font object or has no face.
CQV_MivoFontFace* CQV_MivoObjectGlyph::SystemOutlineFace()
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (Font().m_Source != CQV_MivoFontRef::kSourceSystem || !Font().m_CTFont)
        return nullptr;
    CQV_MivoFontRef& font = FaceFont();
    CQV_MivoFontFace* e = Mivo_GetFontFaceCache()->Find(
        font, CQV_MivoFontFaceCache::kMoveToFront | CQV_MivoFontFaceCache::kCreate, nullptr);
    if (!e || !e->m_Face)
        return nullptr;
    if (e != font.m_Face) {
        // The record leaves its old face before it is registered with the new one, so it is
        // attached to one face at a time.
        font.ReleaseFace();
        Mivo_GetFontFaceCache()->Register(e, &font);
    }
    return e;
}

// The outline at the font's size (m_Em points): one em spans m_Em units.
double CQV_MivoObjectGlyph::SystemOutlineScale(const CQV_MivoFontFace* e) const
{
    // A face that states no units per em is taken to have 1000. A size of 100 on 1000 units gives
    // a scale of 0.1.
    const double upem = e->m_Face->units_per_EM ? e->m_Face->units_per_EM : 1000;
    return static_cast<double>(Font().m_CTFont->m_Size) / upem;
}

bool CQV_MivoObjectGlyph::LoadOutlineCoreText(uint16_t character)
{
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    CQV_MivoFontFace* e = SystemOutlineFace();
    if (!e)
        return false;
    const double saved = m_FontScale;
    // DecomposeFace reads the scale from this field, so it is lent the system font's scale and
    // gets its own back whatever the result.
    m_FontScale = SystemOutlineScale(e);
    const bool ok = DecomposeFace(e->m_Face, character, false);
    m_FontScale = saved;
    return ok;
}

// The box is stored as left, right, top, bottom, and the rotations take their pivot from it. For a
// glyph without a path, such as a space, the fallback uses the advance width and the ascent;
// without it the box is all zeros.
void CQV_MivoObjectGlyph::EmBoxFromOutline(bool emptyFallback)
{
    if (m_PathList.GetSubPathCount() > 0) {
        m_PathList.RecomputeBounds();
        const CQV_Rect<double>& b = m_PathList.m_CurveBounds;
        m_EmBox[0] = b.left;
        m_EmBox[1] = b.right;
        m_EmBox[2] = b.top;
        m_EmBox[3] = b.bottom;
    } else if (emptyFallback) {
        m_EmBox[0] = 0;
        m_EmBox[1] = m_AdvanceWidth;
        m_EmBox[2] = 0;
        m_EmBox[3] = m_Ascent;
    } else {
        m_EmBox[0] = m_EmBox[1] = m_EmBox[2] = m_EmBox[3] = 0;
    }
}

void CQV_MivoObjectGlyph::ScalePathsToUnits()
{
    double s[9];
    ScaleMatrix(s, m_UnitScale, m_UnitScale);
    // The scaled points are saved as the new starting point, so later mappings do not have to
    // repeat this scale.
    m_PathList.TransformAndSave(s);
}

void CQV_MivoObjectGlyph::ScaleCellToUnits()
{
    if (m_pHiliteBox) {
        double s[9];
        ScaleMatrix(s, m_UnitScale, m_UnitScale);
        // A box that exists is scaled at once. Otherwise the scale is noted in the cell, and only
        // a cell that was scaled or mapped before forces the box to be made.
        m_pHiliteBox->m_PathList.TransformAndSave(s);
    } else if (m_Cell.hasRect && !m_Cell.scaled && !m_Cell.mapped) {
        m_Cell.scale = m_UnitScale;
        m_Cell.scaled = true;
    } else {
        double s[9];
        ScaleMatrix(s, m_UnitScale, m_UnitScale);
        HiliteBox()->m_PathList.TransformAndSave(s);
    }
    // The mapping has just bounded every sub-path from the new points.
    m_BuildBounds = m_PathList.m_CurveBounds;
}

void CQV_MivoObjectGlyph::ScaleOutlineToUnits()
{
    ScalePathsToUnits();
    ScaleCellToUnits();
}

// Fills the path, metrics and em box from the face's outline cache, or decomposes the glyph and
// adds the result there. The path is left at the unit scale with the baseline in place, the same
// in both cases. False is returned only when a font file's glyph cannot be read.
bool CQV_MivoObjectGlyph::OutlineFromFace(CQV_MivoFontFace* source, bool fileOutline, double scale)
{
    FT_Face face = source ? source->m_Face : nullptr;
    // The key has to hold each value that the finished outline depends on. A new input that is
    // missing here would let glyphs pick up the wrong shape.
    const CQV_MivoGlyphOutlineKey key{.scale = scale,
                                      .top = m_EmTop,
                                      .ascent = m_Ascent,
                                      .descent = m_Descent,
                                      .em = m_Em,
                                      .unitScale = m_UnitScale,
                                      .character = m_Character,
                                      .flip = fileOutline,
                                      .singleStroke = m_SingleStroke && fileOutline};
    CQV_MivoGlyphOutlineCache* cache = face ? source->Outlines() : nullptr;
    if (const CQV_MivoGlyphOutline* e = cache ? cache->Find(key) : nullptr) {
        m_Fingerprint = e->print;
        m_AdvanceWidth = e->advance;
        if (e->setsBearings) {
            m_LeftBearing = e->leftBearing;
            m_RightBearing = e->rightBearing;
        }
        if (e->clearsFill)
            m_FillType = 0;
        // The cached nodes are shared with the glyph instead of being built again.
        m_PathList.ShareFrom(e->paths, e->nodes);
        // What the placing of the outline on the baseline told the glyph.
        OnPathsChanged();
        std::copy(e->emBox, e->emBox + 4, m_EmBox);
        return true;
    }
    bool built = false;
    if (face) {
        const double saved = m_FontScale;
        m_FontScale = scale;
        built = DecomposeFace(face, m_Character, fileOutline);
        m_FontScale = saved;
        // A font file that fails stops the build. A system font that fails goes on with an empty
        // outline and the fallback box.
        if (!built && fileOutline)
            return false;
    }
    const double advance = m_AdvanceWidth, left = m_LeftBearing, right = m_RightBearing;
    const bool clearsFill = built && key.singleStroke && m_Character != 10 &&
                            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    // A flipped file outline has its baseline one em below the top and is moved up by the descent.
    // A system outline has its baseline at 0 and is moved down by the ascent.
    m_PathList.Translate(0, fileOutline ? -m_Descent : m_Ascent);
    EmBoxFromOutline(true);
    ScalePathsToUnits();
    CQV_MivoGlyphOutline* e = built ? cache->Add(key) : nullptr;
    // When the cache takes no entry, the glyph is still complete; it is just not shared.
    if (!e)
        return true;
    e->nodes = static_cast<size_t>(m_PathList.GetPointCount());
    auto paths = std::make_shared<CQV_MivoPathList>();
    // The cache gets its own copy, so that later mappings of this glyph do not change what others
    // will find.
    paths->CopyExactFrom(m_PathList, e->nodes);
    e->paths = std::move(paths);
    e->print = m_Fingerprint;
    e->advance = advance;
    e->leftBearing = left;
    e->rightBearing = right;
    // Mirrors DecomposeFace: system fonts leave the bearings alone except for a line break, so a
    // cache hit must do the same.
    e->setsBearings = fileOutline || m_Character == 10;
    e->clearsFill = clearsFill;
    std::copy(m_EmBox, m_EmBox + 4, e->emBox);
    return true;
}

// Builds the glyph at size 1 and em m_Em, then applies the attributes from the layout through the
// setters. The font lock is held throughout, because face, cache and font record are shared. The
// size asked for is only noted in m_PendingFontSize.
bool CQV_MivoObjectGlyph::BuildOutline(const QV_TEXT_LAYOUT& params)
{
    if (!params.font)
        return false;
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    m_SingleStroke = params.font->m_SingleStroke;
    // The old geometry goes first, since the outline is added to the path list.
    ClearGeometry();
    m_GlyphType = params.glyphType;
    m_Fingerprint = CQV_MivoGlyphFingerprint();
    TakeFont(*params.font, static_cast<int64_t>(m_Em));
    CQV_MivoFontRef& font = FaceFont();

    // The face the outline comes from and the scale of its units.
    CQV_MivoFontFace* source = nullptr;
    double scale = m_FontScale;
    bool fileOutline = false;
    if (font.IsFileFont()) {
        if (FT_Face face = font.GetFreeTypeFace(params.context)) {
            if (font.m_LibraryItemId)
                AddId(static_cast<uint32_t>(font.m_LibraryItemId), true);
            SetFacePixelSize(face, font.GetSize());
            m_UnitsPerEm = face->units_per_EM;
            // Font units times this scale give m_Em units to the em: a 1000-unit font gives m_Em /
            // 1000.
            m_FontScale = m_Em / (m_UnitsPerEm ? m_UnitsPerEm : 1000);
            m_EmTop = m_UnitsPerEm;
            // The face just fetched, under the same lock: fetching it again finds the same.
            source = font.m_Face;
            scale = m_FontScale;
            fileOutline = true;
        }
    }
    // Also reached by a font file whose face could not be fetched; SystemOutlineFace then decides
    // whether there is a face to use.
    if (!fileOutline) {
        source = SystemOutlineFace();
        if (source)
            scale = SystemOutlineScale(source);
    }

    m_Character = params.character;
    // Character, ascent and descent must be known before the outline is fetched: they are part of
    // the cache key and place the baseline.
    font.GetMetrics(m_Ascent, m_Descent, m_Leading, params.context);
    m_Library = font.m_Name;
    const char name[2] = {static_cast<char>(params.character & 0xff), 0};
    m_Name = name;
    // The sign of the descent is dropped, because the code below adds and subtracts it as a
    // height.
    m_Descent = std::fabs(m_Descent);

    if (!OutlineFromFace(source, fileOutline, scale))
        return false;
    m_DesignWidth = m_AdvanceWidth / m_Em;
    SetCell(0, 0, m_AdvanceWidth, m_Ascent + m_Descent);

    ScaleCellToUnits();
    TakeBounds(this);

    // From here on the metrics are fractions of the em, that is, values for size 1. SetFontSize
    // multiplies them up.
    for (double* v : {&m_Ascent, &m_Descent, &m_Leading, &m_LeftBearing, &m_RightBearing, &m_AdvanceWidth})
        *v /= m_Em;
    // Vertical text advances by one full em for each glyph, whatever its width.
    if (m_GlyphType == kTypeVertical)
        m_AdvanceWidth = 1.0;

    // Remembers the transform the glyph starts with. ResetPathTransform returns to it.
    StoreSpare(m_GlyphTransform, m_Transform);
    m_VerticalOffset = 0;
    m_FontSize = 1.0;
    m_Tracking = 1.0;
    m_FontWidth = 1.0;
    m_Rotate = 0;
    m_Skew = 0;
    m_IndependentSkew = params.independentSkew != 0;

    m_FixScaleMode = -1;  // so that the requested mode, 0 included, is applied
    // The setters below read only matrices and the stored outline: the outline is
    // mapped once, after the last of them.
    m_HoldMapping = true;
    SetFixScaleMode(params.fixScaleMode, true);
    SetVerticalOffset(true, params.verticalOffset);
    // The field already holds 1.0, so a factor of 1.0 would change nothing.
    if (params.tracking != 1.0)
        SetTracking(params.tracking);
    SetFontWidth(true, params.fontWidth);
    SetRotate(params.rotate);
    SetSkew(params.skew);
    m_PendingFontSize = params.fontSize;
    m_HoldMapping = false;
    // The outline was just scaled with its points saved: mapping it by the identity
    // would give back the same points and bounds.
    m_OutlineSaved = true;
    Refresh();
    m_OutlineSaved = false;
    return true;
}

// Swaps the font of an existing glyph: it loads the outline anew and keeps size, tracking and
// baseline. Unlike BuildOutline it does not go through the outline cache.
bool CQV_MivoObjectGlyph::SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context)
{
    if (!font)
        return false;
    std::lock_guard<std::recursive_mutex> lock(Mivo_FontMutex());
    if (font->Differs(Font()))
        Invalidate();
    if (font->m_Bold != Font().m_Bold)
        Invalidate();
    if (font->m_Italic != Font().m_Italic)
        Invalidate();
    m_SingleStroke = font->m_SingleStroke;
    // Single-stroke letters lose their fill. Coming back from such a font, a glyph without fill
    // gets type 1 again.
    if (m_SingleStroke)
        m_FillType = 0;
    else if (m_FillType == 0)
        m_FillType = 1;

    ClearGeometry();
    m_Fingerprint = CQV_MivoGlyphFingerprint();
    // Kept for the baseline correction below, since GetMetrics overwrites the ascent.
    const double oldAscent = m_Ascent;
    TakeFont(*font, static_cast<int64_t>(m_Em));
    CQV_MivoFontRef& own = FaceFont();
    bool fileOutline = false;
    if (own.IsFileFont()) {
        if (FT_Face face = own.GetFreeTypeFace(context)) {
            SetFacePixelSize(face, own.GetSize());
            m_UnitsPerEm = face->units_per_EM;
            m_FontScale = m_Em / (m_UnitsPerEm ? m_UnitsPerEm : 1000);
            m_EmTop = m_UnitsPerEm;
            if (!DecomposeFace(face, m_Character, true))
                return false;
            fileOutline = true;
        }
    }
    if (!fileOutline)
        LoadOutlineCoreText(m_Character);
    own.GetMetrics(m_Ascent, m_Descent, m_Leading, context);
    m_Library = own.m_Name;
    m_Descent = std::fabs(m_Descent);
    m_PathList.Translate(0, fileOutline ? -m_Descent : m_Ascent);
    EmBoxFromOutline(false);
    m_DesignWidth = m_AdvanceWidth / m_Em;
    SetCell(0, 0, m_AdvanceWidth, m_Em);

    ScaleOutlineToUnits();

    // Brings the metrics from m_Em units to the glyph's present size, which stays as it was.
    for (double* v : {&m_Ascent, &m_Descent, &m_Leading, &m_LeftBearing, &m_RightBearing, &m_AdvanceWidth})
        *v = *v / m_Em * m_FontSize;
    // Keep the baseline where it was.
    double t[9];
    // The baseline lies one ascent below the top. If the ascent falls from 0.9 to 0.8, the glyph
    // moves down by 9.6 units, and the baseline stays at 86.4.
    Translation(t, 0, (oldAscent - m_Ascent) * 96.0);
    Mivo_MatrixMultiply(m_Transform, t, m_Transform);
    if (m_GlyphType == kTypeVertical)
        m_AdvanceWidth = m_FontSize;
    // The fresh advance does not contain the tracking yet. SetTracking would do nothing here,
    // because the factor has not changed.
    m_AdvanceWidth *= m_Tracking;
    Refresh();
    return true;
}

// Works out the fit scale and offset from the bounds of the unmapped outline. Mode 1 stretches the
// height alone, mode 2 both directions, and others leave the size as it is. An outline without
// width or height, such as a space, is not fitted.
void CQV_MivoObjectGlyph::ApplyFit()
{
    const double bw = m_BuildBounds.right - m_BuildBounds.left;
    const double bh = m_BuildBounds.bottom - m_BuildBounds.top;
    if (bw == 0 || bh == 0)
        return;
    // The old fit is divided out of the advance before the new one is multiplied in, so repeated
    // calls do not pile up.
    if (m_GlyphType != kTypeVertical && m_FixScaleX != 0)
        m_AdvanceWidth /= m_FixScaleX;
    m_FixScaleX = m_FixScaleY = 1.0;
    m_FixOffsetX = m_FixOffsetY = 0;
    // Half an em unit count in height gives h 0.5 and a factor of 2, so the fitted outline is m_Em
    // high.
    const double h = bh / m_Em;
    double sx = 1.0, sy = 1.0;
    if (m_FixScaleMode == 1) {
        sy = 1.0 / h;
    } else if (m_FixScaleMode == 2) {
        sx = sy = 1.0 / h;
    }
    // Scaled about the origin, then moved back so that the bottom-left corner stays.
    m_FixScaleX = sx;
    m_FixScaleY = sy;
    // With left 10 and a scale of 2 the offset is -10, and 10 * 2 - 10 puts the edge back at 10.
    m_FixOffsetX = m_BuildBounds.left - sx * m_BuildBounds.left;
    m_FixOffsetY = m_BuildBounds.bottom - sy * m_BuildBounds.bottom;
    if (m_GlyphType != kTypeVertical)
        m_AdvanceWidth *= sx;
}

// Scales metrics, transform and glyph transform by the ratio of new to old size, with the baseline
// held in place. With force it also runs at an unchanged size, which is how SetFixScaleMode gets
// the fit recomputed.
void CQV_MivoObjectGlyph::SetFontSize(bool force, int flags, double size)
{
    if (!force && size == m_FontSize)
        return;
    // Written this way so that NaN is refused along with zero and negative sizes.
    if (!(size > 0))
        return;
    double base = m_FontSize;
    // Bit 2 declares that the metrics stand at size 1, so the ratio is the full size and not the
    // step from the former one.
    if (flags & 2) {
        m_FontSize = 1.0;
        base = 1.0;
    }
    if (!(base > 0))
        base = 1.0;
    const double r = size / base;
    ApplyFit();
    const double oldAscent = m_Ascent;
    m_FontSize = size;
    m_Ascent *= r;
    m_Descent *= r;
    m_Leading *= r;
    m_AdvanceWidth *= r;
    double sc[9], t[9];
    ScaleMatrix(sc, r, r);
    Translation(t, 0, 96.0 * (oldAscent - m_Ascent));
    // The scale goes before the transform and the shift after it. From size 1 to 2 with an ascent
    // of 0.8, the shift is -76.8 units, so the glyph grows upwards from its baseline.
    Mivo_MatrixMultiply(sc, m_Transform, m_Transform);
    Mivo_MatrixMultiply(m_Transform, t, m_Transform);
    double glyph[9];
    // The glyph transform takes the scale but not the shift.
    Mivo_MatrixMultiply(sc, m_GlyphTransform.Get(), glyph);
    StoreSpare(m_GlyphTransform, glyph);
    if (r != 1.0)
        Invalidate();
    Refresh();
}

void CQV_MivoObjectGlyph::SetFixScaleMode(int mode, bool resetSize)
{
    if (mode == m_FixScaleMode)
        return;
    // The previous mode differs from the current one only while SetFontSize runs below.
    m_PreviousFixScaleMode = m_FixScaleMode < 0 ? mode : m_FixScaleMode;
    m_FixScaleMode = mode;
    SetFontSize(true, resetSize ? 3 : 1, m_FontSize);
    m_PreviousFixScaleMode = mode;
}

void CQV_MivoObjectGlyph::SetTracking(double factor)
{
    if (factor == m_Tracking)
        return;
    // Divides out the old factor: going from 1.2 to 1.5 multiplies the advance by 1.25. Only the
    // advance changes, so the outline needs no new mapping.
    if (m_Tracking != 0)
        m_AdvanceWidth *= factor / m_Tracking;
    m_Tracking = factor;
    Invalidate();
}

void CQV_MivoObjectGlyph::SetVerticalOffset(bool apply, double offset)
{
    // Only the difference is applied, since the transform already contains the former offset. From
    // 0.1 to 0.25 a horizontal glyph moves up by 14.4 units.
    const double d = offset - m_VerticalOffset;
    if (d == 0)
        return;
    m_VerticalOffset = offset;
    Invalidate();
    double t[9];
    if (m_GlyphType == kTypeHorizontal)
        Translation(t, 0, -d * 96.0);
    else if (m_GlyphType == kTypeVertical)
        Translation(t, d * 96.0, 0);
    else if (apply)
        Translation(t, 0, -d * 96.0);
    else
        return;
    Mivo_MatrixMultiply(m_Transform, t, m_Transform);
    Refresh();
}

void CQV_MivoObjectGlyph::SetFontWidth(bool apply, double factor)
{
    if (factor == m_FontWidth || !(factor > 0))
        return;
    // The stretch is relative to the width already applied. Without apply the factor is recorded
    // and the outline stays as it is.
    const double ratio = factor / m_FontWidth;
    m_FontWidth = factor;
    Invalidate();
    if (!apply)
        return;
    CQV_Rect<double> b;
    GetLocalBounds(b);
    double a[9], s[9], c[9];
    // Stretches around the left edge: with the edge at 20 and a ratio of 1.5, a point at 30 goes
    // to 35 while the edge stays.
    Translation(a, -b.left, 0);
    ScaleMatrix(s, ratio, 1.0);
    Translation(c, b.left, 0);
    Mivo_MatrixMultiply(a, s, a);
    Mivo_MatrixMultiply(a, c, a);
    Mivo_MatrixMultiply(m_Transform, a, m_Transform);
    Refresh();
}

// Angle a, in degrees, drives the new x and b the new y. Equal angles give a plain rotation about
// cx, cy and different ones a slant.
void CQV_MivoObjectGlyph::BuildRotationMatrix(double a, double b, double cx, double cy, double* out) const
{
    const double ra = -a * std::numbers::pi / 180.0, rb = -b * std::numbers::pi / 180.0;
    double r[9] = {std::cos(ra), -std::sin(rb), 0, std::sin(ra), std::cos(rb), 0, 0, 0, 1};
    double t1[9], t2[9];
    Translation(t1, -cx, -cy);
    Translation(t2, cx, cy);
    Mivo_MatrixMultiply(t1, r, out);
    Mivo_MatrixMultiply(out, t2, out);
}

void CQV_MivoObjectGlyph::Rotate(int, double a, double b)
{
    double cx, cy;
    // Glyphs on a path turn about their left edge at the height of the ascent, brought back to
    // size 1 in m_Em units. Others turn about the middle of the em box.
    if (m_GlyphType == kTypePath) {
        cx = m_EmBox[0] + m_JustX;
        cy = m_FontSize != 0 ? m_Ascent * m_Em / m_FontSize : 0;
    } else {
        cx = (m_EmBox[0] + m_EmBox[1]) / 2.0 + m_JustX;
        cy = (m_EmBox[2] + m_EmBox[3]) / 2.0;
    }
    double r[9];
    BuildRotationMatrix(a, b, cx, cy, r);
    // Replaces the former rotation, so the angles are absolute.
    StoreSpare(m_RotateMatrix, r);
    Refresh();
}

void CQV_MivoObjectGlyph::SetRotationCenter(double x, double y)
{
    CQV_MivoObject::SetRotationCenter(x, y);
    // Keeps the centre in step on the box, or notes it in the cell for a box made later.
    if (m_pHiliteBox)
        m_pHiliteBox->SetRotationCenter(x, y);
    else
        m_Cell.center = {x, y};
}

// Unless the skew is independent it follows the angle, and the pair gives a plain rotation.
void CQV_MivoObjectGlyph::SetRotate(double angle)
{
    if (angle == m_Rotate && angle == m_Skew)
        return;
    Invalidate();
    m_Rotate = angle;
    if (!m_IndependentSkew)
        m_Skew = angle;
    SetRotationCenter(m_RotationCenter.x - m_JustX / 96.0, m_RotationCenter.y);
    Rotate(0, m_Rotate, m_Skew);
}

void CQV_MivoObjectGlyph::SetSkew(double angle)
{
    if (angle == m_Rotate && angle == m_Skew)
        return;
    Invalidate();
    m_Skew = angle;
    Rotate(0, m_Rotate, m_Skew);
}

// Turning independence off sets the skew back to the rotation. The change is counted only when the
// flag really differs.
void CQV_MivoObjectGlyph::SetIndependentSkew(bool flag)
{
    if (flag != m_IndependentSkew)
        Mivo_AddModifyCount(1);
    m_IndependentSkew = flag;
    if (!flag)
        m_Skew = m_Rotate;
    Rotate(0, m_Rotate, m_Skew);
}

// Takes inches. Setting a justification also drops the extra offset, so a layout that needs both
// uses SetJustifyAndOffset.
void CQV_MivoObjectGlyph::SetJustify(double x, double y)
{
    const double fs = m_FontSize != 0 ? m_FontSize : 1.0;
    // The offset acts before the transform that carries the font size, hence the division: 0.5
    // inches at size 2 is stored as 24 and drawn as 48.
    const double jx = x * 96.0 / fs, jy = y * 96.0;
    if (jx == m_JustX && jy == m_JustY && m_ExtraOffsetX == 0 && m_ExtraOffsetY == 0)
        return;
    m_JustX = jx;
    m_JustY = jy;
    m_ExtraOffsetX = m_ExtraOffsetY = 0;
    Refresh();
}

void CQV_MivoObjectGlyph::SetExtraOffset(double x, double y)
{
    // The offset holds the target, so repeated calls do not accumulate.
    const double fs = m_FontSize != 0 ? m_FontSize : 1.0;
    const double ex = x * 96.0 / fs, ey = y * 96.0;
    if (ex == m_ExtraOffsetX && ey == m_ExtraOffsetY)
        return;
    m_ExtraOffsetX = ex;
    m_ExtraOffsetY = ey;
    Refresh();
}

// Sets both offsets with a single mapping of the outline, where separate calls would need two.
void CQV_MivoObjectGlyph::SetJustifyAndOffset(double x, double y, double offsetX, double offsetY)
{
    const double fs = m_FontSize != 0 ? m_FontSize : 1.0;
    const double jx = x * 96.0 / fs, jy = y * 96.0, ex = offsetX * 96.0 / fs, ey = offsetY * 96.0;
    if (jx == m_JustX && jy == m_JustY && ex == m_ExtraOffsetX && ey == m_ExtraOffsetY)
        return;
    m_JustX = jx;
    m_JustY = jy;
    m_ExtraOffsetX = ex;
    m_ExtraOffsetY = ey;
    Refresh();
}

void CQV_MivoObjectGlyph::SetPathRotation(double a, double b)
{
    double cx, cy;
    // Path and arch glyphs pivot on their left edge at ascent height, so that point stays put on
    // the curve; the justification is left out, unlike in Rotate.
    if (m_GlyphType == kTypePath || m_GlyphType == kTypeArch) {
        cx = m_EmBox[0];
        cy = m_FontSize != 0 ? m_Ascent * m_Em / m_FontSize : 0;
    } else {
        cx = (m_EmBox[0] + m_EmBox[1]) / 2.0;
        cy = (m_EmBox[2] + m_EmBox[3]) / 2.0;
    }
    double r[9];
    BuildRotationMatrix(a, b, cx, cy, r);
    StoreSpare(m_PathRotateMatrix, r);
    Refresh();
}

// Stores the angle, which HitSide reads to tell the reading direction, and turns the glyph by it
// without slant.
void CQV_MivoObjectGlyph::SetPathAngle(double angle)
{
    if (angle != m_PathAngle)
        Invalidate();
    m_PathAngle = angle;
    SetRotationCenter(0, m_Ascent * 96.0);
    SetPathRotation(angle, angle);
}

// Takes the glyph off its path: the transform goes back to the scaled starting one and the path
// rotation is removed. Shifts made since then are dropped with it.
void CQV_MivoObjectGlyph::ResetPathTransform()
{
    Mivo_MatrixCopy(m_GlyphTransform.Get(), m_Transform);
    m_PathRotateMatrix.Reset();
    Refresh();
}

// Gives the two ends of the cell edge where a caret would stand: the left or right edge, or in
// vertical text the top or bottom one.
void CQV_MivoObjectGlyph::GetCellExtents(double* x1, double* y1, double* x2, double* y2, bool leading) const
{
    if (m_GlyphType == kTypeVertical) {
        if (leading) {
            HiliteBox()->GetCorner(0, x1, y1);
            HiliteBox()->GetCorner(1, x2, y2);
        } else {
            HiliteBox()->GetCorner(3, x1, y1);
            HiliteBox()->GetCorner(2, x2, y2);
        }
        // In vertical text the edge is made one em wide around its middle: at size 1 and a middle
        // of 100 it runs from 52 to 148.
        const double mid = (*x1 + *x2) / 2.0, half = m_FontSize * 96.0 / 2.0;
        *x1 = mid - half;
        *x2 = mid + half;
        return;
    }
    if (leading) {
        HiliteBox()->GetCorner(0, x1, y1);
        HiliteBox()->GetCorner(3, x2, y2);
    } else {
        HiliteBox()->GetCorner(1, x1, y1);
        HiliteBox()->GetCorner(2, x2, y2);
    }
}

// Returns 0 outside the cell, -1 for the half before the glyph and 1 for the half after it.
int CQV_MivoObjectGlyph::HitSide(double xInches, double yInches) const
{
    const double x = xInches * 96.0, y = yInches * 96.0;
    if (!HiliteBox()->Contains(x, y))
        return 0;
    // A glyph without an outline, such as a space, is split at the middle of its box.
    const CQV_Rect<double>& b = m_PathList.GetSubPathCount() > 0 ? m_Bounds : HiliteBox()->m_Bounds;
    if (m_GlyphType == kTypeVertical)
        return y < (b.top + b.bottom) / 2.0 ? -1 : 1;
    if (m_GlyphType == kTypeHorizontal)
        return x < (b.left + b.right) / 2.0 ? -1 : 1;
    // The angle is brought into 0 to 360, so -90 becomes 270. From 90 to 270 degrees the text runs
    // the other way, and the sides change places.
    double a = std::fmod(m_PathAngle, 360.0);
    if (a < 0)
        a += 360.0;
    const int side = x < (b.left + b.right) / 2.0 ? -1 : 1;
    return (a >= 90.0 && a <= 270.0) ? -side : side;
}

// Compares the sums of end points exactly. Both outlines come from the same arithmetic, so no
// tolerance is used; a different font scale gives different sums.
bool CQV_MivoObjectGlyph::IsSameOutline(const CQV_MivoObjectGlyph* other) const
{
    if (!other)
        return false;
    const auto& a = m_Fingerprint;
    const auto& b = other->m_Fingerprint;
    return a.moves.x == b.moves.x && a.moves.y == b.moves.y && a.lines.x == b.lines.x && a.lines.y == b.lines.y &&
           a.curves.x == b.curves.x && a.curves.y == b.curves.y && a.count == b.count;
}

double CQV_MivoObjectGlyph::GetShadowSizeUnits() const
{
    const double bw = m_BuildBounds.right - m_BuildBounds.left, bh = m_BuildBounds.bottom - m_BuildBounds.top;
    const double sx = (m_Bounds.right - m_Bounds.left) / (bw != 0 ? bw : 1.0);
    const double sy = (m_Bounds.bottom - m_Bounds.top) / (bh != 0 ? bh : 1.0);
    const double m = std::max(sx, sy);
    return m_ShadowSize * 96.0 / (m != 0 ? m : 1.0);
}

void CQV_MivoObjectGlyph::SetFillType(int32_t type) { m_FillType = m_SingleStroke ? 0 : type; }

// The shape is new and belongs to the caller. Its path starts from the glyph's points, which are
// saved as the shape's own; keepTransforms only copies the matrix along.
CQV_MivoObjectShape* CQV_MivoObjectGlyph::ToShape(bool keepTransforms) const
{
    auto* shape = new CQV_MivoObjectShape();
    shape->SetPathList(&m_PathList, 0);
    shape->m_PathList.SavePositions();
    shape->m_FillType = m_FillType;
    shape->m_StrokeType = m_StrokeType;
    shape->m_FillColor = m_FillColor;
    shape->m_StrokeColor = m_StrokeColor;
    shape->m_Style = m_Style;
    shape->m_Name = m_Name;
    if (keepTransforms)
        Mivo_MatrixCopy(m_Transform, shape->m_Transform);
    TakeBounds(shape);
    return shape;
}

void CQV_MivoObjectGlyph::DrawHiliteBox(CQV_MivoGfxContext& context, uint64_t flags)
{
    (void)flags;
    // One channel at 170 or below is enough to count as dark and gets the pale blue. Lighter
    // glyphs get the stronger blue, so they stand out from the box.
    const bool dark = m_FillColor.fRed * 255.0 <= 170.0 || m_FillColor.fGreen * 255.0 <= 170.0 ||
                      m_FillColor.fBlue * 255.0 <= 170.0;
    CQV_Color c;
    c.fRed = (dark ? 181 : 50) / 255.0;
    c.fGreen = (dark ? 213 : 137) / 255.0;
    c.fBlue = 1.0;
    CQV_MivoObjectHiliteBox* box = HiliteBox();
    // Draw drops the fill of an object with fill type 0, so the type has to be set before the
    // call.
    box->m_FillType = 1;
    box->Draw(context, 42, &c, nullptr);
}

// Bit 1 of the flags copies the outline and matrices, bit 2 the unique id. The caller owns the
// copy.
CQV_MivoObject* CQV_MivoObjectGlyph::Clone(int flags, int attrFlags)
{
    auto* g = new CQV_MivoObjectGlyph();
    g->m_GlyphType = m_GlyphType;
    // EditFont gives the copy a font record of its own, so later changes do not reach the source.
    g->EditFont().Assign(Font());
    g->EditFont().SetSize(static_cast<int64_t>(g->m_Em));
    g->m_Ids = m_Ids;
    g->m_Character = m_Character;
    g->m_Ascent = m_Ascent;
    g->m_Descent = m_Descent;
    g->m_Leading = m_Leading;
    g->m_LeftBearing = m_LeftBearing;
    g->m_RightBearing = m_RightBearing;
    g->m_AdvanceWidth = m_AdvanceWidth;
    g->m_Line = m_Line;
    g->m_FontSize = m_FontSize;
    g->m_Tracking = m_Tracking;
    g->m_VerticalOffset = m_VerticalOffset;
    g->m_Rotate = m_Rotate;
    g->m_Skew = m_Skew;
    g->m_PathAngle = m_PathAngle;
    g->m_IndependentSkew = m_IndependentSkew;
    g->m_FontWidth = m_FontWidth;
    g->m_RotationCenter = m_RotationCenter;
    std::copy(m_EmBox, m_EmBox + 4, g->m_EmBox);
    g->m_FixScaleMode = m_FixScaleMode;
    g->m_PreviousFixScaleMode = m_PreviousFixScaleMode;
    g->m_FixScaleX = m_FixScaleX;
    g->m_FixScaleY = m_FixScaleY;
    g->m_FixOffsetX = m_FixOffsetX;
    g->m_FixOffsetY = m_FixOffsetY;
    g->m_UnitScale = m_UnitScale;
    g->m_DesignWidth = m_DesignWidth;
    g->m_Name = m_Name;
    g->m_Library = m_Library;
    g->m_Bounds = m_Bounds;
    g->m_NodeBounds = m_NodeBounds;
    g->m_BuildBounds = m_BuildBounds;
    g->m_UnitsPerEm = m_UnitsPerEm;
    g->m_FontScale = m_FontScale;
    g->m_EmTop = m_EmTop;
    // An unmade box stays unmade in the copy when the copy is mapped again below.
    const bool copyBox = m_pHiliteBox || !(flags & 1);
    if (copyBox) {
        CQV_MivoObjectHiliteBox* box = HiliteBox();
        g->HiliteBox()->m_PathList.AppendPaths(&box->m_PathList, 0);
        g->m_pHiliteBox->RebindCorners();
    } else {
        const uint64_t id = g->m_Cell.id;
        g->m_Cell = m_Cell;
        // The copy keeps the id reserved in its own constructor. The mapping is cleared because
        // Refresh at the end supplies it again.
        g->m_Cell.id = id;
        g->m_Cell.mapped = false;
        g->m_Cell.center = {};
        Mivo_MatrixIdentity(g->m_Cell.matrix);
    }
    if (flags & 1) {
        g->m_PathList.AppendPaths(&m_PathList, 0);
        Mivo_MatrixCopy(m_Transform, g->m_Transform);
        StoreSpare(g->m_RotateMatrix, m_RotateMatrix.Get());
        StoreSpare(g->m_PathRotateMatrix, m_PathRotateMatrix.Get());
        StoreSpare(g->m_OuterMatrix, m_OuterMatrix.Get());
        StoreSpare(g->m_GlyphTransform, m_GlyphTransform.Get());
        // The copied nodes start from the current positions; keep the local ones.
        for (size_t i = 0; i < g->m_PathList.SubPaths().size() && i < m_PathList.SubPaths().size(); ++i) {
            CQV_MivoSubPath* d = g->m_PathList.SubPaths()[i];
            const CQV_MivoSubPath* s = m_PathList.SubPaths()[i];
            for (int64_t k = 0; k < d->GetPointCount() && k < s->GetPointCount(); ++k) {
                d->GetPoint(k)->savedX = s->GetPoint(k)->savedX;
                d->GetPoint(k)->savedY = s->GetPoint(k)->savedY;
            }
        }
    }
    // The source's box exists here: it was either there from the start or made by HiliteBox above.
    if (copyBox) {
        CQV_MivoSubPath* d = g->m_pHiliteBox->m_PathList.GetSubPath(0);
        const CQV_MivoSubPath* s = m_pHiliteBox->m_PathList.GetSubPath(0);
        for (int64_t k = 0; d && s && k < d->GetPointCount() && k < s->GetPointCount(); ++k) {
            d->GetPoint(k)->savedX = s->GetPoint(k)->savedX;
            d->GetPoint(k)->savedY = s->GetPoint(k)->savedY;
        }
    }
    if (flags & 2)
        g->m_UniqueId = m_UniqueId;
    CopyAttributesTo(g, attrFlags);
    if (flags & 1)
        g->Refresh();
    return g;
}

CQV_MivoObjectShape* Mivo_GlyphToShape(const CQV_MivoObjectGlyph* glyph, int keepTransforms)
{
    // Only the lowest bit of keepTransforms counts. A null glyph gives a null shape.
    return glyph ? glyph->ToShape(keepTransforms & 1) : nullptr;
}
