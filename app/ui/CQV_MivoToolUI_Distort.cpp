/*
 * Lays the tool's source rectangle and its four corners on the same selection bounds, so a freshly
 * placed frame maps the selection onto itself.
 */
#include "app/ui/CQV_MivoToolUI_Distort.h"

#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoControlMatUI.h"

void CQV_MivoToolUI_Distort::InitFromSelection()
{
    if (m_bDistorting)
        return;
    // Without a mat or page all values stay zero, and the frame shrinks to the origin.
    CQV_MivoPage* page = m_pMat ? m_pMat->GetPage() : nullptr;
    double x = 0, y = 0, w = 0, h = 0;
    if (page) {
        page->m_Selection.GetPosition(&x, &y);
        page->m_Selection.GetSize(&w, &h);
    }
    m_SourceRect = CQV_Rect<double>(x, y, x + w, y + h);
    m_TopLeft = CQV_Point<double>(x, y);
    m_TopRight = CQV_Point<double>(x + w, y);
    m_BottomRight = CQV_Point<double>(x + w, y + h);
    m_BottomLeft = CQV_Point<double>(x, y + h);
    m_HoverHandle = 0;
}
