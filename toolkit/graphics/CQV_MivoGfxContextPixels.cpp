// The drawing context's pixel side: pixel memory, images, PNG output, hand-over to
// views and copies between contexts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/QV_ImageKernels.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/QV_SafeFile_p.h"

void CQV_MivoGfxContext::DrawText(const CQV_String& text, long x, long y) { DrawText(text.GetString(), x, y); }

// True only for an image surface whose pixel memory can be reached. The size, stride and pixel
// getters rely on it, so for PDF and other surfaces they answer 0 or null instead of calling
// cairo's image functions on the wrong type.
bool CQV_MivoGfxContext::IsImageSurface() const
{
    return m_pSurface && cairo_surface_get_type(m_pSurface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_data(m_pSurface) != nullptr;
}

// Bytes from one row to the next. Cairo may pad rows, so an A8 row of 5 pixels can take 8 bytes;
// step through rows with this, not with the width.
long CQV_MivoGfxContext::GetStride() const
{
    return IsImageSurface() ? cairo_image_surface_get_stride(m_pSurface) : 0;
}

long CQV_MivoGfxContext::GetWidth() const { return IsImageSurface() ? cairo_image_surface_get_width(m_pSurface) : 0; }

long CQV_MivoGfxContext::GetHeight() const
{
    return IsImageSurface() ? cairo_image_surface_get_height(m_pSurface) : 0;
}

// The memory belongs to the surface, so the caller must not free it. Call Flush before touching
// the bytes and MarkDirty after changing them. The flag, if given, is set to false in every case.
uint8_t* CQV_MivoGfxContext::GetPixels(bool* pFlag)
{
    if (pFlag)
        *pFlag = false;
    return IsImageSurface() ? cairo_image_surface_get_data(m_pSurface) : nullptr;
}

// Finishes cairo's pending drawing so that the pixel memory is up to date before it is read or
// written directly.
void CQV_MivoGfxContext::Flush()
{
    if (m_pSurface)
        cairo_surface_flush(m_pSurface);
}

// Tells cairo that the pixels were changed behind its back, so that it drops anything it has
// cached from them.
void CQV_MivoGfxContext::MarkDirty()
{
    if (m_pSurface)
        cairo_surface_mark_dirty(m_pSurface);
}

void CQV_MivoGfxContext::MarkDirtyRect(const CQV_Rect<long>& rc)
{
    // Cairo wants an origin and a size, so right and bottom are exclusive: left 10 and right 30
    // mark 20 columns.
    if (m_pSurface)
        cairo_surface_mark_dirty_rectangle(m_pSurface, (int)rc.left, (int)rc.top, (int)(rc.right - rc.left),
                                           (int)(rc.bottom - rc.top));
}

// Returns a new 32-bit image that the caller must delete, or null for A8, for surfaces without
// pixel memory and when the image can't be created. Colours are divided by alpha again, unlike in
// CopyToImage.
CQV_Image* CQV_MivoGfxContext::CreateImage()
{
    if (!IsImageSurface() || cairo_image_surface_get_format(m_pSurface) == CAIRO_FORMAT_A8)
        return nullptr;
    Flush();
    const uint8_t* src = cairo_image_surface_get_data(m_pSurface);
    const long w = GetWidth(), h = GetHeight(), stride = GetStride();
    CQV_Image* image = new CQV_Image;
    if (!image->Create((unsigned long)w, (unsigned long)h, 32)) {
        delete image;
        return nullptr;
    }
    // Cairo leaves the fourth byte of an RGB24 pixel undefined, so alpha is taken as 255 there
    // rather than read.
    const bool opaque = cairo_image_surface_get_format(m_pSurface) == CAIRO_FORMAT_RGB24;
    uint8_t* dst = image->GetPixels();
    for (long y = 0; y < h; ++y) {
        const uint8_t* s = src + y * stride;
        uint8_t* d = dst + y * image->GetRowBytes();
        for (long x = 0; x < w; ++x, s += 4, d += 4) {
            const unsigned a = opaque ? 255 : s[3];
            // Undoes the premultiplication: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127.
            // Alpha 0 would divide by zero and 255 changes nothing, so both are copied as they
            // are. The cap at 255 catches colour bytes larger than their alpha, which would
            // otherwise wrap.
            if (a != 0 && a != 255) {
                d[0] = (uint8_t)std::min(255u, s[2] * 255u / a);
                d[1] = (uint8_t)std::min(255u, s[1] * 255u / a);
                d[2] = (uint8_t)std::min(255u, s[0] * 255u / a);
            } else {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
            d[3] = (uint8_t)a;
        }
    }
    return image;
}

// Recreates the caller's image at the surface's size and copies the bytes with red and blue
// swapped. Colours stay premultiplied.
bool CQV_MivoGfxContext::CopyToImage(CQV_Image* pImage)
{
    if (!pImage || !IsImageSurface())
        return false;
    Flush();
    const long w = GetWidth(), h = GetHeight(), stride = GetStride();
    if (!pImage->Create((unsigned long)w, (unsigned long)h, 32))
        return false;
    // An A8 surface has one byte per pixel, so the four-byte loop below would read past its rows.
    // The image is sized, but no pixels are copied.
    if (cairo_image_surface_get_format(m_pSurface) == CAIRO_FORMAT_A8)
        return true;
    const uint8_t* src = cairo_image_surface_get_data(m_pSurface);
    for (long y = 0; y < h; ++y) {
        const uint8_t* s = src + y * stride;
        uint8_t* d = pImage->GetPixels() + y * pImage->GetRowBytes();
        for (long x = 0; x < w; ++x, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    return true;
}

// Writes the image straight into pixel memory, replacing what was there. Nothing is blended, and
// the context's transform and clip have no effect; x and y are surface pixels.
void CQV_MivoGfxContext::DrawImage(const CQV_Image* pImage, long x, long y, bool bFlip)
{
    if (!pImage || !pImage->GetPixels() || !IsImageSurface())
        return;
    const cairo_format_t format = cairo_image_surface_get_format(m_pSurface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    Flush();
    const int ibpp = pImage->GetBitsPerPixel();
    if (ibpp != 8 && ibpp != 24 && ibpp != 32)
        return;
    const long sw = GetWidth(), sh = GetHeight(), stride = GetStride();
    const long iw = (long)pImage->GetWidth(), ih = (long)pImage->GetHeight();
    // Cut on all four sides: columns c0..c1 and rows r0..r1 of the image land inside.
    const long c0 = std::max(0L, -x), r0 = std::max(0L, -y);
    // With x = -3 the first column used is 3, landing at surface column 0. With x = 90 on a
    // surface 100 wide, a 20-wide image stops at column 10. An image wholly outside leaves an
    // empty range, so the loops do nothing.
    const long c1 = std::min(iw, sw - x), r1 = std::min(ih, sh - y);
    uint8_t* base = cairo_image_surface_get_data(m_pSurface);
    const long rowBytes = pImage->GetRowBytes();
    const int step = ibpp / 8;
    for (long r = r0; r < r1; ++r) {
        // Flipping reads the rows from the bottom up: target row 0 takes image row ih - 1. The cut
        // above applies to target rows, so it holds for both directions.
        const long srcRow = bFlip ? ih - 1 - r : r;
        const uint8_t* s = pImage->GetPixels() + srcRow * rowBytes + c0 * step;
        uint8_t* d = base + (y + r) * stride + (x + c0) * 4;
        for (long c = c0; c < c1; ++c, s += step, d += 4) {
            if (ibpp == 32) {
                // Cairo expects colour multiplied by alpha: 200 at alpha 128 is stored as 100.
                const double f = s[3] / 255.0;
                d[0] = (uint8_t)(s[2] * f);
                d[1] = (uint8_t)(s[1] * f);
                d[2] = (uint8_t)(s[0] * f);
                d[3] = s[3];
            } else if (ibpp == 24) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 255;
            } else {
                // A single grey byte fills all three colour channels.
                d[0] = d[1] = d[2] = s[0];
                d[3] = 255;
            }
        }
    }
    MarkDirty();
}

namespace {
// Cairo's write callback for SavePng. A short write becomes a cairo error, which stops the PNG
// output and makes SavePng return false.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                 : CAIRO_STATUS_WRITE_ERROR;
}
} // namespace

bool CQV_MivoGfxContext::SavePng(const char* pszPath)
{
    if (!m_pSurface)
        return false;
    Flush();
    QV_SafeFile file;
    if (!file.Open(pszPath))
        return false;
    // Commit is reached only once the whole PNG has been written; a failed write returns without
    // it.
    if (cairo_surface_write_to_png_stream(m_pSurface, WriteToFile, file.File()) != CAIRO_STATUS_SUCCESS)
        return false;
    return file.Commit();
}

bool CQV_MivoGfxContext::SavePng(const CQV_Path& path) { return SavePng(path.GetPathString().c_str()); }

// The growing memory buffer of SavePngScaled.
struct QV_PNG_STREAM_BUFFER {
    // Owned by the struct and freed in its destructor, so SavePngScaled can return early at any
    // point. Don't copy the struct: both copies would delete the same block. nUsed never exceeds
    // nCapacity.
    uint8_t* pData = nullptr;
    uint32_t nUsed = 0;
    uint32_t nCapacity = 0;
    ~QV_PNG_STREAM_BUFFER() { delete[] pData; }
};

static cairo_status_t QV_PngStreamAppend(void* closure, const unsigned char* data, unsigned int length)
{
    QV_PNG_STREAM_BUFFER* b = static_cast<QV_PNG_STREAM_BUFFER*>(closure);
    // The sum is taken in 64 bits because two 32-bit counts could wrap and make a full buffer look
    // roomy.
    if ((uint64_t)b->nUsed + length > b->nCapacity) {
        // Adds the old capacity to the need, so the buffer at least doubles and copies stay rare:
        // 90 used of 100 plus 20 new bytes gives 210. Sizes beyond 32 bits are refused, as the
        // counters couldn't hold them.
        const uint64_t capacity = (uint64_t)b->nUsed + length + b->nCapacity;
        if (capacity > 0xFFFFFFFFu)
            return CAIRO_STATUS_NO_MEMORY;
        uint8_t* grown = new (std::nothrow) uint8_t[capacity];
        if (!grown)
            return CAIRO_STATUS_NO_MEMORY;
        if (b->nUsed)
            std::memcpy(grown, b->pData, b->nUsed);
        delete[] b->pData;
        b->pData = grown;
        b->nCapacity = (uint32_t)capacity;
    }
    std::memcpy(b->pData + b->nUsed, data, length);
    b->nUsed += length;
    return CAIRO_STATUS_SUCCESS;
}

// Encodes the surface to PNG in memory and decodes that into an image, which is then resized and
// saved. Cairo's PNG writer thereby takes care of the surface format and premultiplied colour.
// nHeight must be positive but has no other effect.
bool CQV_MivoGfxContext::SavePngScaled(const char* pszPath, long nWidth, long nHeight)
{
    if (!IsImageSurface() || nWidth <= 0 || nHeight <= 0)
        return false;
    Flush();
    const uint64_t W0 = (uint64_t)GetWidth(), H0 = (uint64_t)GetHeight();
    QV_PNG_STREAM_BUFFER buffer;
    // Five bytes per pixel leave room above the four of raw data, so the callback seldom has to
    // grow the buffer: 100 by 50 starts at 25000 bytes. A surface without pixels still gets one
    // byte.
    const uint64_t initial = std::min<uint64_t>(W0 * H0 * 5, 0x7FFFFFFFu);
    buffer.pData = new (std::nothrow) uint8_t[initial ? initial : 1];
    if (!buffer.pData)
        return false;
    buffer.nCapacity = (uint32_t)(initial ? initial : 1);
    if (cairo_surface_write_to_png_stream(m_pSurface, QV_PngStreamAppend, &buffer) != CAIRO_STATUS_SUCCESS)
        return false;
    CQV_ImagePng image;
    if (!image.LoadFromMemory(buffer.pData, buffer.nUsed, 0))
        return false;
    // Frees the encoded bytes before the resize needs memory. The pointer must be cleared, or the
    // destructor would delete the block again.
    delete[] buffer.pData;
    buffer.pData = nullptr;

    const long W = (long)image.GetWidth(), H = (long)image.GetHeight();
    long tw = W, th = H;
    // An 800 by 600 image asked for at width 200 gets height 600 * 200 / 800 = 150. For 1000 by 2
    // at width 100 the division gives 0, hence the minimum of 1.
    if (nWidth != W) {
        // Scaled to the requested width with the proportions kept; the height is not a bound.
        th = (long)((int64_t)H * nWidth / W);
        tw = nWidth;
        if (th < 1)
            th = 1;
        if (tw < 1)
            tw = 1;
    }
    if (tw != W || th != H) {
        // Sharpening makes up for detail softened by the resize. An image already at the requested
        // width is saved untouched.
        image.Resize((unsigned long)tw, (unsigned long)th, false);
        for (int i = 0; i < 3; ++i)
            QV_SharpenImage(&image);
    }
    return QV_SaveImagePng(image, pszPath);
}

bool CQV_MivoGfxContext::SavePngScaled(const CQV_Path& path, long nWidth, long nHeight)
{
    return SavePngScaled(path.GetPathString().c_str(), nWidth, nHeight);
}

// Returns an independent copy that the caller must release with cairo_surface_destroy. Contexts
// without a view or printer context yield null.
cairo_surface_t* CQV_MivoGfxContext::CreateCGImage()
{
    if (!m_pCGContext || !m_pSurface)
        return nullptr;
    Flush();
    const long w = m_rcBounds.right, h = m_rcBounds.bottom;
    cairo_surface_t* copy = cairo_image_surface_create(
        m_nBitsPerPixel == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, (int)w, (int)h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, m_pSurface, 0.0, 0.0);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo's create calls return an error object rather than null, and drawing on it does
    // nothing, so one check at the end also covers a failed creation.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    return copy;
}

// Paints the whole surface at the origin of pDest's current coordinates; the rectangle, position
// and size arguments are ignored. Save and restore keep the caller's source pattern intact.
void CQV_MivoGfxContext::DrawToCGContext(const CQV_Rect<long>&, long, cairo_t* pDest, long, long, long, long)
{
    // Views count y downward, so the surface's top edge meets the view's top at (0, 0).
    if (!pDest || !m_pCGContext)
        return;
    Flush();
    cairo_save(pDest);
    cairo_set_source_surface(pDest, m_pSurface, 0.0, 0.0);
    cairo_pattern_set_extend(cairo_get_source(pDest), CAIRO_EXTEND_NONE);
    cairo_paint(pDest);
    cairo_restore(pDest);
}

void CQV_MivoGfxContext::DrawToCGContextAt(cairo_t* pDest, double x, double y)
{
    if (!pDest || !m_pCGContext)
        return;
    Flush();
    cairo_save(pDest);
    cairo_set_source_surface(pDest, m_pSurface, x, y);
    cairo_paint(pDest);
    cairo_restore(pDest);
}

// Scales the source rectangle to fill the destination rectangle. Empty or inverted rectangles draw
// nothing, which also keeps the scale factors finite and positive.
void CQV_MivoGfxContext::DrawPartToCGContext(const CQV_Rect<long>& rcSource, cairo_t* pDest,
                                             const CQV_Rect<long>& rcDest)
{
    const double sw = (double)(rcSource.right - rcSource.left), sh = (double)(rcSource.bottom - rcSource.top);
    const double dw = (double)(rcDest.right - rcDest.left), dh = (double)(rcDest.bottom - rcDest.top);
    if (!pDest || !m_pCGContext || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    Flush();
    cairo_save(pDest);
    // The clip is set before the scaling, so it is in destination units. Without it the paint
    // would also show the surface around the source part.
    cairo_rectangle(pDest, (double)rcDest.left, (double)rcDest.top, dw, dh);
    cairo_clip(pDest);
    cairo_translate(pDest, (double)rcDest.left, (double)rcDest.top);
    cairo_scale(pDest, dw / sw, dh / sh);
    // Source columns 10 to 60 going to 100 to 200 give scale 2, and column 10 lands at (10 - 10) *
    // 2 + 100 = 100.
    cairo_set_source_surface(pDest, m_pSurface, -(double)rcSource.left, -(double)rcSource.top);
    cairo_paint(pDest);
    cairo_restore(pDest);
}

// Draws into this context, and only when it has a view or printer context; on a plain image
// surface it does nothing.
void CQV_MivoGfxContext::DrawIconRef(const CQV_Icon& icon, long x, long y, long w, long h)
{
    if (!m_pCGContext || !m_pCairo)
        return;
    Flush();
    icon.PlotInto(m_pCairo, (double)x, (double)y, (double)w, (double)h, true);
    Flush();
    MarkDirty();
}

// Blends this surface into dest under dest's own transform, clip and operator. Without a save and
// restore, dest keeps this surface as its source afterwards, so set a colour again before further
// drawing. The same holds for the three copies below.
void CQV_MivoGfxContext::DrawContext(CQV_MivoGfxContext& dest, double x, double y)
{
    if (!m_pSurface || !dest.m_pCairo)
        return;
    Flush();
    cairo_set_source_surface(dest.m_pCairo, m_pSurface, x, y);
    cairo_paint(dest.m_pCairo);
}

void CQV_MivoGfxContext::PaintContextAlpha(CQV_MivoGfxContext& dest, double x, double y, double fAlpha)
{
    if (!m_pSurface || !dest.m_pCairo)
        return;
    Flush();
    cairo_set_source_surface(dest.m_pCairo, m_pSurface, x, y);
    cairo_paint_with_alpha(dest.m_pCairo, fAlpha);
}

void CQV_MivoGfxContext::DrawContextRect(CQV_MivoGfxContext& dest, double x, double y, double sx, double sy, double w,
                                         double h)
{
    if (!m_pSurface || !dest.m_pCairo)
        return;
    Flush();
    // Shifts the surface so that its point (sx, sy) falls on (x, y): x = 20 and sx = 5 put the
    // origin at 15. The rectangle joins dest's current path, and the fill then clears it, so start
    // with an empty path.
    cairo_set_source_surface(dest.m_pCairo, m_pSurface, x - sx, y - sy);
    cairo_rectangle(dest.m_pCairo, x, y, w, h);
    cairo_fill(dest.m_pCairo);
}

// Copies without scaling. A null rectangle stands for the bounds of its context. The destination
// alone sets the size; of the source only left and top count.
void CQV_MivoGfxContext::DrawContextPart(const CQV_Rect<long>* pSource, CQV_MivoGfxContext& dest,
                                         const CQV_Rect<long>* pDest)
{
    if (!m_pSurface || !dest.m_pCairo)
        return;
    const CQV_Rect<long> src = pSource ? *pSource : m_rcBounds;
    const CQV_Rect<long> dst = pDest ? *pDest : dest.m_rcBounds;
    Flush();
    cairo_set_source_surface(dest.m_pCairo, m_pSurface, (double)(dst.left - src.left), (double)(dst.top - src.top));
    cairo_rectangle(dest.m_pCairo, (double)dst.left, (double)dst.top, (double)(dst.right - dst.left),
                    (double)(dst.bottom - dst.top));
    cairo_fill(dest.m_pCairo);
}
