#pragma once
// Turns a colour picture into grey levels by one of eight rules, with a chosen
// number of levels; the average rule can be dithered.

#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"

#include <cstdint>

class CQV_ImageFilterGrayscale : public CQV_ImageFilter, public CQV_ImageFilterDitherBase
{
public:
    CQV_ImageFilterGrayscale();
    ~CQV_ImageFilterGrayscale() override = default;

    CQV_ImageFilter* Clone() const override;
    // 24-bit images only; false, unchanged, for any other depth.
    bool ApplyInPlace(CQV_Image* image) override;

    void SetMode(int mode) { m_nMode = mode; }
    void SetLevels(long levels) { m_nLevels = levels; }
    // False when the rule is not 0..7 or the rectangle or destination do not fit.
    bool Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);
    void BuildLevelTable();

    int m_nMode = 0;
    long m_nLevels = 255;
    uint8_t m_LevelTable[256] = {};
};
