// Vertical text: one column of cells, each as tall as its glyph's font size.
#include <algorithm>

#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectText_p.h"

// Keeps a column of glyphs stacked downwards, each placed below the summed font sizes of those
// before it. Insertion and deletion resolve the cursor and selection into an index range, take
// that range out, shift the glyphs after it by the height difference, re-apply the transform and
// move the document's insertion point. Format setters run over a range instead, and those that
// change the stacking also shift what follows. The cursor rectangle comes from a glyph's cell, or
// from one saved by deletion once the text is empty.
CQV_MivoObjectGroupTextVertical::CQV_MivoObjectGroupTextVertical() { m_TextKind = 1; }

double CQV_MivoObjectGroupTextVertical::SumFontSizes(int64_t from, int64_t to) const
{
    double sum = 0;
    for (int64_t i = from; i < to; ++i)
        sum += GetGlyph(i)->m_FontSize;
    return sum;
}

// Replaces the selection, or inserts at the cursor when the range is empty; a null glyph returns
// false before anything changes.
bool CQV_MivoObjectGroupTextVertical::AddGlyph(CQV_MivoObjectGlyph* glyph, CQV_UndoAction_Mivo* undo)
{
    if (!glyph)
        return false;
    PrepareGlyph(glyph);
    int64_t from, to;
    GetSelectionRange(&from, &to);
    // Measured while the glyphs are still in the list, since their sizes cannot be summed after
    // the removal.
    const double removed = SumFontSizes(from, to);
    RemoveGlyphs(from, to, undo);

    m_Cursor = m_SelectionEnd = from + 1;
    MoveGlyph(glyph, -glyph->GetWidth() / 2.0, SumFontSizes(0, from));
    glyph->SetLine(1);
    m_Children.insert(m_Children.begin() + from, glyph);
    Invalidate();
    // Replacing two glyphs of size 12 with one of 18 gives 18 - 24 = -6, so the rest moves up by
    // 6; with no selection it moves down by 18.
    const double dy = glyph->m_FontSize - removed;
    for (int64_t i = from + 1; i < GetGlyphCount(); ++i)
        MoveGlyph(GetGlyph(i), 0, dy);
    ReapplyTransform();
    Mivo_MoveTextInsertPoint(0.0, glyph->m_FontSize);
    glyph->UpdateParentBounds();
    return true;
}

// Unlike AddGlyph, this takes no undo action, deletes the replaced glyphs itself and does not
// position the new one, only those after it.
bool CQV_MivoObjectGroupTextVertical::InsertGlyph(CQV_MivoObjectGlyph* glyph)
{
    if (!glyph)
        return false;
    glyph->m_pParent = this;
    int64_t from, to;
    GetSelectionRange(&from, &to);
    const double removed = SumFontSizes(from, to);
    for (int64_t i = from; i < to; ++i) {
        GetGlyph(i)->m_pParent = nullptr;
        delete GetGlyph(i);
    }
    // Until this erase the list still holds the deleted pointers, so nothing may walk it earlier.
    m_Children.erase(m_Children.begin() + from, m_Children.begin() + to);
    m_Cursor = m_SelectionEnd = from + 1;
    m_Children.insert(m_Children.begin() + from, glyph);
    const double dy = glyph->m_FontSize - removed;
    for (int64_t i = from + 1; i < GetGlyphCount(); ++i)
        MoveGlyph(GetGlyph(i), 0, dy);
    ReapplyTransform();
    Mivo_MoveTextInsertPoint(0.0, glyph->m_FontSize);
    glyph->UpdateParentBounds();
    return true;
}

int64_t CQV_MivoObjectGroupTextVertical::DeleteAtCursor(int flags, CQV_UndoAction_Mivo* undo)
{
    if (GetGlyphCount() == 0)
        return 0;
    double x1, y1, x2, y2;
    // Saved before the removal, because GetCursorRect has no glyph left to ask once the text is
    // empty.
    GetGlyph(0)->GetCellExtents(&x1, &y1, &x2, &y2, true);
    m_EmptyCaret = CQV_Rect<double>{x1, y1, x2, y2};
    int64_t from, to;
    GetSelectionRange(&from, &to);
    const bool backspace = flags & 1;
    bool moveInsertion = true;
    if (from == to) {
        if (backspace) {
            if (from == 0)
                return 0;
            // With the cursor at 3, backspace removes range [2, 3) and the insertion point moves
            // up; forward delete removes [3, 4) and leaves it in place.
            from -= 1;
        } else {
            if (from >= GetGlyphCount())
                return 0;
            to = from + 1;
            moveInsertion = false;
        }
        if (backspace)
            to = from + 1;
    }
    const double height = SumFontSizes(from, to);
    RemoveGlyphs(from, to, undo);
    for (int64_t i = from; i < GetGlyphCount(); ++i)
        MoveGlyph(GetGlyph(i), 0, -height);
    m_Cursor = m_SelectionEnd = from;
    ReapplyTransform();
    if (moveInsertion)
        Mivo_MoveTextInsertPoint(0.0, -height);
    Invalidate();
    return to - from;
}

