#pragma once
// Colour conversion of decoded pixels through an embedded ICC profile to sRGB, with a
// plain CMYK-to-RGB formula when the file carries no usable profile.

#include <cstddef>
#include <lcms2.h>

// Pixel format indices of Create.
constexpr int kQV_ColorFormatGray8 = 0;
constexpr int kQV_ColorFormatRgb8 = 1;
constexpr int kQV_ColorFormatCmyk8 = 2;

class CQV_ColorTransform {
public:
    CQV_ColorTransform();
    ~CQV_ColorTransform();
    CQV_ColorTransform(const CQV_ColorTransform&) = delete;
    CQV_ColorTransform& operator=(const CQV_ColorTransform&) = delete;

    // The caller keeps and frees the profile bytes.
    bool LoadSourceProfile(const void* pProfile, size_t nLength);
    bool Create(int nSourceFormat, int nDestFormat);
    // With the fallback converter exactly one pixel is converted, whatever nCount says.
    void Apply(const void* pSource, void* pDest, size_t nCount);

    cmsHPROFILE m_hSourceProfile = nullptr;
    cmsHPROFILE m_hOutputProfile = nullptr;
    cmsHTRANSFORM m_hTransform = nullptr;
    void (CQV_ColorTransform::*m_pFallback)(const unsigned char*, unsigned char*) = nullptr;

private:
    void CmykToRgb(const unsigned char* pSource, unsigned char* pDest);
};
