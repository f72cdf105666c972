/*
 * Keeps an off-screen surface at the control's client size and copies it into the view at each
 * paint. Draw first calls the derived class's OnResize when the surface no longer fits, then lends
 * the view's context to Paint for that one call. The recorded width and height may be 0, while the
 * surface is created at least 1 x 1.
 */
#include "app/ui/effects/CQV_MivoPreviewControlBase.h"

#include <algorithm>

#include "app/ui/effects/CQV_MivoPreviewSurface_p.h"

namespace {

constexpr uint32_t kPreviewBaseWhite = 0xFFFFFF;

}  // namespace

bool CQV_MivoPreviewControlBase::OnCreate(uint64_t, int64_t, int64_t)
{
    return ResetSurface();
}

bool CQV_MivoPreviewControlBase::ResetSurface()
{
    QV_RECT client;
    GetClientRect(&client);
    m_nWidth = long(client.Width());
    m_nHeight = long(client.Height());
    CreateSurface(m_nWidth, m_nHeight);
    m_Surface.Clear(kPreviewBaseWhite);
    m_ClientRect = CQV_Rect<long>(0, 0, m_nWidth, m_nHeight);
    m_Surface.SetFillRule(0);
    return true;
}

void CQV_MivoPreviewControlBase::CreateSurface(long width, long height)
{
    m_Surface.Create(std::max(1L, width), std::max(1L, height), QV_GFX_KIND_VIEW_RGB);
}

bool CQV_MivoPreviewControlBase::HasSurface() const
{
    return m_Surface.GetCairo() != nullptr;
}

bool CQV_MivoPreviewControlBase::MatchClientSize()
{
    QV_RECT client;
    GetClientRect(&client);
    const long w = long(client.Width()), h = long(client.Height());
    // Sizes alone are not enough: in a 0 x 0 view the initial zeros already match although no
    // surface exists yet.
    const bool changed = w != m_nWidth || h != m_nHeight || !HasSurface();
    if (changed)
        CreateSurface(w, h);
    m_nWidth = w;
    m_nHeight = h;
    m_ClientRect = CQV_Rect<long>(0, 0, w, h);
    return changed;
}

void CQV_MivoPreviewControlBase::ClearAndRefresh()
{
    m_Surface.Clear(kPreviewBaseWhite);
    Refresh();
}

void CQV_MivoPreviewControlBase::Refresh()
{
    // Only the view's repaint: the perspective preview's Redraw draws everything anew.
    CQV_Control::Redraw();
}

bool CQV_MivoPreviewControlBase::Paint()
{
    return Mivo_PreviewPaint(m_Surface, m_pNativeContext);
}

void CQV_MivoPreviewControlBase::Draw(cairo_t* pContext)
{
    QV_RECT client;
    GetClientRect(&client);
    if (Mivo_PreviewSizeDiffers(m_Surface, long(client.Width()), long(client.Height())))
        OnResize();
    m_pNativeContext = pContext;
    Paint();
    // The context belongs to the caller, so it must not be kept past this paint.
    m_pNativeContext = nullptr;
}