void CQV_MivoObjectGroupTextVertical::GetCursorRect(double* left, double* top, double* right, double* bottom) const
{
    const int64_t n = GetGlyphCount();
    const int64_t c = std::clamp<int64_t>(m_Cursor, 0, n);
    if (n == 0) {
        *left = m_EmptyCaret.left;
        *top = m_EmptyCaret.top;
        *right = m_EmptyCaret.right;
        *bottom = m_EmptyCaret.bottom;
        return;
    }
    // Past the last glyph there is no cell at the cursor, so the last glyph is asked with the flag
    // off.
    if (c < n)
        GetGlyph(c)->GetCellExtents(left, top, right, bottom, true);
    else
        GetGlyph(n - 1)->GetCellExtents(left, top, right, bottom, false);
}

// Runs fn on each glyph of the range, keeping it centred and moving the glyphs
// below by the change of its height.
template <typename Fn>
void CQV_MivoObjectGroupTextVertical::Restack(bool all, Fn&& fn)
{
    int64_t from, to;
    GetRange(all, &from, &to);
    for (int64_t i = from; i < to; ++i) {
        CQV_MivoObjectGlyph* g = GetGlyph(i);
        // Taken before fn runs, which may change both; a width going from 10 to 14 then shifts the
        // glyph by -2 to stay centred.
        const double w0 = g->GetWidth(), h0 = g->GetHeight();
        fn(g);
        const double w1 = g->GetWidth(), h1 = g->GetHeight();
        MoveGlyph(g, (w0 - w1) * 0.5, h1 - h0);
        // Runs to the end of the text, not of the range, and shifts add up over the changed
        // glyphs.
        for (int64_t k = i + 1; k < GetGlyphCount(); ++k)
            MoveGlyph(GetGlyph(k), 0, h1 - h0);
    }
    ReapplyTransform();
}

// Runs fn on each glyph of the range, then re-applies the text's transform.
template <typename Fn>
void CQV_MivoObjectGroupTextVertical::ApplyToRange(bool all, Fn&& fn)
{
    int64_t from, to;
    GetRange(all, &from, &to);
    for (int64_t i = from; i < to; ++i)
        fn(GetGlyph(i));
    ReapplyTransform();
}

void CQV_MivoObjectGroupTextVertical::SetFixScaleMode(int mode, bool all)
{
    Restack(all, [&](CQV_MivoObjectGlyph* g) { g->SetFixScaleMode(mode, false); });
}

void CQV_MivoObjectGroupTextVertical::SetFontSize(int, bool all, double size)
{
    Restack(all, [&](CQV_MivoObjectGlyph* g) { g->SetFontSize(false, 0, size); });
}

void CQV_MivoObjectGroupTextVertical::SetFontWidth(int, bool all, double factor)
{
    // Cell height follows the font size, so a new width needs no restacking.
    ApplyToRange(all, [&](CQV_MivoObjectGlyph* g) { g->SetFontWidth(true, factor); });
}

void CQV_MivoObjectGroupTextVertical::SetVerticalOffset(bool all, double inches)
{
    ApplyToRange(all, [&](CQV_MivoObjectGlyph* g) { g->SetVerticalOffset(true, inches); });
}

void CQV_MivoObjectGroupTextVertical::SetTracking(bool all, double factor)
{
    int64_t from, to;
    GetRange(all, &from, &to);
    for (int64_t i = from; i < to; ++i) {
        CQV_MivoObjectGlyph* g = GetGlyph(i);
        const double before = g->m_AdvanceWidth;
        g->SetTracking(factor);
        // Tracking shows up in the advance width, so its change is what the following glyphs move
        // by.
        for (int64_t k = i + 1; k < GetGlyphCount(); ++k)
            MoveGlyph(GetGlyph(k), 0, g->m_AdvanceWidth - before);
    }
    ReapplyTransform();
}

bool CQV_MivoObjectGroupTextVertical::SetFont(CQV_MivoFontRef* font, CQV_MivoLibraryContext* context, bool all)
{
    ApplyToRange(all, [&](CQV_MivoObjectGlyph* g) { g->SetFont(font, context); });
    return true;
}
