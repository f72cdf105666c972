// The mat's side of its native view: the view's paint, the blinking text cursor, the
// zoom wheel and the edit keys.

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

// Paints the mat by copying the offscreen surface to the view's target and stroking the text
// cursor over it, and answers the view's cursor, zoom wheel and edit requests. The page's
// selection holds whether a cursor is shown at all, while m_bTextCursorOn holds the current blink
// phase. The cursor line is kept in document coordinates and converted to view pixels at each
// stroke, so zoom and scroll need no update of it. Wheel and edit keys are passed on to the
// workspace.
void CQV_MivoControlMatUI::PaintToContext(CQV_MivoMatPaintTarget& target)
{
    // Only a paint in mode 4 advances the blink. It flips the phase before the stroke below, so
    // this paint already shows the new phase.
    if (m_ViewMode == 4)
        BlinkTextCursor();
    const CQV_Rect<long> visible = target.GetVisibleRect();
    target.DrawSurface(m_GfxOffscreen.GetSurface(), visible.left, visible.top);
    if (m_bTextCursorOn)
        StrokeTextCursor(target);
    // The mode counts for one paint; a later paint that finds it at 0 redraws the cursor in its
    // present phase.
    m_ViewMode = 0;
}

// The cursor is stroked on the paint target and not on the offscreen surface, so this image is
// made without it.
cairo_surface_t* CQV_MivoControlMatUI::CreateViewImage()
{
    return CopyImageSurface(m_GfxOffscreen.GetSurface());
}

bool CQV_MivoControlMatUI::IsPageTextCursorShown() const
{
    const CQV_MivoPage* page = GetPage();
    return page && page->m_Selection.m_bTextCursor;
}

// Acts only on a change of state: asking for the state the page already has does nothing, so the
// blink phase is not restarted.
void CQV_MivoControlMatUI::ShowTextCursor(bool on)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    // A reference, so that the assignments below change the page's own flag, which BlinkTextCursor
    // reads through IsPageTextCursorShown.
    bool& shown = page->m_Selection.m_bTextCursor;
    if (on && !shown) {
        m_bTextCursorOn = true;
        shown = true;
        if (m_pView)
            m_pView->ShowTextCursor(true);
    } else if (!on && shown) {
        if (m_pView)
            m_pView->ShowTextCursor(false);
        m_bTextCursorOn = false;
        // Off before the repaint, so that the blink of that paint leaves it off.
        shown = false;
        RepaintTextLayer();
    }
}

// Keeps the line and a box around it with 8 units of margin, whichever end comes first. A line
// from (10.7, 20.2) to (10.7, 40.9) is cut to whole numbers and gives the box 2, 12, 18, 48.
void CQV_MivoControlMatUI::SetTextCursorLine(double x1, double y1, double x2, double y2)
{
    m_TextCursorLine[0] = x1;
    m_TextCursorLine[1] = y1;
    m_TextCursorLine[2] = x2;
    m_TextCursorLine[3] = y2;
    const long l1 = long(x1), t1 = long(y1), l2 = long(x2), t2 = long(y2);
    m_TextCursorBox = CQV_Rect<long>(std::min(l1, l2) - 8, std::min(t1, t2) - 8, std::max(l1, l2) + 8,
                                     std::max(t1, t2) + 8);
}

void CQV_MivoControlMatUI::UpdateTextCursor()
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    // The insertion point is refreshed for any selection; the cursor line below changes only when
    // exactly one text group is selected, and otherwise keeps its last value.
    if (const CQV_MivoData* document = GetDocument())
        document->GetTextInsertPoint(&m_TextInsertX, &m_TextInsertY);
    if (page->m_Selection.m_Objects.size() != 1)
        return;
    const auto* text = dynamic_cast<const CQV_MivoObjectGroupText*>(page->m_Selection.m_Objects.front());
    if (!text)
        return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    text->GetCursorRect(&x1, &y1, &x2, &y2);
    SetTextCursorLine(x1, y1, x2, y2);
}

