#pragma once
// The small picture of buttons, menu items, layer rows and swatches: a bitmap drawn by
// the program or loaded from a PNG resource, or a registered icon family resource.

#include <cairo.h>
#include <cstdint>

class CQVNS_Icon_Impl;

class CQV_Icon {
public:
    explicit CQV_Icon(int nSizeClass);
    ~CQV_Icon();
    CQV_Icon(const CQV_Icon&) = delete;
    CQV_Icon& operator=(const CQV_Icon&) = delete;

    void Release();
    bool Load(const char* pszResourceName, unsigned long nId);
    // Loads the named image for the interface toolkit's buttons; a name not found
    // leaves none.
    bool LoadNamedImage(const char* pszName);
    // The named image; null when none is loaded.
    cairo_surface_t* GetNSImage() const;
    // Adopts the image (the icon destroys it); false for null.
    bool SetCGImage(cairo_surface_t* pImage);
    void PlotAt(cairo_t* pDest, const long point[2]) const;
    bool IsValid() const { return true; }

    // Draws into (x, y, w, h): the bitmap scaled to the rectangle when bPreferBitmap and
    // there is one, otherwise the registered icon centred and scaled to fit.
    bool PlotInto(cairo_t* pDest, double x, double y, double w, double h, bool bPreferBitmap) const;

    long m_nWidth = 0;
    long m_nHeight = 0;
    unsigned long m_nId = 0;
    cairo_surface_t* m_hIconRef = nullptr;  // the registered icon family picture
    bool m_bFlag = false;
    cairo_surface_t* m_pCGImage = nullptr;  // the bitmap
    CQVNS_Icon_Impl* m_pImpl = nullptr;  // owned: the handle on the named image
};

CQV_Icon* QV_CreateColorSwatchIcon(uint32_t nPacked, long nSize);
bool QV_ReleaseImageHandle(void* pHandle);
