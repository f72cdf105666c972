/*
 * Converts pixels from an embedded profile's colour space to sRGB through Little CMS, or a single
 * CMYK pixel by a simple formula. LoadSourceProfile comes before Create when there is a profile;
 * Create sets up the transform or the fallback, and Apply prefers the transform. The object owns
 * the two profiles and the transform until its destructor.
 */
#include "toolkit/graphics/CQV_ColorTransform.h"

#include <algorithm>

namespace {

cmsUInt32Number FormatOf(int nIndex)
{
    switch (nIndex) {
    case kQV_ColorFormatGray8: return TYPE_GRAY_8;
    case kQV_ColorFormatCmyk8: return TYPE_CMYK_8;
    default: return TYPE_RGB_8;
    }
}

} // namespace

CQV_ColorTransform::CQV_ColorTransform() = default;

CQV_ColorTransform::~CQV_ColorTransform()
{
    if (m_hTransform)
        cmsDeleteTransform(m_hTransform);
    if (m_hSourceProfile)
        cmsCloseProfile(m_hSourceProfile);
    if (m_hOutputProfile)
        cmsCloseProfile(m_hOutputProfile);
}

bool CQV_ColorTransform::LoadSourceProfile(const void* pProfile, size_t nLength)
{
    if (!pProfile || nLength == 0 || nLength > 0xFFFFFFFFu)
        return false;
    // Opened before the old profile is closed, so bytes that Little CMS rejects leave the earlier
    // profile in place.
    cmsHPROFILE h = cmsOpenProfileFromMem(pProfile, (cmsUInt32Number)nLength);
    if (!h)
        return false;
    if (m_hSourceProfile)
        cmsCloseProfile(m_hSourceProfile);
    m_hSourceProfile = h;
    return true;
}

bool CQV_ColorTransform::Create(int nSourceFormat, int nDestFormat)
{
    m_pFallback = nullptr;
    if (m_hSourceProfile) {
        if (!m_hOutputProfile) {
            m_hOutputProfile = cmsCreate_sRGBProfile();
            if (!m_hOutputProfile)
                return false;
        }
        if (m_hTransform) {
            cmsDeleteTransform(m_hTransform);
            m_hTransform = nullptr;
        }
        // A profile of another colour space than the pixels is refused by Little CMS.
        m_hTransform = cmsCreateTransform(m_hSourceProfile, FormatOf(nSourceFormat), m_hOutputProfile,
                                          FormatOf(nDestFormat), INTENT_PERCEPTUAL, 0);
        if (m_hTransform)
            return true;
    }
    // Serves both a file without a profile and a profile whose transform was refused.
    if (nSourceFormat == kQV_ColorFormatCmyk8 && nDestFormat == kQV_ColorFormatRgb8) {
        m_pFallback = &CQV_ColorTransform::CmykToRgb;
        return true;
    }
    return false;
}

void CQV_ColorTransform::Apply(const void* pSource, void* pDest, size_t nCount)
{
    // With neither a transform nor a fallback, pDest is left untouched.
    if (m_hTransform) {
        cmsDoTransform(m_hTransform, pSource, pDest, (cmsUInt32Number)nCount);
    } else if (m_pFallback) {
        (this->*m_pFallback)(static_cast<const unsigned char*>(pSource), static_cast<unsigned char*>(pDest));
    }
}

void CQV_ColorTransform::CmykToRgb(const unsigned char* pSource, unsigned char* pDest)
{
    const int k = pSource[3];
    // Ink 55 with black 100 gives 100. Ink 200 with black 100 gives -45, which the bare cast would
    // wrap to 211, so it is held at 0.
    pDest[0] = (unsigned char)std::max(0, (255 - pSource[0]) - k);
    pDest[1] = (unsigned char)std::max(0, (255 - pSource[1]) - k);
    pDest[2] = (unsigned char)std::max(0, (255 - pSource[2]) - k);
}
