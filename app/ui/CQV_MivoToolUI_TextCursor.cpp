// The mat's text cursor as the text tools drive it: shown or hidden, and its line.
// The view blinks it; here only its state and place are kept.

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoControlMatUI.h"

void CQV_MivoControlMatUI::ShowTextCursor(bool on)
{
    if (!GetPage())
        return;
    // Only a change of state touches the blink phase: showing a hidden cursor starts it lit, while
    // showing one already shown leaves the blink alone. Hiding also repaints, so that no lit
    // cursor stays on the text layer.
    if (on && !m_bTextCursorShown) {
        m_bTextCursorOn = true;
    } else if (!on && m_bTextCursorShown) {
        m_bTextCursorOn = false;
        RepaintTextLayer();
    }
    m_bTextCursorShown = on;
}

void CQV_MivoControlMatUI::SetTextCursorLine(double x1, double y1, double x2, double y2)
{
    m_TextCursorLine[0] = x1;
    m_TextCursorLine[1] = y1;
    m_TextCursorLine[2] = x2;
    m_TextCursorLine[3] = y2;
    // The box holds the line in whole units with 8 to spare on each side, whichever end comes
    // first: (10.7, 20.2) to (10.7, 40.9) gives 2, 12, 18, 48.
    const long ax = long(std::trunc(x1)), ay = long(std::trunc(y1));
    const long bx = long(std::trunc(x2)), by = long(std::trunc(y2));
    m_TextCursorBox = CQV_Rect<long>(std::min(ax, bx) - 8, std::min(ay, by) - 8, std::max(ax, bx) + 8,
                                     std::max(ay, by) + 8);
}

void CQV_MivoControlMatUI::UpdateTextCursor()
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    // The insertion point is refreshed even when no text is selected; the line then keeps its last
    // place.
    if (CQV_MivoData* document = GetDocument())
        document->GetTextInsertPoint(&m_TextInsertX, &m_TextInsertY);
    if (auto* text = static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedText())) {
        double l = 0, t = 0, r = 0, b = 0;
        text->GetCursorRect(&l, &t, &r, &b);
        SetTextCursorLine(l, t, r, b);
    }
}
