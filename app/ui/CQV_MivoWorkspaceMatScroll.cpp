// What the workspace does for the mat's scrolling and zooming: it keeps the scroll
// position, hands the mat's scroll range to the scroll view and zooms the mat.

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/ui/canvas/CQV_MivoControlMatScrollView.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// Below this the wheel and the pinch do not zoom out further; the document takes
// nothing from 100 up.
constexpr double kMatStepZoomMin = 0.1;
constexpr double kMatPinchZoomMax = 99.0;

bool MatScrollViewAttached(CQV_MivoControlMatScrollView* scroll)
{
    return scroll && scroll->GetBridge();
}

} // namespace

// The range is stored even without a scroll control, because GetMatScrollMax falls back on these
// two fields.
void CQV_MivoWorkspaceUI::ApplyMatScrollRange(long w, long h)
{
    m_MatScrollRangeW = w;
    m_MatScrollRangeH = h;
    if (CQV_MivoControlMatScrollView* scroll = GetMatScrollControl())
        scroll->UpdateDocumentSize();
}

void CQV_MivoWorkspaceUI::RefreshMatScrollRange()
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat)
        return;
    long w = 0, h = 0;
    mat->GetScrollRange(&w, &h);
    SetMatScrollRange(w, h);
}

// An attached scroll view answers for itself; otherwise the stored range does, with negative
// values read as 0.
void CQV_MivoWorkspaceUI::GetMatScrollMax(long* w, long* h)
{
    CQV_MivoControlMatScrollView* scroll = GetMatScrollControl();
    if (MatScrollViewAttached(scroll)) {
        scroll->GetScrollMax(w, h);
        return;
    }
    *w = std::max<long>(0, m_MatScrollRangeW);
    *h = std::max<long>(0, m_MatScrollRangeH);
}

// Without a scroll control *r is left untouched, so callers should set it beforehand.
void CQV_MivoWorkspaceUI::GetMatClipFrame(CQV_Rect<long>* r)
{
    if (CQV_MivoControlMatScrollView* scroll = GetMatScrollControl())
        scroll->GetClipFrame(r);
}

void CQV_MivoWorkspaceUI::ScrollMatTo(long x, long y)
{
    long maxX = 0, maxY = 0;
    GetMatScrollMax(&maxX, &maxY);
    // std::clamp needs a low bound no higher than the high one, hence the inner max. With a
    // maximum of 300, 350 becomes 300 and -20 becomes 0.
    x = std::clamp<long>(x, 0, std::max<long>(0, maxX));
    y = std::clamp<long>(y, 0, std::max<long>(0, maxY));
    if (CQV_MivoControlMatScrollView* scroll = GetMatScrollControl())
        scroll->ScrollTo(x, y);
    SetMatScrollPosition(x, y);
}

// The floor of 0.1 applies to relative changes only: at zoom 0.15 a value of -0.1 gives 0.1, while
// an absolute value is passed on as it is.
void CQV_MivoWorkspaceUI::ZoomAboutViewCenter(double value, bool absolute)
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat || !GetCurrentPage())
        return;
    double x = 0, y = 0;
    mat->GetViewCenter(&x, &y);
    SetZoom(absolute ? value : std::max(0.1, mat->GetZoom() + value), x, y);
}

void CQV_MivoWorkspaceUI::ZoomToFit()
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat || !GetCurrentPage())
        return;
    SetZoom(mat->GetFitZoom(), 0, 0);
}

void CQV_MivoWorkspaceUI::ApplyZoom(double z, double x, double y)
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat)
        return;
    // If the document refuses the zoom, its own value is used, so mat, footer and status agree
    // with it.
    if (CQV_MivoData* document = GetCurrentData())
        if (!document->SetZoom(z))
            z = document->m_Zoom;
    mat->ZoomAround(z, x, y);
    ShowZoomChange(z);
}

void CQV_MivoWorkspaceUI::ShowZoomChange(double z)
{
    // Of the side bar only the document section tells the zoom: the others read the
    // whole selection.
    UpdateDocumentSection();
    GetFooter()->OnZoomChanged();
    SetStatusZoom(z);
}

void CQV_MivoWorkspaceUI::ZoomMatByStep(double step)
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat)
        return;
    CQV_MivoData* document = GetCurrentData();
    const double zoom = document ? document->m_Zoom : mat->GetZoom();
    double x = 0, y = 0;
    mat->GetMatCenterPoint(&x, &y);
    SetZoom(std::max(kMatStepZoomMin, zoom + step), x, y);
}

void CQV_MivoWorkspaceUI::ZoomMatKeepingPoint(double z, long vx, long vy)
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    // Clamping would let a NaN through, so it is stopped here.
    if (!mat || !std::isfinite(z))
        return;
    z = std::clamp(z, kMatStepZoomMin, kMatPinchZoomMax);
    double x = 0, y = 0;
    // Has to come before the zoom changes: it finds the document point now lying under the view
    // position.
    mat->ViewToDocument(&x, &y, double(vx), double(vy));
    if (CQV_MivoData* document = GetCurrentData())
        if (!document->SetZoom(z))
            z = document->m_Zoom;
    {
        // The block ends this hold before the new zoom is shown.
        const CQV_MivoControlMatUI::HeldViewChange held(*mat);
        mat->SetZoom(z);
        // ScrollMatTo clamps to this range, so it must fit the new zoom first.
        RefreshMatScrollRange();
        // The point's view position at scroll 0, less where it is to stay.
        double px = 0, py = 0;
        // Say the point is to stay at 200 with scroll 100, and lies at 500 after zooming. Then 500
        // + 100 - 200 scrolls to 400, which brings it back to 200. Near the mat's edge the clamp
        // wins and the point shifts.
        mat->DocumentToView(&px, &py, x, y);
        long sx = 0, sy = 0;
        mat->GetScrollPosition(&sx, &sy);
        ScrollMatTo(std::lround(px + double(sx) - double(vx)), std::lround(py + double(sy) - double(vy)));
    }
    ShowZoomChange(z);
}
