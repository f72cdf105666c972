// Editing of plain text: typing, inserting, deleting, the cursor and the setters
// that change attributes over the selection.
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_UndoManager_Mivo.h"

#include "app/document/CQV_MivoEffectSettings.h"

#include <algorithm>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGradientTransform.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "app/document/CQV_MivoObjectText_p.h"
#include "app/document/CQV_MivoRect_p.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/geometry/Mivo_Matrix.h"

// The point is in inches: AddGlyph multiplies it by 96 to get caret coordinates. It starts at 0,0,
// which is what the caller gets if the lookup writes nothing.
CQV_Point<double> Mivo_GetTextInsertPoint()
{
    CQV_Point<double> p{0.0, 0.0};
    Mivo_GetCurrentTextInsertPoint(Mivo_FindDataList(nullptr), &p.x, &p.y);
    return p;
}

// Shifts the insert point relative to where it is now. Reading and writing go through the same
// data list, so the two must not be looked up separately.
void Mivo_MoveTextInsertPoint(double dx, double dy)
{
    CQV_MivoDataList* list = Mivo_FindDataList(nullptr);
    double x = 0.0, y = 0.0;
    Mivo_GetCurrentTextInsertPoint(list, &x, &y);
    Mivo_SetCurrentTextInsertPoint(list, x + dx, y + dy);
}
static void RecordDeletedGlyph(CQV_UndoAction_Mivo* undo, CQV_MivoObjectGroupText* text, CQV_MivoObjectGlyph* glyph,
                               int64_t index)
{
    Mivo_RecordDeletedGlyphInAction(undo, text, glyph, index);
}
// RemoveGlyphs hands deleted glyphs over through this pointer. If it is set to null, glyphs are
// deleted outright even when an undo action is given.
Mivo_RecordDeletedGlyphFn g_MivoRecordDeletedGlyph = RecordDeletedGlyph;

CQV_MivoObjectGroupText::CQV_MivoObjectGroupText() { m_Type = kMivoTypeText; }

// The text owns both its placed glyphs and the pending ones, which are kept in separate lists. The
// parent pointer is cleared before each delete so that a dying glyph has no way back into this
// half-destroyed text.
CQV_MivoObjectGroupText::~CQV_MivoObjectGroupText()
{
    for (CQV_MivoObject* c : m_Children) {
        c->m_pParent = nullptr;
        delete c;
    }
    m_Children.clear();
    for (CQV_MivoObjectGlyph* g : m_PendingGlyphs)
        delete g;
    m_PendingGlyphs.clear();
}

// Returns null outside 0 to count - 1, and several callers lean on that for an empty text or a
// cursor behind the last glyph. The cast holds because AddChild admits glyphs only.
CQV_MivoObjectGlyph* CQV_MivoObjectGroupText::GetGlyph(int64_t index) const
{
    if (index < 0 || index >= GetGlyphCount())
        return nullptr;
    return static_cast<CQV_MivoObjectGlyph*>(m_Children[static_cast<size_t>(index)]);
}

// Brings the glyphs back in step with m_Transform after a layout change. Without the store flag a
// glyph keeps its own place on the line, so this can run any number of times without the matrix
// piling up. Parent bounds are held back per glyph and the text's bounds are computed once at the
// end.
void CQV_MivoObjectGroupText::ReapplyTransform()
{
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(m_Transform, kMivoXfNoParentBounds);
    UpdateBoundsFromChildren();
}

// Combines the text's transform with m and gives the product to the glyphs. Only kMivoXfStore
// makes the product the new m_Transform; without it the next ReapplyTransform puts the glyphs back
// where they were.
void CQV_MivoObjectGroupText::ApplyMatrix(const double* m, int flags)
{
    double p[9];
    Mivo_MatrixMultiply(m_Transform, m, p);
    if (!Mivo_MatrixIsIdentity(m))
        Invalidate();
    if (flags & kMivoXfStore)
        Mivo_MatrixCopy(p, m_Transform);
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(p, kMivoXfNoParentBounds);
    // Gradients get m alone and not the product, because they already follow the text's earlier
    // transform.
    for (CQV_MivoObject* c : m_Children)
        if (c->m_pGradient)
            Mivo_GradientTransform(*c->m_pGradient, m, flags);
    UpdateBoundsFromChildren();
    if (!(flags & kMivoXfNoParentBounds))
        UpdateParentBounds();
}

// Takes m into m_Transform without touching the glyphs; they show it only after a later
// ReapplyTransform. The glyphs' gradients are set back to their default points with an identity
// matrix.
void CQV_MivoObjectGroupText::ComposeTransform(const double* m, int)
{
    // The copy keeps m intact if the caller passes this text's own m_Transform, which is
    // overwritten by the product below.
    double copy[9];
    Mivo_MatrixCopy(m, copy);
    if (!Mivo_MatrixIsIdentity(copy))
        Invalidate();
    Mivo_MatrixMultiply(m_Transform, copy, m_Transform);
    for (CQV_MivoObject* c : m_Children) {
        CQV_MivoGradient* g = c->m_pGradient;
        if (!g)
            continue;
        Mivo_MatrixIdentity(g->m_Matrix);
        g->m_ptStart = g->m_ptAppliedStart = g->m_ptDefStart;
        g->m_ptEnd = g->m_ptAppliedEnd = g->m_ptDefEnd;
        g->m_ptStartRadius = g->m_ptAppliedStartRadius = g->m_ptDefStartRadius;
        g->m_ptEndRadius = g->m_ptAppliedEndRadius = g->m_ptDefEndRadius;
    }
}

