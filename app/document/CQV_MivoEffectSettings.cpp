#include "app/document/CQV_MivoEffectSettings.h"

#include <cstring>

#include "app/document/CQV_MivoObject.h"

bool CQV_MivoRhinestoneSettings::operator==(const CQV_MivoRhinestoneSettings& other) const
{
    return m_Size == other.m_Size && m_Spacing == other.m_Spacing && m_AdjustRange == other.m_AdjustRange &&
           m_AdjustMode == other.m_AdjustMode && m_Fill == other.m_Fill && m_AutoAdjust == other.m_AutoAdjust &&
           m_pStone == other.m_pStone;
}

bool QV_LATTICE_SETTINGS::operator==(const QV_LATTICE_SETTINGS& other) const
{
    return fWidth == other.fWidth && fGap == other.fGap && fAngle == other.fAngle && fRotate == other.fRotate &&
           bInverse == other.bInverse && nLines == other.nLines;
}

namespace {
struct LineFillDefaults {
    double angle = 0.0;
    double spacing = 0.05;
    int64_t crosshatch = 0;
    bool alternate = true;
    bool keepOutline = false;
};
LineFillDefaults& LineFillDefaultValues()
{
    static LineFillDefaults defaults;
    return defaults;
}
}  // namespace

CQV_MivoLineFillSettings::CQV_MivoLineFillSettings()
{
    const LineFillDefaults& d = LineFillDefaultValues();
    m_Angle = d.angle;
    m_Spacing = d.spacing;
    m_Crosshatch = d.crosshatch;
    m_Alternate = d.alternate;
    m_KeepOutline = d.keepOutline;
}

bool CQV_MivoLineFillSettings::operator==(const CQV_MivoLineFillSettings& other) const
{
    return m_Angle == other.m_Angle && m_Spacing == other.m_Spacing && m_Crosshatch == other.m_Crosshatch &&
           m_Alternate == other.m_Alternate && m_KeepOutline == other.m_KeepOutline;
}

void CQV_MivoLineFillSettings::SaveAsDefaults() const
{
    LineFillDefaults& d = LineFillDefaultValues();
    if (m_Spacing > 0.0)
        d.spacing = m_Spacing;
    if (m_Crosshatch >= 0)
        d.crosshatch = m_Crosshatch;
    d.angle = m_Angle;
    d.alternate = m_Alternate;
    d.keepOutline = m_KeepOutline;
}

void CQV_MivoLineFillSettings::ResetDefaults() { LineFillDefaultValues() = LineFillDefaults(); }
