#pragma once
// Drawing context of the colour picker's controls: the cairo drawing of
// CQV_MivoGfxContext plus kind 7, a bitmap whose pixels the controls fill
// directly when they paint a colour model's field.

#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

enum : int {
    QV_GFX_KIND_PIXEL_BITMAP = 7, // 4 bytes a pixel, cairo RGB24 order (B, G, R, unused), rows top down
};

class CQV_GfxContext2d : public CQV_MivoGfxContext {
public:
    CQV_GfxContext2d() = default;
    CQV_GfxContext2d(const CQV_GfxContext2d&) = delete;
    CQV_GfxContext2d& operator=(const CQV_GfxContext2d&) = delete;
    virtual ~CQV_GfxContext2d();

    // Kinds 1 to 7; anything else releases and answers false.
    bool Create(long nWidth, long nHeight, int nKind, cairo_t* pGiven = nullptr);
    bool Release();
    long GetStride() const;
    uint8_t* GetPixels(bool* pFlag);

    // The colour picker fills its fields pixel by pixel and has no gradients.
    void FillGradient(CQV_MivoGradient&, int, double) = delete;

    CQV_GfxContext m_Bitmap;
    // Read instead of the bitmap by the kind-7 pixel queries when set; this class never sets it.
    cairo_surface_t* m_pSecondSurface = nullptr;
};
