#pragma once
// The palette attached to a raster image: an ordered list of owned colours.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Color.h"

class CQV_ImagePalette {
public:
    CQV_ImagePalette() = default;
    ~CQV_ImagePalette();
    CQV_ImagePalette(const CQV_ImagePalette&) = delete;
    CQV_ImagePalette& operator=(const CQV_ImagePalette&) = delete;

    // Packed colours are 4 bytes each, red, green, blue first; alpha is set to 0.
    void SetColors(const uint8_t* pColors, long nCount);
    long GetCount() const { return (long)m_Colors.size(); }

    std::vector<QV_RGBA_COLOR*> m_Colors;

private:
    void Clear();
};