void CQV_MivoObjectGroupText::BakeTransform(const double* m, int flags)
{
    // The glyphs' own transforms are their places on the lines, which every later
    // layout moves from: baking them into the outlines would misplace the lines at the
    // next edit. The text keeps its layout and only takes the matrix in.
    double copy[9];
    Mivo_MatrixCopy(m, copy);
    Mivo_MatrixMultiply(m_Transform, copy, m_Transform);
    // Flag 8 leaves the glyphs as they are, so such a caller has to run ReapplyTransform itself
    // before the new matrix shows.
    if (!(flags & 8))
        ReapplyTransform();
}

// Keeps the state that RestoreTransform goes back to. There is one saved matrix, so a second call
// replaces the first.
void CQV_MivoObjectGroupText::SaveTransform()
{
    Mivo_MatrixCopy(m_Transform, m_SavedTransform);
    if (m_pGradient)
        m_pGradient->SaveMatrix();
    for (CQV_MivoObject* c : m_Children)
        c->SaveTransform();
}

void CQV_MivoObjectGroupText::RestoreTransform(int)
{
    Mivo_MatrixCopy(m_SavedTransform.Get(), m_Transform);
    if (m_pGradient)
        Mivo_GradientRestoreMatrix(*m_pGradient);
    for (CQV_MivoObject* c : m_Children)
        if (c->m_pGradient)
            Mivo_GradientRestoreMatrix(*c->m_pGradient);
    // The glyphs are drawn under the text's transform: they go back with it.
    ReapplyTransform();
    UpdateParentBounds();
}

CQV_MivoObject* CQV_MivoObjectGroupText::CreateLike(bool withTransform)
{
    auto* t = static_cast<CQV_MivoObjectGroupText*>(NewInstance());
    t->m_Origin = m_Origin;
    t->m_Editing = false;
    t->m_Library = m_Library;
    t->m_Name = m_Name;
    Mivo_MatrixCopy(m_Transform, t->m_Transform);
    // A glyph without its outline and metrics would be an empty cell: copy it whole.
    for (CQV_MivoObject* c : m_Children) {
        auto* g = static_cast<CQV_MivoObjectGlyph*>(c->Clone(1, 0xFFFF));
        // InsertGlyph does not assign a line, so the number has to be carried over here. Later
        // layout steps find a glyph's line by it.
        g->m_Line = static_cast<CQV_MivoObjectGlyph*>(c)->m_Line;
        t->InsertGlyph(g);
    }
    if (withTransform) {
        Mivo_MatrixCopy(m_Transform, t->m_Transform);
        t->ReapplyTransform();
    }
    return t;
}

// Empties the text either by deleting the glyphs or by releasing them. Released glyphs are no
// longer owned here, so the caller must already hold their pointers. Pending glyphs are not
// touched.
void CQV_MivoObjectGroupText::RemoveAllChildren(bool deleteThem)
{
    std::vector<CQV_MivoObject*> children;
    // Swapping first means the text is already empty while its glyphs are being deleted or
    // transformed.
    children.swap(m_Children);
    for (CQV_MivoObject* c : children) {
        c->m_pParent = nullptr;
        if (deleteThem) {
            delete c;
            continue;
        }
        // The glyph is drawn under this text's transform; that becomes its own.
        auto* g = static_cast<CQV_MivoObjectGlyph*>(c);
        g->m_OuterMatrix.Reset();
        g->ApplyMatrix(m_Transform, kMivoXfStore | kMivoXfNoParentBounds);
    }
    m_Cursor = m_SelectionEnd = 0;
    Invalidate();
    UpdateBoundsFromChildren();
    UpdateParentBounds();
}

// The selection goes first so that the glyphs are painted over their highlight. The result is that
// of the last glyph, or 0 for an empty text.
int CQV_MivoObjectGroupText::Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill,
                                  const CQV_Color* stroke)
{
    DrawSelection(context, flags);
    // Makes bit 0x40 follow bit 0x100 for the glyphs: 0x100 becomes 0x140, while a lone 0x40
    // becomes 0.
    const uint64_t glyphFlags = (flags & 0x100) ? (flags | 0x40) : (flags & ~uint64_t(0x40));
    int result = 0;
    for (CQV_MivoObject* c : m_Children)
        result = c->Draw(context, glyphFlags, fill, stroke);
    return result;
}

namespace {
// Replaces an owned record by a copy of the argument, or removes it for null.
template <typename T>
void KeepOwnCopy(T*& own, const T* settings)
{
    // The copy is made before the old record is deleted, since settings may point to that very
    // record.
    T* copy = settings ? new T(*settings) : nullptr;
    delete own;
    own = copy;
}
}  // namespace

bool CQV_MivoObjectGroupText::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build)
{
    KeepOwnCopy(m_pRhinestoneSettings, settings);
    // One effect at a time, on the text as on its glyphs.
    if (settings)
        KeepOwnCopy<QV_LATTICE_SETTINGS>(m_pLatticeSettings, nullptr);
    // Passes the text's own copy on, because the argument may have been the record that was just
    // deleted.
    return CQV_MivoObjectGroup::SetRhinestone(m_pRhinestoneSettings, build);
}

bool CQV_MivoObjectGroupText::SetLattice(const QV_LATTICE_SETTINGS* settings, bool build)
{
    KeepOwnCopy(m_pLatticeSettings, settings);
    if (settings)
        KeepOwnCopy<CQV_MivoRhinestoneSettings>(m_pRhinestoneSettings, nullptr);
    return CQV_MivoObjectGroup::SetLattice(m_pLatticeSettings, build);
}

// The text keeps the colour as well as its glyphs, so it has one even while it is empty.
void CQV_MivoObjectGroupText::SetFillColor(const CQV_Color& colour)
{
    CQV_MivoObject::SetFillColor(colour);
    for (CQV_MivoObject* c : m_Children)
        c->SetFillColor(colour);
}

