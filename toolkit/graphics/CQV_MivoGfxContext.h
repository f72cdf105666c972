#pragma once
// The one drawing surface of the system: a thin stateful wrapper around a cairo
// surface and drawing state, with the toolkit's colour, rectangle and angle conventions.

#include <cairo.h>
#include <cstdint>
#include <functional>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoGradient;
class CQV_FontDesc;
class CQV_Image;
class CQV_Icon;
class CQV_String;
class CQV_Path;

// Surface kinds of CQV_MivoGfxContext::Create.
enum : int {
    QV_GFX_KIND_ARGB32 = 1,   // image surface, premultiplied BGRA in memory
    QV_GFX_KIND_VIEW_RGB = 2, // view surface, RGB24 (or the given context's target)
    QV_GFX_KIND_PRINTER = 3,  // PDF surface, or the given printer context's target
    QV_GFX_KIND_NONE = 4,     // no surface
    QV_GFX_KIND_A8 = 5,       // one alpha byte per pixel (brush and eraser masks)
    QV_GFX_KIND_VIEW_ARGB = 6 // view surface, ARGB32 (or the given context's target)
};

class CQV_MivoGfxContext {
public:
    CQV_MivoGfxContext();
    ~CQV_MivoGfxContext();
    CQV_MivoGfxContext(const CQV_MivoGfxContext&) = delete;
    CQV_MivoGfxContext& operator=(const CQV_MivoGfxContext&) = delete;

    // Life cycle and state.
    bool Release();
    bool IsValid() const { return m_pSurface != nullptr; }
    // pGiven: for kinds 2, 3 and 6, a context whose target surface and transform to draw into.
    bool Create(long nWidth, long nHeight, int nKind, cairo_t* pGiven = nullptr);
    void Prepare() {}
    void SaveState();
    void RestoreState();
    void Translate(double dx, double dy);
    void Scale(double sx, double sy);
    void Rotate(double fDegrees);
    void MapPoint(double, double) {}
    void SetFillRule(int nRule);

    // Path building.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    void DashedLineTo(double x, double y, double fDash);
    void AddCircle(double cx, double cy, double r);
    void AddRect(double x, double y, double w, double h);
    void AddRectFromRect(const CQV_Rect<long>& rc);
    void AddRoundRect(double x, double y, double w, double h, double r);
    void ClipRect(double x, double y, double w, double h);

    // Stroke and fill settings.
    void SetLineWidth(double w);
    void SetLineCap(int nCap);
    void SetLineJoin(int nJoin);
    void SetMiterLimit(double fLimit);
    // fOffset: how far into the pattern each sub-path starts (cairo's dash offset).
    void SetDashPattern(const double* pLengths, int nCount, double fOffset = 0.0);
    void SetDash(int nMode);
    void SetGray(int nLevel);
    void SetColor(uint32_t nPacked);
    void SetColorRGB(const CQV_Color& color);
    void SetColorAlpha(uint32_t nPacked, double fAlpha);
    void SetColorRGBAlpha(const CQV_Color& color, double fAlpha);

    // Painting the current path.
    void Stroke(bool bKeepPath = false);
    // While set, each stroke and fill is first offered to the taker with the path and
    // the painting state in the cairo context (bFill tells which): when it answers true
    // it has painted it its own way and the path is dropped (kept with bKeepPath).
    void SetPaintTaker(std::function<bool(cairo_t*, bool bFill)> taker) { m_PaintTaker = std::move(taker); }
    void Fill(bool bKeepPath = false);
    void Clip(bool bKeepPath = false);
    void BeginClip(bool bKeepPath = false);
    void EndClip();
    void FillGradient(CQV_MivoGradient& gradient, int nFlags, double fAlpha);

    // Whole-surface painting.
    void Clear(uint32_t nPacked);
    void ClearRGB(const CQV_Color& color);
    void ClearTransparent();
    void FillAllAlpha(uint32_t nPacked, double fAlpha);
    void FillAllAlpha(const CQV_Color& color, double fAlpha);
    void ReplaceAllAlpha(uint32_t nPacked, double fAlpha);
    void ReplaceAllAlpha(const CQV_Color& color, double fAlpha);

