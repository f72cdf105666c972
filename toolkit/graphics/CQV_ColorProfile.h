#pragma once
// Conversion of decoded pixels from the colour space of an embedded ICC profile to 8-bit
// RGB, with the plain CMYK-to-RGB formula when the file carries no usable profile.

#include <cstddef>
#include <cstdint>
#include <lcms2.h>

// Colour spaces of CreateTransform.
enum : int {
    COLORPROFILE_GRAY = 0,
    COLORPROFILE_RGB = 1,
    COLORPROFILE_CMYK = 2,
};

class CQV_ColorProfile {
public:
    CQV_ColorProfile() = default;
    ~CQV_ColorProfile();
    CQV_ColorProfile(const CQV_ColorProfile&) = delete;
    CQV_ColorProfile& operator=(const CQV_ColorProfile&) = delete;

    // The profile keeps none of the bytes. An earlier profile and its transform are closed.
    bool OpenProfile(const void* pBytes, size_t nLength);
    // CMYK to RGB always succeeds unless the built-in sRGB profile cannot be made.
    bool CreateTransform(int nInput, int nOutput);
    // True only through the profile's transform. Without one the output still gets a defined
    // value: the plain formula for CMYK, a copy for RGB, grey replicated, black otherwise.
    bool Transform(const void* pInput, void* pOutput, size_t nCount);
    // Transform of a row of CMYK pixels into RGB, each as Transform converts it alone.
    bool TransformCmykRow(const uint8_t* pInput, uint8_t* pOutput, size_t nCount);
    bool Close();
    // The fallback: converts the first pixel only; callers pass one pixel at a time.
    void CmykToRgb(const void* pInput, void* pOutput, size_t nCount);

    cmsHPROFILE m_hProfile = nullptr;
    cmsHPROFILE m_hOutputProfile = nullptr;
    cmsHTRANSFORM m_hTransform = nullptr;
    void (CQV_ColorProfile::*m_pfnFallback)(const void*, void*, size_t) = nullptr;

private:
    void PlainConversion(const void* pInput, void* pOutput, size_t nCount);

    // The pair of the last CreateTransform; -1 before any.
    int m_nInput = -1;
    int m_nOutput = -1;
};