void CQV_MivoObjectGroupText::SetStrokeColor(const CQV_Color& colour)
{
    CQV_MivoObject::SetStrokeColor(colour);
    for (CQV_MivoObject* c : m_Children)
        c->SetStrokeColor(colour);
}

// Walks the text in runs of equal font name or library name and calls SetFont once for each run
// that has an entry in the map. For glyphs keyed A, A, B the runs are 0 to 2 and 2 to 3. A missing
// or null entry leaves the run alone.
void CQV_MivoObjectGroupText::ReplaceFonts(const std::map<std::string, CQV_MivoFontRef*>& fonts, bool byFontName)
{
    bool changed = false;
    int64_t i = 0;
    while (i < GetGlyphCount()) {
        auto name = [this, byFontName](int64_t k) {
            const CQV_MivoObjectGlyph* g = GetGlyph(k);
            const char* s = byFontName ? g->Font().m_Name.GetString() : g->m_Library.GetString();
            return std::string(s ? s : "");
        };
        const std::string key = name(i);
        int64_t j = i + 1;
        while (j < GetGlyphCount() && key == name(j))
            ++j;
        auto it = fonts.find(key);
        if (it != fonts.end() && it->second) {
            // SetFont is called for the selection, so the run is made the selection first. The
            // user's own selection is lost, and both ends go to 0 once something has changed.
            m_Cursor = i;
            m_SelectionEnd = j;
            SetFont(it->second, nullptr, false);
            changed = true;
        }
        i = j;
    }
    if (changed)
        m_Cursor = m_SelectionEnd = 0;
}

// Offsets are in inches, unlike GetTranslateX, which callers divide by 96 first. The move is
// stored in the glyph's own transform, so it shows only after ReapplyTransform.
void CQV_MivoObjectGroupText::MoveGlyph(CQV_MivoObjectGlyph* g, double dx, double dy)
{
    if (dx != 0 || dy != 0)
        g->Translate(kMivoXfStore | kMivoXfKeepGeometry | kMivoXfNoParentBounds, dx, dy);
}

// Moves the glyphs behind index up to the end of its line. It stops at the first glyph with
// another line number, so it relies on the glyphs of a line standing together in m_Children.
void CQV_MivoObjectGroupText::ShiftLineAfter(int64_t index, double dx)
{
    const CQV_MivoObjectGlyph* ref = GetGlyph(index);
    if (!ref || dx == 0)
        return;
    for (int64_t i = index + 1; i < GetGlyphCount(); ++i) {
        CQV_MivoObjectGlyph* g = GetGlyph(i);
        if (g->m_Line != ref->m_Line)
            break;
        MoveGlyph(g, dx, 0);
    }
}

// Lines are placed and justified before the transform is reapplied, since both steps work on the
// layout and the glyphs must be drawn from the finished result.
void CQV_MivoObjectGroupText::RefreshFromLine(int64_t line)
{
    PositionLines(line);
    JustifyLines();
    ReapplyTransform();
}

bool CQV_MivoObjectGroupText::AddChild(CQV_MivoObject* child)
{
    // Only glyphs may enter m_Children, because the other methods cast its entries without a
    // check. On false the child has not been taken over and stays with the caller.
    if (!child || child->m_Type != kMivoTypeGlyph)
        return false;
    return AddGlyph(static_cast<CQV_MivoObjectGlyph*>(child), nullptr);
}

void CQV_MivoObjectGroupText::SetSelected(bool selected, bool recursive)
{
    CQV_MivoObject::SetSelected(selected, recursive);
    if (!selected)
        m_Cursor = m_SelectionEnd = 0;
}

void CQV_MivoObjectGroupText::UpdateName()
{
    // The name is made of the first eight characters at most, with unprintable ones replaced.
    CQV_String name;
    GetText(name, 8, true);
    m_Name = name;
}

// Gives one byte per glyph, the low byte of its character code. A limit of 0 or less, or one
// beyond the glyph count, means the whole text.
void CQV_MivoObjectGroupText::GetText(CQV_String& out, long limit, bool sanitize) const
{
    const int64_t n = (limit > 0 && limit < GetGlyphCount()) ? limit : GetGlyphCount();
    std::string s;
    for (int64_t i = 0; i < n; ++i) {
        char c = static_cast<char>(GetGlyph(i)->m_Character & 0xff);
        // The test is on a signed char, so bytes from 0x80 up are negative and become underscores
        // too: 0xE9 reads as -23. A space, being 32, is also replaced.
        if (sanitize && (static_cast<signed char>(c) <= 32 || static_cast<signed char>(c) > 125))
            c = '_';
        s.push_back(c);
    }
    out.SetString(s.data(), static_cast<unsigned long>(s.size()));
}

// Gives the selection as a half-open range in rising order, whichever way it was made: cursor 5
// and end 2 give 2 to 5. Both ends are clamped since they may lie beyond the text; with only three
// glyphs the same values give 2 to 3.
void CQV_MivoObjectGroupText::GetSelectionRange(int64_t* from, int64_t* to) const
{
    const int64_t n = GetGlyphCount();
    const int64_t a = std::clamp<int64_t>(m_Cursor, 0, n), b = std::clamp<int64_t>(m_SelectionEnd, 0, n);
    *from = std::min(a, b);
    *to = std::max(a, b);
}

// With all set, the selection is ignored and the range covers the whole text. Without it, an empty
// selection gives an empty range, and the setters then change no glyph.
void CQV_MivoObjectGroupText::GetRange(bool all, int64_t* from, int64_t* to) const
{
    if (all) {
        *from = 0;
        *to = GetGlyphCount();
    } else {
        GetSelectionRange(from, to);
    }
}

