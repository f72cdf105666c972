/*
 * Holds the values of a registration mark set and frees the marks it owns. The setters check a
 * range before they store, while the base ResetDefaults copies the default fields back, so a
 * derived set can change its defaults by writing those fields in its constructor. The Silhouette
 * set does this for thickness and size, and resets them from its own constants.
 */
#include "app/cutting/CQV_MivoRegMarksBase.h"

#include "app/document/CQV_MivoObjectShape.h"

namespace {
constexpr double kStandardMargin = 0.625;
constexpr double kSilhouetteThickness = 0.5;
constexpr double kSilhouetteSize = 20.0;
} // namespace

CQV_MivoRegMarksBase::~CQV_MivoRegMarksBase()
{
    FreeMarks();
}

bool CQV_MivoRegMarksBase::BuildMarks(CQV_MivoData*, CQV_MivoPage*)
{
    return false;
}

void CQV_MivoRegMarksBase::FreeMarks()
{
    // Walks over the addresses of the members, so that the pointers themselves become null and a
    // second call, such as the destructor's, deletes nothing twice.
    for (CQV_MivoObjectShape** mark : {&m_pTopLeft, &m_pTopRight, &m_pBottomLeft, &m_pBottomRight}) {
        delete *mark;
        *mark = nullptr;
    }
    delete m_pExtra;
    m_pExtra = nullptr;
    for (auto& list : m_SegmentMarks) {
        for (CQV_MivoObject* o : list)
            delete o;
        list.clear();
    }
}

void CQV_MivoRegMarksBase::ResetDefaults()
{
    m_fThickness = m_fDefaultThickness;
    m_fSize = m_fDefaultSize;
    m_fOffset = m_fDefaultOffset;
    m_fMarginLeft = m_fMarginRight = m_fMarginTop = m_fMarginBottom = kStandardMargin;
    m_bSegmentMarks = false;
    m_nSensitivity = 19;
}

bool CQV_MivoRegMarksBase::SetOffset(double inches)
{
    // The range test is negated so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(inches >= 0.01 && inches <= 10.0))
        return false;
    m_fOffset = inches;
    return true;
}

bool CQV_MivoRegMarksBase::SetSize(double mm)
{
    if (!(mm >= 2.0 && mm <= 100.0))
        return false;
    m_fSize = mm;
    return true;
}

bool CQV_MivoRegMarksBase::SetThickness(double mm)
{
    if (!(mm >= 0.1 && mm <= 5.0))
        return false;
    m_fThickness = mm;
    return true;
}

void CQV_MivoRegMarksBase::SetSensitivity(int value)
{
    // A value out of range is dropped silently: after 19, a call with 25 leaves 19.
    if (value >= -24 && value <= 24)
        m_nSensitivity = value;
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
    m_nSensitivity = 19;
}
