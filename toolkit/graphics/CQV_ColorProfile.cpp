/*
 * Converts pixels by one of three routes: a Little CMS transform from the opened profile to sRGB,
 * a CMYK formula applied pixel by pixel, or a plain copy or fill. OpenProfile comes first when
 * there is a profile; CreateTransform then picks the route and records the format pair, and
 * Transform follows it.
 */
#include "toolkit/graphics/CQV_ColorProfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

cmsUInt32Number ColorProfileFormat(int nCode)
{
    // Compared unsigned, so a negative code is RGB as well.
    switch (static_cast<unsigned>(nCode)) {
    case COLORPROFILE_GRAY: return TYPE_GRAY_8;
    case COLORPROFILE_CMYK: return TYPE_CMYK_8;
    default: return TYPE_RGB_8;
    }
}

// Must choose as ColorProfileFormat does, unknown codes being RGB there too, so that strides fit
// the pixel format.
size_t ColorProfileBytesPerPixel(int nCode)
{
    switch (static_cast<unsigned>(nCode)) {
    case COLORPROFILE_GRAY: return 1;
    case COLORPROFILE_CMYK: return 4;
    default: return 3;
    }
}

} // namespace

CQV_ColorProfile::~CQV_ColorProfile()
{
    Close();
}

bool CQV_ColorProfile::OpenProfile(const void* pBytes, size_t nLength)
{
    Close();
    // Little CMS takes a 32-bit length; the cast below would cut a larger one.
    if (!pBytes || nLength == 0 || nLength > 0xFFFFFFFFu)
        return false;
    m_hProfile = cmsOpenProfileFromMem(pBytes, static_cast<cmsUInt32Number>(nLength));
    return m_hProfile != nullptr;
}

bool CQV_ColorProfile::CreateTransform(int nInput, int nOutput)
{
    // The old route is dropped before anything can fail, so a failed call leaves no transform made
    // for an earlier format pair.
    m_pfnFallback = nullptr;
    m_nInput = nInput;
    m_nOutput = nOutput;
    if (m_hTransform) {
        cmsDeleteTransform(m_hTransform);
        m_hTransform = nullptr;
    }
    if (m_hProfile) {
        if (!m_hOutputProfile) {
            m_hOutputProfile = cmsCreate_sRGBProfile();
            if (!m_hOutputProfile)
                return false;
        }
        // A profile of another colour space than the pixels is refused by Little CMS.
        m_hTransform = cmsCreateTransform(m_hProfile, ColorProfileFormat(nInput), m_hOutputProfile,
                                          ColorProfileFormat(nOutput), INTENT_PERCEPTUAL, 0);
        if (m_hTransform)
            return true;
    }
    // Reached without a profile or after its transform was refused.
    if (nInput == COLORPROFILE_CMYK && nOutput == COLORPROFILE_RGB) {
        m_pfnFallback = &CQV_ColorProfile::CmykToRgb;
        return true;
    }
    return false;
}

bool CQV_ColorProfile::Transform(const void* pInput, void* pOutput, size_t nCount)
{
    if (!pInput || !pOutput || nCount == 0)
        return false;
    if (m_hTransform) {
        cmsDoTransform(m_hTransform, pInput, pOutput, static_cast<cmsUInt32Number>(nCount));
        return true;
    }
    if (m_pfnFallback)
        (this->*m_pfnFallback)(pInput, pOutput, nCount);
    else
        PlainConversion(pInput, pOutput, nCount);
    return false;
}

bool CQV_ColorProfile::TransformCmykRow(const uint8_t* pInput, uint8_t* pOutput, size_t nCount)
{
    // The profile's transform takes the row in one call; the fallback, one pixel a call.
    if (m_hTransform || !m_pfnFallback)
        return Transform(pInput, pOutput, nCount);
    // The fallback is set only for CMYK to RGB, hence the fixed strides: pixel 2 is read at byte 8
    // and written at byte 6.
    for (size_t i = 0; i < nCount; ++i)
        (this->*m_pfnFallback)(pInput + 4 * i, pOutput + 3 * i, 1);
    return false;
}

bool CQV_ColorProfile::Close()
{
    if (m_hTransform)
        cmsDeleteTransform(m_hTransform);
    if (m_hProfile)
        cmsCloseProfile(m_hProfile);
    if (m_hOutputProfile)
        cmsCloseProfile(m_hOutputProfile);
    // Cleared so that a second Close, such as the destructor's, finds nothing to free. The format
    // pair and the fallback stay as CreateTransform left them.
    m_hTransform = nullptr;
    m_hProfile = nullptr;
    m_hOutputProfile = nullptr;
    return true;
}

void CQV_ColorProfile::CmykToRgb(const void* pInput, void* pOutput, size_t)
{
    const auto* s = static_cast<const uint8_t*>(pInput);
    auto* d = static_cast<uint8_t*>(pOutput);
    const int k = s[3];
    // Ink 100 with black 50 gives 105; ink 200 with black 100 would give -45 and is held at 0.
    d[0] = static_cast<uint8_t>(std::max(0, 255 - s[0] - k));
    d[1] = static_cast<uint8_t>(std::max(0, 255 - s[1] - k));
    d[2] = static_cast<uint8_t>(std::max(0, 255 - s[2] - k));
}

// Without a transform the caller's buffer would otherwise keep whatever it held.
void CQV_ColorProfile::PlainConversion(const void* pInput, void* pOutput, size_t nCount)
{
    const auto* s = static_cast<const uint8_t*>(pInput);
    auto* d = static_cast<uint8_t*>(pOutput);
    const size_t outBytes = ColorProfileBytesPerPixel(m_nOutput);
    const size_t inBytes = ColorProfileBytesPerPixel(m_nInput);
    // Still -1 when CreateTransform has not run; the output size then counts as 3 bytes a pixel.
    if (m_nInput < 0) {
        std::memset(d, 0, nCount * outBytes);
        return;
    }
    // Compares formats and not codes, so two different codes that both mean RGB are copied as
    // well.
    if (ColorProfileFormat(m_nInput) == ColorProfileFormat(m_nOutput)) {
        std::memcpy(d, s, nCount * inBytes);
        return;
    }
    if (outBytes != 3) {
        std::memset(d, 0, nCount * outBytes);
        return;
    }
    // Only grey and CMYK input gets this far, since RGB to RGB was copied above.
    for (size_t i = 0; i < nCount; ++i, s += inBytes, d += 3) {
        if (m_nInput == COLORPROFILE_GRAY) {
            d[0] = d[1] = d[2] = s[0];
        } else {
            CmykToRgb(s, d, 1);
        }
    }
}
