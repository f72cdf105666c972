#pragma once
// Two-tone mask by colour for the trace dialog's colour pick: pixels near the
// picked colour become black, all others white.

#include "toolkit/core/CQV_Point.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdint>

// In place (24-bit images) a plain brightness threshold, as the base class does.
class CQV_ImageFilterClosestColor : public CQV_ImageFilterThreshold
{
public:
    CQV_ImageFilterClosestColor();
    ~CQV_ImageFilterClosestColor() override = default;

    CQV_ImageFilter* Clone() const override;

    // Packed 0x00BBGGRR.
    void SetColor(uint32_t color) { m_nColor = color; }
    // False, nothing written, when the rectangle leaves the source or the
    // destination cannot hold the region.
    bool FilterImage(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);

    uint32_t m_nColor = 0;
};
