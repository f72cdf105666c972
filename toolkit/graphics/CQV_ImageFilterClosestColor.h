#pragma once
// Two-tone mask by colour for the trace dialog's colour pick: pixels near the
// picked colour become black, all others white.

#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_ImageFilter.h"

#include <cstdint>

class CQV_ImageFilterClosestColor : public CQV_ImageFilter
{
public:
    CQV_ImageFilterClosestColor();
    ~CQV_ImageFilterClosestColor() override = default;

    CQV_ImageFilter* Clone() const override;
    // 24-bit images: a plain brightness threshold. False, unchanged, for other depths.
    bool ApplyInPlace(CQV_Image* image) override;
    bool Reserved1() override { return true; }
    bool DestroySettingsView() override;
    bool OnCommand(unsigned long commandId) override;
    long Reserved2() override { return 0; }
    long Reserved3() override { return 0; }
    bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy) override;
    bool WriteSettings(CQV_XmlWriter& writer) override;

    void SetThreshold(long threshold) { SetReporting(m_nThreshold, threshold); }
    // Packed 0x00BBGGRR.
    void SetColor(uint32_t color) { m_nColor = color; }
    // False, nothing written, when the rectangle leaves the source or the
    // destination cannot hold the region.
    bool FilterImage(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);

    CQV_ControlStaticText m_Label;
    CQV_ControlEditBox m_Edit;
    CQV_ControlSlider m_Slider;
    long m_nThreshold = 100;
    uint32_t m_nColor = 0;

private:
    ParamView View() { return ParamView{m_Label, m_Edit, m_Slider, 0, 255, 1001, 1002}; }
};
