/*
 * Draws a ground colour, a grid and the owner's picture into m_Surface. A resize leaves only the
 * grid and fires m_NeedImageEvent. ShowImage repaints ground and grid before the picture, so
 * nothing of the last picture stays at its edges.
 */
#include "app/ui/effects/CQV_MivoControlPreview.h"

#include <algorithm>

#include "app/bridges/CQV_MivoPreviewViews.h"
#include "app/ui/effects/CQV_MivoPreviewSurface_p.h"

namespace {

constexpr uint32_t kPreviewGround = 0xEEEEEE;
constexpr uint32_t kPreviewGridOnGround = 0xAAAAAA;

}  // namespace

bool CQV_MivoControlPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachControlPreviewView(this, view);
}

bool CQV_MivoControlPreview::OnResize()
{
    MatchClientSize();
    if (!HasSurface())
        return false;
    m_Surface.Clear(kPreviewGround);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    m_NeedImageEvent.Fire(this);
    return true;
}

void CQV_MivoControlPreview::DrawGrid()
{
    Mivo_PreviewDrawGrid(m_Surface, m_nWidth, m_nHeight, kPreviewGridOnGround);
}

bool CQV_MivoControlPreview::ShowImage(const CQV_MivoGfxContext& image)
{
    if (MatchClientSize())
        m_Surface.SetFillRule(0);
    if (!HasSurface())
        return true;
    m_Surface.Clear(kPreviewGround);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    const long sw = image.GetWidth(), sh = image.GetHeight();
    const long W = m_nWidth, H = m_nHeight;
    if (image.GetSurface() && sw > 0 && sh > 0) {
        // A 2000 by 1000 picture in a 400 by 300 view becomes 400 by 200 and starts 50 down; one
        // that already fits keeps its size.
        long w = sw, h = sh;
        if (sw > W) {
            w = W;
            h = long(double(W) * double(sh) / double(sw));
        }
        if (h > H) {
            h = H;
            w = long(double(H) * double(sw) / double(sh));
        }
        const long dx = (W - w) / 2, dy = (H - h) / 2;
        const double sx = double(w) / double(sw), sy = double(h) / double(sh);
        // A 10000 by 10 picture in a view 400 wide is cut to height 0, and cairo cannot work with
        // a zero scale.
        if (sx > 0 && sy > 0) {
            cairo_t* cr = m_Surface.GetCairo();
            m_Surface.SaveState();
            m_Surface.Scale(sx, sy);
            // The move comes after the scaling, so it is given in picture units: 50 down at scale
            // 0.2 is 250.
            m_Surface.Translate(double(dx) / sx, double(dy) / sy);
            cairo_surface_flush(image.GetSurface());
            cairo_set_source_surface(cr, image.GetSurface(), 0, 0);
            cairo_paint(cr);
            m_Surface.RestoreState();
        }
    }
    Refresh();
    return true;
}