void CQV_MivoObjectGroupText::SetLineStyle(CQV_MivoStroke* style, bool buildDash)
{
    if (style != m_pLineStyle) {
        m_pLineStyle = style;
        Invalidate();
    }
    CQV_MivoObjectGroup::SetLineStyle(style, buildDash);
}

// Gives a new glyph the text's attributes and parent before it is placed. The line style is shared
// as a pointer and not copied.
void CQV_MivoObjectGroupText::PrepareGlyph(CQV_MivoObjectGlyph* glyph)
{
    glyph->m_LayerColor = m_LayerColor;
    glyph->SetStyle(m_Style, true);
    glyph->SetCutDrawType(m_CutDrawType);
    glyph->SetWeld(m_Weld);
    glyph->m_pLineStyle = m_pLineStyle;
    glyph->m_pParent = this;
    glyph->m_pPage = m_pPage;
}

// Needs 0 <= from <= to <= count, which is not checked here. It leaves a gap in the layout and
// does not correct the cursor; the callers do both.
void CQV_MivoObjectGroupText::RemoveGlyphs(int64_t from, int64_t to, CQV_UndoAction_Mivo* undo)
{
    const std::vector<CQV_MivoObject*> removed(m_Children.begin() + from, m_Children.begin() + to);
    m_Children.erase(m_Children.begin() + from, m_Children.begin() + to);
    // Undo items go in last glyph first, so that replaying them restores the order.
    for (size_t k = removed.size(); k-- > 0;) {
        auto* g = static_cast<CQV_MivoObjectGlyph*>(removed[k]);
        g->m_pParent = nullptr;
        // With an undo action the glyph goes to the recorder together with its index before the
        // removal. Otherwise it is deleted here.
        if (undo && g_MivoRecordDeletedGlyph)
            g_MivoRecordDeletedGlyph(undo, this, g, from + static_cast<int64_t>(k));
        else
            delete g;
    }
}

// Removes the range, closes the gap and leaves the cursor at from. Returns the summed advance of
// the removed glyphs, or 0 for an empty range. Positions and line numbers must be read before
// RemoveGlyphs, since the glyphs may be gone afterwards.
double CQV_MivoObjectGroupText::RemoveRange(int64_t from, int64_t to, CQV_UndoAction_Mivo* undo)
{
    if (from >= to)
        return 0;
    double advance = 0;
    int64_t newlines = 0;
    const int64_t firstLine = GetGlyph(from)->m_Line;
    const int64_t lastLine = GetGlyph(to - 1)->m_Line;
    const double keptX = GetGlyph(from)->GetTranslateX() / 96.0;
    for (int64_t i = from; i < to; ++i) {
        advance += GetGlyph(i)->m_AdvanceWidth;
        if (GetGlyph(i)->IsNewline())
            ++newlines;
    }
    const double height = newlines ? GetLinesHeight(firstLine + 1, lastLine) : 0;
    RemoveGlyphs(from, to, undo);

    if (newlines == 0) {
        // Within one line the rest simply moves left by the removed width.
        for (int64_t i = from; i < GetGlyphCount() && GetGlyph(i)->m_Line == firstLine; ++i)
            MoveGlyph(GetGlyph(i), -advance, 0);
    } else if (from < GetGlyphCount()) {
        // The line that held the end of the range now joins the first one. Removing "b", the
        // newline and "c" from "ab", "cd" puts "d" where "b" stood. Later lines keep their x and
        // only move up, and line numbers drop by the newlines removed.
        const int64_t joinLine = GetGlyph(from)->m_Line;
        const double dx = keptX - GetGlyph(from)->GetTranslateX() / 96.0;
        for (int64_t i = from; i < GetGlyphCount(); ++i) {
            CQV_MivoObjectGlyph* g = GetGlyph(i);
            MoveGlyph(g, g->m_Line == joinLine ? dx : 0, -height);
            g->SetLine(g->m_Line - newlines);
        }
    }
    m_Cursor = m_SelectionEnd = from;
    return advance;
}

