#pragma once
// Black-and-white conversions for tracing and the image effects: the dithering
// choice shared with the grayscale filter (ordered patterns or error diffusion),
// the black-and-white threshold filter and the halftone filter.

#include "toolkit/core/CQV_Point.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

#include <cstdint>
#include <map>
#include <set>

class CQV_Image;

class CQV_ImageFilterDitherBase
{
public:
    CQV_ImageFilterDitherBase();
    virtual ~CQV_ImageFilterDitherBase();

    virtual void SetDitherMethod(int method) { m_nMethod = method; }
    virtual void SetMatrixSize(long size) { m_nMatrixSize = size; }
    virtual void SetDitherPattern(int pattern) { m_nPattern = pattern; }
    virtual void PrepareDither();

    // 1 when the cell (x, y) of the selected pattern is set at `level`.
    int PatternDot(int level, int x, int y);
    int PatternBayer(int level, int x, int y);
    int PatternCorner(int level, int x, int y);
    int Pattern45Degree(int level, int x, int y);

    int (CQV_ImageFilterDitherBase::*m_pfnPattern)(int level, int x, int y) = nullptr;
    int m_nMethod = 0;
    int m_nPattern = 1;
    long m_nMatrixSize = 8;
    float* m_pErrors = nullptr;
    long m_nKernelLeft = 0;
    long m_nKernelRight = 0;
    long m_nKernelDown = 0;
    double m_Weights[16][16] = {};
    long m_nLevelCount = 5;

protected:
    CQV_ImageFilterDitherBase(const CQV_ImageFilterDitherBase&) = delete;
    CQV_ImageFilterDitherBase& operator=(const CQV_ImageFilterDitherBase&) = delete;

    // The dithered conversion: every region pixel's value v (0..255) goes out as
    // outputTable[v] after the selected dithering. False, nothing written, when
    // the rectangle leaves the source or the destination is too small.
    bool ConvertDithered(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect,
        const uint8_t outputTable[256]);

    // Size of the matrix the pattern was prepared for.
    long m_nPatternSize = 0;
    bool m_bKernelReady = false;
};

class CQV_ImageFilterBlackWhite : public CQV_ImageFilterThreshold, public CQV_ImageFilterDitherBase
{
public:
    CQV_ImageFilterBlackWhite();
    ~CQV_ImageFilterBlackWhite() override = default;

    CQV_ImageFilter* Clone() const override;

    bool Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);
    long GetThreshold() const { return m_nThreshold; }
};

class CQV_ImageFilterHalftone : public CQV_ImageFilterThreshold
{
public:
    CQV_ImageFilterHalftone();
    ~CQV_ImageFilterHalftone() override = default;

    CQV_ImageFilter* Clone() const override;

    bool Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect = nullptr);
    void SetMode(int mode) { m_nMode = mode; }
    void SetKernel(int kernel) { m_nKernel = kernel; }
    uint32_t FindNearestColor(uint32_t packed);

    int m_nMode = 0;
    int m_nKernel = 0;
    long m_nKernelLeft = 0;
    long m_nKernelRight = 0;
    long m_nKernelDown = 0;
    double m_Weights[16][16] = {};
    std::set<uint32_t> m_Palette;
    std::map<uint32_t, uint32_t> m_NearestCache;
};
