#pragma once
// Speckle removal for tracing: small areas of one exact colour take the colour
// of their most similar neighbour; and the high-pass detail filter of auto-trace.

#include "toolkit/imagefilters/CQV_ImageFilter.h"

class CQV_Image;

class CQV_ImageFilterDespeckle : public CQV_ImageFilter {
public:
    CQV_ImageFilterDespeckle();
    CQV_ImageFilter* Clone() const override;
    // 24-bit colour or 8-bit grey, in place; other depths are left as they are.
    bool ApplyInPlace(CQV_Image* pImage) override;

    static constexpr int kLevels = 20;
    // One pass: areas smaller than 2^level pixels whose nearest neighbour colour
    // lies within the level's tolerance take that colour.
    static void DespecklePass(CQV_Image* pImage, int nLevel);
};

class CQV_ImageFilterHighPass : public CQV_ImageFilter {
public:
    CQV_ImageFilterHighPass();
    // A new filter with the default radius.
    CQV_ImageFilter* Clone() const override;
    // Leaves the image as it is; the work is FilterImage.
    bool ApplyInPlace(CQV_Image* pImage) override;

    void SetRadius(double fRadius) { m_fRadius = fRadius; }
    double GetRadius() const { return m_fRadius; }
    // Destination = source − smoothed source + 128 (modulo 256); 8-bit sources only.
    bool FilterImage(const CQV_Image* pSource, CQV_Image* pDest);

    double m_fRadius = 4.0;
};

// Smooths an 8-bit picture in place with a two-stage recursive filter; a radius
// of 0 or below leaves it unchanged.
void QV_RecursiveBlur(CQV_Image* pImage, double fRadius);