// Types a glyph: it replaces the selection, gets a place and a line, pushes the following glyphs
// aside, and then the whole text is laid out again. The text owns the glyph afterwards. Replaced
// glyphs go to the undo action, if there is one.
bool CQV_MivoObjectGroupText::AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo)
{
    if (!glyph)
        return false;
    PrepareGlyph(glyph);
    int64_t from, to;
    GetSelectionRange(&from, &to);
    RemoveRange(from, to, undo);
    const int64_t index = from;

    int64_t line = 1;
    double x = 0;
    if (index > 0) {
        const CQV_MivoObjectGlyph* prev = GetGlyph(index - 1);
        line = prev->m_Line + (prev->IsNewline() ? 1 : 0);
        for (int64_t i = index - 1; i >= 0 && GetGlyph(i)->m_Line == line; --i)
            x += GetGlyph(i)->m_AdvanceWidth;
    }
    m_Cursor = m_SelectionEnd = index + 1;
    // The glyph's own place is set from the summed advances before it, and it is raised by its
    // ascent.
    MoveGlyph(glyph, x, -glyph->m_Ascent);
    glyph->SetLine(line);
    m_Children.insert(m_Children.begin() + index, glyph);
    Invalidate();

    if (!glyph->IsNewline()) {
        // This needs the line number and the insertion above, because ShiftLineAfter compares its
        // neighbours with the glyph at index.
        ShiftLineAfter(index, glyph->m_AdvanceWidth);
    } else {
        // A newline splits the line: what stood behind it goes back by x to the line start, and
        // everything after the newline moves down by the tallest glyph of that moved part. Each of
        // these glyphs goes one line further.
        double tallest = 0;
        int64_t i = index + 1;
        for (; i < GetGlyphCount() && GetGlyph(i)->m_Line == line; ++i)
            tallest = std::max(tallest, GetGlyph(i)->GetLineHeight());
        const int64_t endOfLine = i;
        for (i = index + 1; i < GetGlyphCount(); ++i) {
            CQV_MivoObjectGlyph* g = GetGlyph(i);
            MoveGlyph(g, i < endOfLine ? -x : 0, tallest);
            g->SetLine(g->m_Line + 1);
        }
    }
    JustifyLines();
    PositionLines(1);
    ReapplyTransform();

    // The first glyph fixes the caret's x for the case of no glyph to measure, converting inches
    // by 96.
    if (GetGlyphCount() == 1)
        m_EmptyCaret.left = m_EmptyCaret.right = Mivo_GetTextInsertPoint().x * 96.0;
    if (glyph->IsNewline()) {
        double x1, y1, x2, y2;
        glyph->GetCellExtents(&x1, &y1, &x2, &y2, true);
        const double h = glyph->GetLineHeight() * 96.0;
        // Puts the caret one line below the newline, for GetCursorRect to use while nothing
        // follows it. With y1 at 100 and a line height of 0.5 inch, h is 48, so the caret runs
        // from 148 to 196.
        m_EmptyCaret.top = y1 + h;
        m_EmptyCaret.bottom = m_EmptyCaret.top + h;
    }
    glyph->UpdateParentBounds();
    return true;
}

// Inserts a glyph that already has its line number, without the full layout of AddGlyph. The
// selection is replaced and deleted without undo, and the cursor ends behind the glyph, so
// repeated calls on a new text append in order.
bool CQV_MivoObjectGroupText::InsertGlyph(CQV_MivoObjectGlyph* glyph)
{
    if (!glyph)
        return false;
    glyph->m_pParent = this;
    int64_t from, to;
    GetSelectionRange(&from, &to);
    double removed = 0;
    for (int64_t i = from; i < to; ++i) {
        removed += GetGlyph(i)->m_AdvanceWidth;
        GetGlyph(i)->m_pParent = nullptr;
        delete GetGlyph(i);
    }
    m_Children.erase(m_Children.begin() + from, m_Children.begin() + to);
    m_Cursor = m_SelectionEnd = from + 1;
    m_Children.insert(m_Children.begin() + from, glyph);
    // Every following glyph moves by the same amount, on whatever line it is. Replacing a width of
    // 0.5 by 0.3 moves them left by 0.2.
    const double dx = glyph->m_AdvanceWidth - removed;
    for (int64_t i = from + 1; i < GetGlyphCount(); ++i)
        MoveGlyph(GetGlyph(i), dx, 0);
    // True only for a glyph put at the end with nothing removed. The very first glyph takes the
    // full path instead.
    const bool appended = from + 1 == GetGlyphCount() && to == from && GetGlyphCount() > 1;
    glyph->ApplyMatrix(m_Transform, kMivoXfNoParentBounds);
    Mivo_MoveTextInsertPoint(glyph->m_AdvanceWidth, 0.0);
    if (appended) {
        // Readers append glyph after glyph: grow the bounds instead of recomputing.
        if (!mivo_rect::IsZero(glyph->m_NodeBounds)) {
            if (mivo_rect::IsZero(m_NodeBounds)) {
                m_NodeBounds = glyph->m_NodeBounds;
                m_Bounds = glyph->m_Bounds;
            } else {
                mivo_rect::Unite(m_NodeBounds, glyph->m_NodeBounds);
                mivo_rect::Unite(m_Bounds, glyph->m_Bounds);
            }
            NoteBoundsChanged();
        }
    } else {
        ReapplyTransform();
    }
    return true;
}

// Deletes the selection, or with none the glyph before the cursor for flag 1 and the one behind it
// otherwise. Returns how many glyphs went, 0 when there is nothing on that side.
int64_t CQV_MivoObjectGroupText::DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo)
{
    if (GetGlyphCount() == 0)
        return 0;
    double x1, y1, x2, y2;
    GetGlyph(0)->GetCellExtents(&x1, &y1, &x2, &y2, true);
    // Taken before anything is removed, so that the caret still has a place if the last glyph
    // goes.
    m_EmptyCaret = CQV_Rect<double>{x1, y1, x2, y2};
    int64_t from, to;
    GetSelectionRange(&from, &to);
    // The cursor may stand behind the last glyph, which is then used instead.
    const int64_t firstLine = GetGlyph(std::min(from, GetGlyphCount() - 1))->m_Line;
    int64_t removedCount = 0;
    if (from == to) {
        const bool backspace = flags & 1;
        int64_t index;
        if (backspace) {
            if (from == 0)
                return 0;
            index = from - 1;
        } else {
            if (from >= GetGlyphCount())
                return 0;
            index = from;
        }
        CQV_MivoObjectGlyph* g = GetGlyph(index);
        const double adv = g->m_AdvanceWidth;
        const int64_t line = g->m_Line;
        const bool newline = g->IsNewline();
        const double height = g->GetLineHeight();
        const double nx = g->GetTranslateX() / 96.0;
        RemoveGlyphs(index, index + 1, undo);
        if (newline) {
            // The next line moves right to where the newline stood and joins its line. All later
            // glyphs go up by its height and one line back.
            for (int64_t i = index; i < GetGlyphCount(); ++i) {
                CQV_MivoObjectGlyph* f = GetGlyph(i);
                MoveGlyph(f, f->m_Line == line + 1 ? nx : 0, -height);
                f->SetLine(f->m_Line - 1);
            }
        } else {
            for (int64_t i = index; i < GetGlyphCount() && GetGlyph(i)->m_Line == line; ++i)
                MoveGlyph(GetGlyph(i), -adv, 0);
        }
        RefreshFromLine(std::min(firstLine, line));
        if (backspace) {
            Mivo_MoveTextInsertPoint(-adv, 0.0);
            m_Cursor = std::max<int64_t>(0, from - 1);
            m_SelectionEnd = m_Cursor;
        }
        removedCount = 1;
    } else {
        const double adv = RemoveRange(from, to, undo);
        RefreshFromLine(firstLine);
        Mivo_MoveTextInsertPoint(-adv, 0.0);
        removedCount = to - from;
    }
    Invalidate();
    return removedCount;
}

