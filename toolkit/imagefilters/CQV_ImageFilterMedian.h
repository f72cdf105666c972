#pragma once
// Neighbourhood filters that work on an image in place: two median filters against
// speckle noise and the sharpen filter applied after resampling.

#include <cstdint>

#include "toolkit/graphics/QV_ImageKernels.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

class CQV_Image;

// Constant-time median of a (2r + 1) square window with clamped borders, per channel.
class CQV_ImageFilterMedian2 : public CQV_ImageFilter {
public:
    CQV_ImageFilterMedian2();
    CQV_ImageFilter* Clone() const override;
    // 8-, 24- or 32-bit images at least 2r + 1 pixels each way; false, image unchanged, otherwise.
    bool ApplyInPlace(CQV_Image* pImage) override;
    std::vector<QV_IMAGE_FILTER_PARAM> GetParams() override { return {{&m_nRadius, 0, 100, 1001, 1002}}; }

    void SetRadius(long nRadius) { SetReporting(m_nRadius, nRadius); }
    long GetRadius() const { return m_nRadius; }

    long m_nRadius = 2;
};

// Median of a k x k window shifted (not cut) to stay inside the image; 24-bit images.
class CQV_ImageFilterMedian : public CQV_ImageFilter {
public:
    CQV_ImageFilterMedian();
    CQV_ImageFilter* Clone() const override;
    bool ApplyInPlace(CQV_Image* pImage) override;
    std::vector<QV_IMAGE_FILTER_PARAM> GetParams() override { return {{&m_nRadiusTenths, 0, 100, 1001, 1002}}; }

    void SetRadius(long nRadiusTenths) { SetReporting(m_nRadiusTenths, nRadiusTenths); }
    long GetRadius() const { return m_nRadiusTenths; }

    long m_nRadiusTenths = 20;
};

// Sharpens with a 5 x 5 Gaussian-based kernel (smaller for small images).
class CQV_ImageFilterSharpen : public CQV_ImageFilter {
public:
    CQV_ImageFilterSharpen();
    CQV_ImageFilter* Clone() const override;
    bool ApplyInPlace(CQV_Image* pImage) override;
};