// Scales by the zoom, adds the origin, cuts to whole pixels and only then subtracts the scroll, so
// scrolling shifts the line by whole pixels. With x 100.5, zoom 2, origin 10 and scroll 30, 211
// becomes 181.
void CQV_MivoControlMatUI::TextCursorViewLine(long* x1, long* y1, long* x2, long* y2) const
{
    *x1 = long(std::trunc(m_TextCursorLine[0] * m_Zoom + double(m_OriginX))) - long(m_ScrollX);
    *y1 = long(std::trunc(m_TextCursorLine[1] * m_Zoom + double(m_OriginY))) - long(m_ScrollY);
    *x2 = long(std::trunc(m_TextCursorLine[2] * m_Zoom + double(m_OriginX))) - long(m_ScrollX);
    *y2 = long(std::trunc(m_TextCursorLine[3] * m_Zoom + double(m_OriginY))) - long(m_ScrollY);
}

void CQV_MivoControlMatUI::StrokeTextCursor(CQV_MivoMatPaintTarget& target)
{
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TextCursorViewLine(&x1, &y1, &x2, &y2);
    // This box is relative to the view; the offset of the visible rectangle is added only for the
    // stroke.
    m_TextCursorViewBox =
        CQV_Rect<long>(std::min(x1, x2) - 8, std::min(y1, y2) - 8, std::max(x1, x2) + 8, std::max(y1, y2) + 8);
    const CQV_Rect<long> visible = target.GetVisibleRect();
    // Pixel centres, so that a 1-pixel line covers exactly one column or row.
    target.StrokeLine(double(x1 + visible.left) + 0.5, double(y1 + visible.top) + 0.5,
                      double(x2 + visible.left) + 0.5, double(y2 + visible.top) + 0.5);
}

void CQV_MivoControlMatUI::BlinkTextCursor()
{
    if (const CQV_MivoData* document = GetDocument())
        document->GetTextInsertPoint(&m_TextInsertX, &m_TextInsertY);
    // A repaint after the cursor was switched off must not bring it back.
    if (!IsPageTextCursorShown()) {
        m_bTextCursorOn = false;
        return;
    }
    m_bTextCursorDrawn = m_bTextCursorOn;
    m_bTextCursorOn = !m_bTextCursorOn;
}

// Draws in the current phase and flips afterwards, so the next call shows the other one. Copying
// the surface first wipes the cursor of the previous call, which is what makes the off phase
// visible.
void CQV_MivoControlMatUI::DrawTextCursor(CQV_MivoMatPaintTarget& target)
{
    if (const CQV_MivoData* document = GetDocument())
        document->GetTextInsertPoint(&m_TextInsertX, &m_TextInsertY);
    const CQV_Rect<long> visible = target.GetVisibleRect();
    target.DrawSurface(m_GfxOffscreen.GetSurface(), visible.left, visible.top);
    m_bTextCursorDrawn = m_bTextCursorOn;
    if (m_bTextCursorOn)
        StrokeTextCursor(target);
    m_bTextCursorOn = !m_bTextCursorOn;
}

// One event is one zoom step whatever its size: a dy of 0.5 and one of 12 both zoom in once. False
// means that the wheel was not used here.
bool CQV_MivoControlMatUI::OnViewScrollWheel(double dy, uint64_t flags)
{
    if (!QV_IsZoomWheel(flags) || !m_pWorkspace)
        return false;
    if (dy > 0)
        m_pWorkspace->ZoomInStep();
    else
        m_pWorkspace->ZoomOutStep();
    return true;
}

// True means that the action was handed to the workspace, not that it changed anything; unknown
// actions and a missing workspace give false.
bool CQV_MivoControlMatUI::OnViewEditAction(int action)
{
    if (!m_pWorkspace)
        return false;
    switch (action) {
    case QV_MAT_EDIT_CUT:
        m_pWorkspace->CutToClipboard();
        return true;
    case QV_MAT_EDIT_COPY:
        m_pWorkspace->CopySelection();
        return true;
    case QV_MAT_EDIT_PASTE:
        m_pWorkspace->Paste();
        return true;
    case QV_MAT_EDIT_SELECT_ALL:
        m_pWorkspace->SelectAll();
        return true;
    case QV_MAT_EDIT_DESELECT_ALL:
        m_pWorkspace->DeselectAll();
        return true;
    default:
        return false;
    }
}