void CQV_MivoObjectGroupText::SelectAllGlyphs()
{
    m_Editing = true;
    m_Cursor = 0;
    m_SelectionEnd = GetGlyphCount();
}

// Gives the side of the first glyph hit, negative or positive, or 0 when the point is on none.
int CQV_MivoObjectGroupText::HitTestGlyphSide(double x, double y) const
{
    for (int64_t i = 0; i < GetGlyphCount(); ++i)
        if (int side = GetGlyph(i)->HitSide(x, y))
            return side;
    return 0;
}

CQV_MivoObjectGlyph* CQV_MivoObjectGroupText::FindGlyphAt(double x, double y) const
{
    for (int64_t i = 0; i < GetGlyphCount(); ++i)
        if (GetGlyph(i)->HitSide(x, y) != 0)
            return GetGlyph(i);
    return nullptr;
}

void CQV_MivoObjectGroupText::SetCursor(int64_t index)
{
    m_Cursor = m_SelectionEnd = std::clamp<int64_t>(index, 0, GetGlyphCount());
}

// Only the sign of step counts, and 0 moves back like a negative one. It is always one glyph at
// most, and the selection collapses even at the ends of the text. The insert point follows by the
// advance of the glyph passed over.
void CQV_MivoObjectGroupText::MoveCursor(int step)
{
    const int64_t n = GetGlyphCount();
    m_Cursor = std::clamp<int64_t>(m_Cursor, 0, n);
    double offset = 0;
    if (step < 1) {
        if (m_Cursor >= 1) {
            --m_Cursor;
            // Read after the decrement, so this is the glyph that the cursor has just passed going
            // left.
            offset = -GetGlyph(m_Cursor)->m_AdvanceWidth;
        }
    } else if (m_Cursor < n) {
        offset = GetGlyph(m_Cursor)->m_AdvanceWidth;
        ++m_Cursor;
    }
    m_SelectionEnd = m_Cursor;
    Mivo_MoveTextInsertPoint(offset, 0.0);
}

// Moves to the line above, to the nearest glyph that starts at or left of the current one. On the
// first line, or with toStart, the cursor goes to 0.
void CQV_MivoObjectGroupText::MoveCursorUp(bool toStart)
{
    const int64_t n = GetGlyphCount();
    m_Cursor = std::clamp<int64_t>(m_Cursor, 0, n);
    int64_t target = 0;
    if (!toStart && n > 0 && GetGlyph(n - 1)->m_Line > 1) {
        if (m_Cursor >= n)
            m_Cursor = n - 1;
        const CQV_MivoObjectGlyph* ref = GetGlyph(m_Cursor);
        if (ref->m_Line > 1) {
            const double refLeft = ref->HiliteBox()->m_Bounds.left;
            // Going backwards, the first match is the closest: with lefts at 0, 10 and 20 above
            // and the current one at 12, the glyph at 10 is taken. Glyph 0 needs no test because
            // target is already 0.
            for (int64_t i = m_Cursor; i >= 1; --i) {
                const CQV_MivoObjectGlyph* g = GetGlyph(i);
                if (g->m_Line == ref->m_Line - 1 && g->HiliteBox()->m_Bounds.left <= refLeft) {
                    target = i;
                    break;
                }
            }
        }
    }
    m_Cursor = m_SelectionEnd = target;
}

// Mirrors MoveCursorUp: searches forward for the first glyph on the next line that starts at or
// right of the current one. A cursor behind the last glyph is measured by that glyph. With toEnd,
// or on the last line, it goes to the end of the text.
void CQV_MivoObjectGroupText::MoveCursorDown(bool toEnd)
{
    const int64_t n = GetGlyphCount();
    m_Cursor = std::clamp<int64_t>(m_Cursor, 0, n);
    int64_t target = n;
    if (!toEnd && n > 0 && GetGlyph(n - 1)->m_Line > 1) {
        const CQV_MivoObjectGlyph* ref = GetGlyph(m_Cursor < n ? m_Cursor : n - 1);
        const double refLeft = ref->HiliteBox()->m_Bounds.left;
        for (int64_t i = m_Cursor; i < n; ++i) {
            const CQV_MivoObjectGlyph* g = GetGlyph(i);
            if (g->m_Line == ref->m_Line + 1 && g->HiliteBox()->m_Bounds.left >= refLeft) {
                target = i;
                break;
            }
        }
    }
    m_Cursor = m_SelectionEnd = target;
}

