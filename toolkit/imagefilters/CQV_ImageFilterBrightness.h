#pragma once
// Shifts and stretches the colour channels: the brightness image effect and the
// faded previews of project packages and published designs.

#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdint>

class CQV_ImageFilterBrightness : public CQV_ImageFilter
{
public:
    CQV_ImageFilterBrightness();
    ~CQV_ImageFilterBrightness() override = default;

    CQV_ImageFilter* Clone() const override;
    // 24- or 32-bit images; false, unchanged, for any other depth.
    bool ApplyInPlace(CQV_Image* image) override;
    // Brightness and contrast, each -100 to 100.
    std::vector<QV_IMAGE_FILTER_PARAM> GetParams() override
    {
        return {{&m_nBrightness, -100, 100, 1001, 1002}, {&m_nContrast, -100, 100, 1004, 1005}};
    }
    bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy) override;
    bool WriteSettings(CQV_XmlWriter& writer) override;

    // The destination must have the source's size and depth (24 or 32 bits).
    bool Apply(const CQV_Image* source, CQV_Image* destination);
    void SetBrightness(long brightness) { SetReporting(m_nBrightness, brightness); }
    void SetContrast(long contrast) { SetReporting(m_nContrast, contrast); }
    void SetPivot(long pivot) { m_nPivot = pivot; }

    long m_nBrightness = 0;
    long m_nContrast = 0;
    long m_nPivot = 127;

private:
    void Adjust(const uint8_t* source, uint8_t* destination, int bytesPerPixel, uint64_t count) const;
};
