#pragma once
// The toolkit's in-memory raster image: 8-, 24- or 32-bit pixels, rows top first and
// back to back, with a resolution, an optional palette and a has-alpha flag.

#include <cairo.h>
#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_Color.h"

class CQV_ImagePalette;
class CQV_GfxContext;
class CQV_Path;

class CQV_Image {
public:
    CQV_Image();
    virtual ~CQV_Image();
    CQV_Image(const CQV_Image&) = delete;
    CQV_Image& operator=(const CQV_Image&) = delete;

    // Releases the pixel buffer and the palette; every set-up-anew operation calls it first.
    virtual void Reset();
    virtual bool LoadFile(const CQV_Path& path);
    virtual void Reserved() {}
    // Copies this 24-bit image into a 24-bit target at (x, y), cut to the target's bounds.
    virtual bool PasteInto(CQV_Image* pTarget, long x, long y) const;
    virtual void DrawToGfxContext(CQV_GfxContext& gc, long x, long y, bool bFlipped) const;
    // Blends the source into this image's rectangle; the source is resized to the rectangle.
    virtual bool BlendImage(const CQV_Image* pSource, const CQV_Rect<long>& rc, double fOpacity);
    // A cairo context over a new 4-byte-per-pixel copy of the pixels (cairo's native
    // ARGB32/RGB24 layout). The caller destroys the context, then frees *ppBuffer with delete[].
    virtual cairo_t* CreateBitmapContext(uint8_t** ppBuffer, bool bReverseRows) const;
    // A drawing context over an alpha-first copy of a 32-bit image (PNG and TIFF
    // pictures); null for other depths.
    virtual cairo_t* CreateArgbContext(uint8_t** ppBuffer) const;
    virtual bool HasAlpha() const { return m_bHasAlpha; }
    virtual void SetHasAlpha(bool b) { m_bHasAlpha = b; }

    // Construction and ownership. False when the size cannot be held in memory.
    bool Create(unsigned long nWidth, unsigned long nHeight, int nBitsPerPixel, uint8_t* pPixels = nullptr,
                bool bCopy = true);
    bool Create32(unsigned long nWidth, unsigned long nHeight, int nSourceBitsPerPixel,
                  const uint8_t* pPixels = nullptr);
    bool Copy(const CQV_Image& other);
    // The rectangle of the source (all of it when null) as a new 24- or 32-bit
    // image in pDest, laid over the fill value: 32-bit pixels are blended onto
    // it by their alpha, so a 24-bit copy is opaque. False for another depth or no pixels.
    static bool CopyRect(const CQV_Image& source, int nBitsPerPixel, CQV_Image* pDest, const CQV_Rect<long>* pRect,
                         uint8_t nFill);
    bool MovePixelsTo(CQV_Image* pTarget);
    uint8_t* DetachPixels();
    void SetPalette(CQV_ImagePalette* pPalette);
    CQV_ImagePalette* GetPalette() const { return m_pPalette; }
    long GetPaletteSize() const;
    bool SetSize(unsigned long nWidth, unsigned long nHeight);

    // Pixel access.
    long GetRowBytes() const { return (long)((m_nBitsPerPixel / 8) * m_nWidth); }
    uint8_t* GetPixelPtr(long x, long y) const;
    bool GetPixel(long x, long y, uint32_t* pPacked) const;
    void Fill(const CQV_Color& color);
    void FillPacked(uint32_t nPacked);
    void SetAlpha(double fOpacity);

    // Geometry.
    void Resize(unsigned long nWidth, unsigned long nHeight, bool bKeepAspect);
    void ResizeToWidth(unsigned long nWidth, bool bKeepAspect);
    void ResizeToHeight(unsigned long nHeight, bool bKeepAspect);
    bool ResizeInto(CQV_Image* pTarget, unsigned long nWidth, unsigned long nHeight, bool bKeepAspect) const;
    void FlipVertical();
    void FlipHorizontal();
    bool Rotate(long nDegrees);
    bool RotateAngle(long nDegrees);
    bool CreateAlphaMask(int nTargetBitsPerPixel, CQV_Image* pTarget, const CQV_Rect<long>* pRect,
                         long nThreshold) const;

    unsigned long GetWidth() const { return (unsigned long)m_nWidth; }
    unsigned long GetHeight() const { return (unsigned long)m_nHeight; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    uint8_t* GetPixels() const { return m_pPixels; }
    uint64_t GetByteLength() const { return m_nByteLength; }
    unsigned long GetDpiX() const { return (unsigned long)m_nDpiX; }
    unsigned long GetDpiY() const { return (unsigned long)m_nDpiY; }
    void SetDpi(unsigned long nDpiX, unsigned long nDpiY)
    {
        m_nDpiX = nDpiX;
        m_nDpiY = nDpiY;
    }

    uint64_t m_nByteLength = 0;
    uint64_t m_nWidth = 0;
    uint64_t m_nHeight = 0;
    uint64_t m_nDpiX = 72;
    uint64_t m_nDpiY = 72;
    uint16_t m_nBitsPerPixel = 0;
    uint8_t* m_pPixels = nullptr;
    CQV_ImagePalette* m_pPalette = nullptr;
    bool m_bHasAlpha = false;

protected:
    void ReplacePixels(uint8_t* pNew, uint64_t nByteLength);
    cairo_t* MakeCairoContext(uint8_t* pBuffer, bool bAlpha) const;
};

// Largest pixel buffer the toolkit allocates; larger sizes are refused, not attempted.
constexpr uint64_t QV_IMAGE_MAX_BYTES = uint64_t(1) << 32;

// Byte length of a width x height image at that depth, or 0 when it is empty, the depth
// is not 8, 24 or 32, or the size is beyond QV_IMAGE_MAX_BYTES.
uint64_t QV_ImageByteLength(uint64_t nWidth, uint64_t nHeight, int nBitsPerPixel);

void QV_FitSize(long nWidth, long nHeight, long nBoxWidth, long nBoxHeight, long* pOutWidth, long* pOutHeight);

// Resampled pixels in a new buffer (caller frees with delete[]), or null when both
// rectangles have the same size or the request is not possible.
uint8_t* QV_ResamplePixels(const uint8_t* pPixels, const CQV_Rect<long>& rcSource, const CQV_Rect<long>& rcTarget,
                           int nBitsPerPixel);