// Takes the caret from the glyph before the cursor, as the cursor usually follows what was typed.
// At the start, or right after a newline, the glyph behind the cursor is measured instead.
void CQV_MivoObjectGroupText::GetCursorRect(double* left, double* top, double* right, double* bottom) const
{
    const int64_t n = GetGlyphCount();
    const int64_t c = std::clamp<int64_t>(m_Cursor, 0, n);
    auto fromCaret = [&]() {
        *left = m_EmptyCaret.left;
        *top = m_EmptyCaret.top;
        *right = m_EmptyCaret.right;
        *bottom = m_EmptyCaret.bottom;
    };
    double x1, y1, x2, y2;
    if (n == 0) {
        fromCaret();
        return;
    }
    if (c == 0) {
        GetGlyph(0)->GetCellExtents(&x1, &y1, &x2, &y2, true);
    } else if (!GetGlyph(c - 1)->IsNewline()) {
        GetGlyph(c - 1)->GetCellExtents(&x1, &y1, &x2, &y2, false);
    } else if (c < n) {
        GetGlyph(c)->GetCellExtents(&x1, &y1, &x2, &y2, true);
    } else {
        // Behind a closing newline there is no glyph to measure, so the place AddGlyph stored for
        // the new line is used.
        fromCaret();
        return;
    }
    *left = x1;
    *top = y1;
    *right = x2;
    *bottom = y2;
}

// Switches editing on even when no glyph is hit, in which case the cursor stays. A hit on the
// negative side of glyph 3 gives cursor 3, on the other side 4.
CQV_MivoObjectGlyph* CQV_MivoObjectGroupText::SetCursorAtPoint(double x, double y)
{
    m_Editing = true;
    for (int64_t i = 0; i < GetGlyphCount(); ++i) {
        const int side = GetGlyph(i)->HitSide(x, y);
        if (side != 0) {
            m_Cursor = m_SelectionEnd = side < 0 ? i : i + 1;
            return GetGlyph(i);
        }
    }
    return nullptr;
}

// Moves only the selection's end. The cursor stays as the fixed side, so the selection may run
// either way and GetSelectionRange sorts it.
CQV_MivoObjectGlyph* CQV_MivoObjectGroupText::ExtendSelectionToPoint(double x, double y)
{
    for (int64_t i = 0; i < GetGlyphCount(); ++i) {
        const int side = GetGlyph(i)->HitSide(x, y);
        if (side != 0) {
            m_SelectionEnd = side < 0 ? i : i + 1;
            return GetGlyph(i);
        }
    }
    return nullptr;
}

void CQV_MivoObjectGroupText::DrawSelection(CQV_MivoGfxContext& context, uint64_t flags)
{
    int64_t from, to;
    GetSelectionRange(&from, &to);
    if (!m_Editing || from == to)
        return;
    for (int64_t i = from; i < to; ++i)
        GetGlyph(i)->DrawHiliteBox(context, flags);
}

void CQV_MivoObjectGroupText::SetOrigin(double x, double y)
{
    m_Origin = {x, y};
    // Each call adds another point to the track, while m_Origin holds only the latest.
    m_OriginTrack.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, x, y));
}

// Unlike ApplyMatrix, m stands for the whole transform here: it is not combined with m_Transform,
// and storing it replaces the old one.
void CQV_MivoObjectGroupText::TransformGlyphs(const double* m, bool store)
{
    for (CQV_MivoObject* c : m_Children)
        c->ApplyMatrix(m, kMivoXfNoParentBounds);
    if (store)
        Mivo_MatrixCopy(m, m_Transform);
    UpdateBoundsFromChildren();
}

void CQV_MivoObjectGroupText::SetJustification(int justification)
{
    if (justification == m_Justification)
        return;
    Invalidate();
    m_Justification = justification;
    JustifyLines();
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetFullJustifyOptions(const QV_TEXT_JUSTIFICATION& options)
{
    if (options == m_FullJustify)
        return;
    m_FullJustify = options;
    // The options only matter for justification 3. In other modes they are kept for later and no
    // layout is done.
    if (m_Justification == 3) {
        Invalidate();
        JustifyLines();
        ReapplyTransform();
    }
}

void CQV_MivoObjectGroupText::SetLineSpacing(double inches)
{
    Invalidate();
    m_LineSpacing = inches;
    PositionLines(1);
    JustifyLines();
    ReapplyTransform();
}

// Runs fn on each glyph of the range, pushing the rest of its line by the change of
// its advance.
template <typename Fn>
void CQV_MivoObjectGroupText::ForRangeShifting(bool all, Fn&& fn)
{
    int64_t from, to;
    // The range is settled before the loop, so fn must not add or remove glyphs.
    GetRange(all, &from, &to);
    for (int64_t i = from; i < to; ++i) {
        CQV_MivoObjectGlyph* g = GetGlyph(i);
        const double before = g->m_AdvanceWidth;
        fn(g);
        // Later glyphs of the range are pushed before their own turn, so the changes add up: if
        // two neighbours each grow by 0.1, the third ends 0.2 further right.
        ShiftLineAfter(i, g->m_AdvanceWidth - before);
    }
}

// Lays out from the first line of the range on, since earlier lines are unaffected. The null test
// covers an empty text and a cursor behind the last glyph.
void CQV_MivoObjectGroupText::SetFixScaleMode(int mode, bool all)
{
    int64_t from, to;
    GetRange(all, &from, &to);
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetFixScaleMode(mode, false); });
    if (GetGlyph(from))
        PositionLines(GetGlyph(from)->m_Line);
    JustifyLines();
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetFontSize(int flags, bool all, double size)
{
    int64_t from, to;
    GetRange(all, &from, &to);
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetFontSize(false, 0, size); });
    if (GetGlyph(from))
        PositionLines(GetGlyph(from)->m_Line);
    // Flag 2 leaves out the justification, so the caller has to do it later. SetFontWidth reads
    // the flag in the same way.
    if (!(flags & 2))
        JustifyLines();
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetFontWidth(int flags, bool all, double factor)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetFontWidth(true, factor); });
    if (!(flags & 2))
        JustifyLines();
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetTracking(bool all, double factor)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetTracking(factor); });
    JustifyLines();
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetVerticalOffset(bool all, double inches)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetVerticalOffset(true, inches); });
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetGlyphRotate(bool all, double degrees)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetRotate(degrees); });
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetGlyphSkew(bool all, double degrees)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetSkew(degrees); });
    ReapplyTransform();
}

