/*
 * Declares a class that owns a pixel buffer, the cairo surface laid over it and the context that
 * draws on that surface. Create comes first and may be called again, which discards the earlier
 * bitmap. Colours come packed in an integer or as a CQV_Color, and the text overloads for string
 * classes end in the ones taking UTF-8. The accessors lend out the object's own pointers, which
 * stay valid until the next Release or Create.
 */
#pragma once
// A small off-screen bitmap (4 bytes per pixel, the first-byte-skipped RGB layout of
// cairo's RGB24) for interface pieces drawn with their own text layout; y grows upward
// until FlipVertical turns it top-down.

#include <cairo.h>
#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_Color.h"

// Named here without Pango's header, so code that includes this one does not need it.
typedef struct _PangoFontDescription PangoFontDescription;
class CQV_FontDesc;
class CQV_String;
class CQV_CFString;
class CQV_Icon;

class CQV_GfxContext {
public:
    CQV_GfxContext();
    ~CQV_GfxContext();
    // The members are raw owning pointers; a copy would free the same context, surface and pixels
    // a second time.
    CQV_GfxContext(const CQV_GfxContext&) = delete;
    CQV_GfxContext& operator=(const CQV_GfxContext&) = delete;

    void Release();
    bool Create(long nWidth, long nHeight, long nBitsPerPixel);
    bool FlipVertical();
    void SaveGState();
    void RestoreGState();
    void SetColor(uint32_t nPacked);
    void SetLineWidth(long nWidth);
    void SetFont(const CQV_FontDesc& font);
    void MoveTo(long x, long y);
    void LineTo(long x, long y);
    void StrokePath();
    void FillAll(uint32_t nPacked);
    void FillRect(const CQV_Rect<long>& rc, uint32_t nPacked);
    void FillAllColor(const CQV_Color& color);
    void FillRectColor(const CQV_Rect<long>& rc, const CQV_Color& color);
    void FrameRect(const CQV_Rect<long>& rc, uint32_t nPacked);
    void DrawText(const CQV_String& text, long x, long y);
    void DrawText(const CQV_CFString& text, long x, long y);
    void DrawText(const char* pszUtf8, long x, long y);
    void DrawTextInRect(const CQV_String& text, const CQV_Rect<long>& rc, long nIgnored);
    void DrawTextInRect(const char* pszUtf8, const CQV_Rect<long>& rc, long nIgnored);
    bool MeasureText(const CQV_String& text, long* pWidth, long* pHeight);
    bool MeasureText(const char* pszUtf8, long* pWidth, long* pHeight);
    int DrawIconRef(const CQV_Icon& icon, const CQV_Rect<long>& rc);
    // A snapshot of the bitmap as a new cairo image surface (caller destroys); null without a bitmap.
    cairo_surface_t* CreateCGImage() const;
    void DrawToCGContext(cairo_t* pDest, long x, long y) const;
    void DrawPart(const CQV_Rect<long>& rcSource, cairo_t* pDest, const CQV_Rect<long>& rcDest) const;
    void DrawContextPart(const CQV_Rect<long>* pSource, CQV_GfxContext& dest, const CQV_Rect<long>* pDest) const;
    void GetSize(long* pWidth, long* pHeight) const;
    long GetStride() const { return m_nBytesPerRow; }
    // Code that touches the bytes directly needs cairo_surface_flush before it reads them, and
    // cairo_surface_mark_dirty after it writes them.
    uint8_t* GetPixels() const { return m_pPixels; }
    cairo_t* GetCGContext() const { return m_pCGContext; }

    // Starts at (0, 0) after Create, so right and bottom are also the width and height.
    CQV_Rect<long> m_rcBounds;
    // Width times 4: a bitmap 10 pixels wide has rows of 40 bytes.
    long m_nBytesPerRow = 0;
    PangoFontDescription* m_pFont = nullptr;
    cairo_t* m_pCGContext = nullptr;
    cairo_surface_t* m_pSurface = nullptr;
    uint8_t* m_pPixels = nullptr;
    long m_nBitsPerPixel = 24;

private:
    void SetSourceColor(const CQV_Color& color);
    bool m_bHasColor = false;
};