    // Rectangle shapes.
    void FrameRect(const CQV_Rect<long>& rc, uint32_t nPacked);
    void FrameRect(const CQV_Rect<double>& rc, uint32_t nPacked);
    void FrameRect(const CQV_Rect<long>& rc, const CQV_Color& color);
    void FrameRect(const CQV_Rect<double>& rc, const CQV_Color& color);
    void FillRect(const CQV_Rect<long>& rc, uint32_t nPacked);
    void FillRect(const CQV_Rect<double>& rc, uint32_t nPacked);
    void FillRect(const CQV_Rect<long>& rc, const CQV_Color& color);
    void FillRect(const CQV_Rect<double>& rc, const CQV_Color& color);
    void FillRectAlpha(const CQV_Rect<long>& rc, uint32_t nPacked, double fAlpha);
    void FillRectAlpha(const CQV_Rect<double>& rc, uint32_t nPacked, double fAlpha);
    void FillRectAlpha(const CQV_Rect<long>& rc, const CQV_Color& color, double fAlpha);
    void FillRectAlpha(const CQV_Rect<double>& rc, const CQV_Color& color, double fAlpha);
    void FillRoundRect(const CQV_Rect<long>& rc, uint32_t nPacked, double r);
    void FillRoundRect(const CQV_Rect<double>& rc, uint32_t nPacked, double r);
    void FillRoundRect(const CQV_Rect<long>& rc, const CQV_Color& color, double r);
    void FillRoundRect(const CQV_Rect<double>& rc, const CQV_Color& color, double r);
    void DrawSunkenFrame(const CQV_Rect<long>& rc);

    // Text (UTF-8).
    void SetFont(const CQV_FontDesc& font);
    void DrawText(const CQV_String& text, long x, long y);
    void DrawText(const char* pszText, long x, long y);
    void DrawTextInRect(const char* pszText, const CQV_Rect<long>& rc, int nAlign);
    void DebugDump(const char*) {}

    // Pixel access (image-backed contexts).
    cairo_t* GetCGContext() const { return m_pCGContext; }
    long GetBitsPerPixel() const { return m_nBitsPerPixel; }
    long GetStride() const;
    long GetWidth() const;
    long GetHeight() const;
    uint8_t* GetPixels(bool* pFlag);
    void Flush();
    void MarkDirty();
    void MarkDirtyRect(const CQV_Rect<long>& rc);
    void Synchronize() {}

    // Images and files.
    CQV_Image* CreateImage();
    bool CopyToImage(CQV_Image* pImage);
    void DrawImage(const CQV_Image* pImage, long x, long y, bool bFlip);
    bool SavePng(const CQV_Path& path);
    bool SavePngScaled(const CQV_Path& path, long nWidth, long nHeight);
    bool SavePng(const char* pszPath);
    bool SavePngScaled(const char* pszPath, long nWidth, long nHeight);

    // Hand-over to views: the surface painted into another cairo context.
    cairo_surface_t* CreateCGImage();
    void DrawToCGContext(const CQV_Rect<long>& rcSource, long nUnused, cairo_t* pDest, long x, long y,
                         long nWidth, long nHeight);
    void DrawToCGContextAt(cairo_t* pDest, double x, double y);
    void DrawPartToCGContext(const CQV_Rect<long>& rcSource, cairo_t* pDest, const CQV_Rect<long>& rcDest);
    void DrawIconRef(const CQV_Icon& icon, long x, long y, long w, long h);

    // Copies between contexts, called on the source.
    void DrawContext(CQV_MivoGfxContext& dest, double x, double y);
    void PaintContextAlpha(CQV_MivoGfxContext& dest, double x, double y, double fAlpha);
    void DrawContextRect(CQV_MivoGfxContext& dest, double x, double y, double sx, double sy, double w, double h);
    void DrawContextPart(const CQV_Rect<long>* pSource, CQV_MivoGfxContext& dest, const CQV_Rect<long>* pDest);

    cairo_t* GetCairo() const { return m_pCairo; }
    cairo_surface_t* GetSurface() const { return m_pSurface; }

    cairo_surface_t* m_pSurface = nullptr;
    cairo_t* m_pCairo = nullptr;
    cairo_t* m_pCGContext = nullptr;  // the view/printer context; null for plain image surfaces
    CQV_Rect<long> m_rcBounds;
    long m_nBitsPerPixel = 0;
    long m_nSaveDepth = 0;
    double m_fDpiX = 96.0;
    double m_fDpiY = 96.0;
    double m_fScale = 1.0;
    std::function<bool(cairo_t*, bool)> m_PaintTaker;
    int m_nKind = 0;

private:
    void SourcePacked(uint32_t nPacked, double fAlpha);
    void SourceColor(const CQV_Color& color, double fAlpha);
    void RoundRectFigure(double l, double t, double r, double b, double radius);
    bool IsImageSurface() const;
};
