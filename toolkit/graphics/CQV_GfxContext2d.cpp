/*
 * Adds a kind of drawing context whose pixels can be written directly, and leaves the other kinds
 * to the base class. For that kind the bitmap member is created and flipped first, then the base
 * class is given the bitmap's cairo context to draw through. The stride and pixel queries go by
 * m_nKind.
 */
#include "toolkit/graphics/CQV_GfxContext2d.h"

CQV_GfxContext2d::~CQV_GfxContext2d()
{
    // The cairo side refers to the bitmap's memory: let go of it first.
    Release();
}

bool CQV_GfxContext2d::Release()
{
    CQV_MivoGfxContext::Release();
    m_Bitmap.Release();
    return true;
}

bool CQV_GfxContext2d::Create(long nWidth, long nHeight, int nKind, cairo_t* pGiven)
{
    if (nKind < 1 || nKind > QV_GFX_KIND_PIXEL_BITMAP) {
        Release();
        m_nKind = nKind;
        return false;
    }
    if (nKind != QV_GFX_KIND_PIXEL_BITMAP) {
        // Leaving the pixel kind drops its bitmap first, so none stays behind a context of another
        // kind.
        if (m_nKind == QV_GFX_KIND_PIXEL_BITMAP)
            Release();
        return CQV_MivoGfxContext::Create(nWidth, nHeight, nKind, pGiven);
    }
    const long w = nWidth < 1 ? 1 : nWidth, h = nHeight < 1 ? 1 : nHeight;
    // The same size keeps the existing bitmap with its present contents; nothing is cleared.
    if (m_nKind == QV_GFX_KIND_PIXEL_BITMAP && m_pCairo && m_rcBounds.right == w && m_rcBounds.bottom == h)
        return true;
    Release();
    bool ok;
    if (m_Bitmap.Create(w, h, 24) && m_Bitmap.FlipVertical() && m_Bitmap.GetCGContext()) {
        // Draw into the bitmap's own surface, top row first.
        ok = CQV_MivoGfxContext::Create(w, h, QV_GFX_KIND_VIEW_RGB, m_Bitmap.GetCGContext());
    } else {
        m_Bitmap.Release();
        ok = CQV_MivoGfxContext::Create(w, h, QV_GFX_KIND_VIEW_RGB, nullptr);
    }
    // The base was created as a view kind, so the kind is put in place after that call, on failure
    // too. GetStride and GetPixels depend on it.
    m_nKind = QV_GFX_KIND_PIXEL_BITMAP;
    m_nBitsPerPixel = 24;
    return ok;
}

long CQV_GfxContext2d::GetStride() const
{
    if (m_nKind != QV_GFX_KIND_PIXEL_BITMAP)
        return CQV_MivoGfxContext::GetStride();
    // GetPixels picks its source in this same order; the two have to agree, or the stride would
    // belong to other pixels.
    if (m_pSecondSurface)
        return cairo_image_surface_get_stride(m_pSecondSurface);
    if (m_Bitmap.GetPixels())
        return m_Bitmap.GetStride();
    return CQV_MivoGfxContext::GetStride();
}

uint8_t* CQV_GfxContext2d::GetPixels(bool* pFlag)
{
    if (m_nKind != QV_GFX_KIND_PIXEL_BITMAP)
        return CQV_MivoGfxContext::GetPixels(pFlag);
    if (pFlag)
        *pFlag = false;
    if (m_pSecondSurface)
        return cairo_image_surface_get_data(m_pSecondSurface);
    if (m_Bitmap.GetPixels())
        return m_Bitmap.GetPixels();
    return CQV_MivoGfxContext::GetPixels(pFlag);
}
