#include "app/cutting/CQV_MivoRegMarksBase.h"

namespace {
constexpr double kStandardMargin = 0.625;
constexpr double kSilhouetteThickness = 0.5;
constexpr double kSilhouetteSize = 20.0;
} // namespace

void CQV_MivoRegMarksBase::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fDefaultOffset;
    m_fMarginLeft = m_fMarginRight = m_fMarginTop = m_fMarginBottom = kStandardMargin;
    m_bSegmentMarks = false;
}

CQV_MivoRegMarksSilhouette::CQV_MivoRegMarksSilhouette(CQV_MivoCutter* pCutter) : CQV_MivoRegMarksBase(pCutter)
{
    m_fThickness = m_fDefaultThickness = kSilhouetteThickness;
    m_fSize = m_fDefaultSize = kSilhouetteSize;
}

void CQV_MivoRegMarksSilhouette::ResetDefaults()
{
    m_bSegmentMarks = false;
    m_fMarginLeft = m_fMarginRight = m_fMarginTop = m_fMarginBottom = kStandardMargin;
    m_fThickness = kSilhouetteThickness;
    m_fSize = kSilhouetteSize;
    m_fOffset = m_fDefaultOffset;
}