void CQV_MivoObjectGroupText::SetIndependentSkew(bool flag, bool all)
{
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) { g->SetIndependentSkew(flag); });
    ReapplyTransform();
}

// Changes the font with justification and fits taken off first, so that the new advances are
// measured on plain lines. The layout is then redone and the fits are put back. The selection is
// the same afterwards.
bool CQV_MivoObjectGroupText::SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all)
{
    if (m_Justification != 0) {
        const int keep = m_Justification;
        SetJustification(0);
        // Set directly and not through SetJustification, which would justify the old glyphs again
        // at once. RefreshFromLine does it after the font has changed.
        m_Justification = keep;
    }
    int64_t from, to;
    GetRange(all, &from, &to);
    std::vector<int> modes;
    bool anyFit = false;
    for (int64_t i = from; i < to; ++i) {
        modes.push_back(GetGlyph(i)->m_FixScaleMode);
        anyFit = anyFit || modes.back() != 0;
    }
    if (anyFit) {
        // Clear the fits of exactly this range, whatever "all" says.
        const int64_t c = m_Cursor, e = m_SelectionEnd;
        // SetFixScaleMode is told to use the selection, so the range is made the selection for the
        // length of the call.
        m_Cursor = from;
        m_SelectionEnd = to;
        SetFixScaleMode(0, false);
        m_Cursor = c;
        m_SelectionEnd = e;
    }
    ForRangeShifting(all, [&](CQV_MivoObjectGlyph* g) {
        g->m_PreviousFixScaleMode = 0;
        g->SetFont(font, context);
    });
    if (GetGlyph(from))
        RefreshFromLine(GetGlyph(from)->m_Line);
    else
        RefreshFromLine(1);
    const int64_t c = m_Cursor, e = m_SelectionEnd;
    if (anyFit) {
        size_t k = 0;
        // Puts the modes back in runs of equal value, which saves a layout per glyph. Modes 1, 1,
        // 0, 2 from index 4 on give the ranges 4 to 6, 6 to 7 and 7 to 8.
        while (k < modes.size()) {
            size_t j = k;
            while (j < modes.size() && modes[j] == modes[k])
                ++j;
            m_Cursor = from + static_cast<int64_t>(k);
            m_SelectionEnd = from + static_cast<int64_t>(j);
            SetFixScaleMode(modes[k], false);
            k = j;
        }
    }
    m_Cursor = c;
    m_SelectionEnd = e;
    return true;
}

// The argument only supplies the size factor, with 1.0 meaning no change. The glyph resized is the
// one just before the selection's end, or the first one when the end is 0: an end of 4 gives the
// range 3 to 4.
void CQV_MivoObjectGroupText::ApplyPendingFontSize(CQV_MivoObjectGlyph* glyph)
{
    if (!glyph || GetGlyphCount() == 0 || glyph->m_PendingFontSize == 1.0)
        return;
    const int64_t c = m_Cursor, e = m_SelectionEnd;
    const int64_t end = std::clamp<int64_t>(m_SelectionEnd, 1, GetGlyphCount());
    m_Cursor = end - 1;
    m_SelectionEnd = end;
    SetFontSize(0, false, glyph->m_PendingFontSize);
    m_Cursor = c;
    m_SelectionEnd = e;
}

// With no selection the properties come from the glyph before the cursor, or from the first one at
// the start of the text. An empty text adds none, but Collect still runs on the cleared list.
void CQV_MivoObjectGroupText::CollectRangeGlyphs(CQV_MivoTextProperties& props)
{
    int64_t from, to;
    GetSelectionRange(&from, &to);
    props.ClearGlyphs();
    if (from == to) {
        if (CQV_MivoObjectGlyph* g = GetGlyph(from > 0 ? from - 1 : 0))
            props.AddGlyph(g);
    } else {
        for (int64_t i = from; i < to; ++i)
            props.AddGlyph(GetGlyph(i));
    }
    props.Collect();
}

// Copies the text with clones of its glyphs, and the caller owns the result. Flag 2 also keeps the
// unique id, and flag 1 the transform and bounds. The copy is never in editing state.
CQV_MivoObject* CQV_MivoObjectGroupText::Clone(int flags, int attrFlags)
{
    auto* t = static_cast<CQV_MivoObjectGroupText*>(NewInstance());
    if (flags & 2)
        t->m_UniqueId = m_UniqueId;
    t->m_Origin = m_Origin;
    t->m_Editing = false;
    CopyAttributesTo(t, attrFlags);
    for (CQV_MivoObject* c : m_Children) {
        auto* g = static_cast<CQV_MivoObjectGlyph*>(c->Clone(flags, attrFlags));
        // Set before the insertion because InsertGlyph keeps whatever line it finds. Each clone
        // lands behind the last, so the order is the same as here.
        g->m_Line = static_cast<CQV_MivoObjectGlyph*>(c)->m_Line;
        t->InsertGlyph(g);
    }
    if (flags & 1) {
        Mivo_MatrixCopy(m_Transform, t->m_Transform);
        t->m_Bounds = m_Bounds;
        t->m_NodeBounds = m_NodeBounds;
    }
    // The transform arrives only after the glyphs were inserted, so they have to be brought under
    // it now.
    t->ReapplyTransform();
    return t;
}
