/*
 * Draws a grid and the collected objects into one surface and keeps a second copy of that picture
 * without any highlight. Highlighting a path command first restores the copy and then draws the
 * command over it, so only one highlight shows at a time. OnResize is the one place that redraws
 * everything, and doing so removes the highlight. A paint therefore only copies the surface,
 * unless the control's size has changed.
 */
#include "app/ui/effects/CQV_MivoControlObjectPathPreview.h"

#include <algorithm>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/effects/CQV_MivoPreviewSurface_p.h"

namespace {

constexpr uint32_t kPathPreviewWhite = 0xFFFFFF;
constexpr uint32_t kPathPreviewGrid = 0xEEEEEE;
// Filled, in the plain look.
constexpr int kPathPreviewObjectFlags = 1;

}  // namespace

bool CQV_MivoControlObjectPathPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachObjectPathPreviewView(this, view);
}

bool CQV_MivoControlObjectPathPreview::OnCreate(uint64_t, int64_t, int64_t)
{
    OnResize();
    return true;
}

void CQV_MivoControlObjectPathPreview::OnResize()
{
    QV_RECT client;
    GetClientRect(&client);
    const long w = long(client.Width()), h = long(client.Height());
    // Compared with the size last drawn for, so a shrink keeps the surfaces and the next growth
    // makes new ones. A view without size still gets surfaces of 1 by 1 pixel.
    if (w > m_nWidth || h > m_nHeight || !m_Surface.GetCairo()) {
        m_Surface.Create(std::max(1L, w), std::max(1L, h), QV_GFX_KIND_VIEW_RGB);
        m_Backing.Create(std::max(1L, w), std::max(1L, h), QV_GFX_KIND_VIEW_RGB);
        m_Surface.SetFillRule(0);
    }
    m_nWidth = w;
    m_nHeight = h;
    m_ClientRect = CQV_Rect<long>(0, 0, w, h);
    m_Surface.Clear(kPathPreviewWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(kPathPreviewObjectFlags);
}

bool CQV_MivoControlObjectPathPreview::SetObjects(const std::vector<CQV_MivoObject*>* pObjects)
{
    if (pObjects)
        Mivo_CollectPreviewObjectList(m_List, *pObjects, false);
    else
        m_List.Clear();
    // Set before OnResize, since DrawObjects draws nothing while this is null. The drawing itself
    // uses m_List.
    m_pObjects = pObjects;
    OnResize();
    Redraw();
    return true;
}

void CQV_MivoControlObjectPathPreview::Relayout()
{
    OnResize();
    Redraw();
}

void CQV_MivoControlObjectPathPreview::DrawGrid()
{
    Mivo_PreviewDrawGrid(m_Surface, m_nWidth, m_nHeight, kPathPreviewGrid);
}

void CQV_MivoControlObjectPathPreview::DrawObjects(int flags)
{
    if (!m_pObjects)
        return;
    m_List.Draw(m_Surface, CQV_MivoControlObjectPreview::FittingRect(m_nWidth, m_nHeight),
                CQV_MivoControlObjectPreview::DrawFlagsFor(flags));
    // Saves the finished picture for HighlightCommand, so it must follow the grid and the objects.
    m_Surface.DrawContext(m_Backing, 0, 0);
}

void CQV_MivoControlObjectPathPreview::HighlightCommand(const CQV_MivoPathCommand* pCommand)
{
    // Null leaves the present highlight as it is.
    if (!pCommand)
        return;
    // The same rectangle as in DrawObjects, so the highlight falls exactly on the drawn path.
    const CQV_Rect<long> rect = CQV_MivoControlObjectPreview::FittingRect(m_nWidth, m_nHeight);
    // Back to the rendering without any earlier highlight.
    m_Backing.DrawContext(m_Surface, 0, 0);
    m_List.DrawPathCommand(pCommand, m_Surface, rect);
    Redraw();
}

bool CQV_MivoControlObjectPathPreview::Paint()
{
    return Mivo_PreviewPaint(m_Surface, m_pNativeContext);
}

void CQV_MivoControlObjectPathPreview::Draw(cairo_t* pContext)
{
    QV_RECT client;
    GetClientRect(&client);
    // Against the size last drawn for: the surfaces are kept larger after a shrink, and
    // a paint must not redraw the objects over the highlight.
    if (long(client.Width()) != m_nWidth || long(client.Height()) != m_nHeight)
        OnResize();
    // The view's context is held only for this paint; Paint reads it from the member.
    m_pNativeContext = pContext;
    Paint();
    m_pNativeContext = nullptr;
}
