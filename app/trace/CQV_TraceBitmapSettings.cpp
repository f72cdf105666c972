/*
 * Puts the trace parameters back to their defaults and converts two of them between stored
 * fractions and whole-number scales. Reset clears the crop and then runs SetDefaults, which on its
 * own leaves crop, progress and preview alone. The setters here take unsigned values, so a
 * negative argument wraps to a huge number and is refused; a refused value leaves the field as it
 * was.
 */
#include "app/trace/CQV_TraceBitmapSettings.h"

void CQV_TraceBitmapSettings::Reset()
{
    rcCrop.left = rcCrop.top = rcCrop.right = rcCrop.bottom = 0;
    SetDefaults();
}

void CQV_TraceBitmapSettings::SetDefaults()
{
    // Saved here and written back at the end, so a default set for these three in between has no
    // effect.
    const CQV_Rect<long> crop = rcCrop;
    const CQV_TraceBitmapProgress keptProgress = progress;
    const bool keptPreview = bPreview;
    nTargetColor = 0;
    bUseAlpha = false;
    fColorTolerance = 5.0;
    nImageAlpha = 50;
    bShowNodes = false;
    nMode = 0;
    nTurnPolicy = 4;
    nResamplePercent = 100;
    nHighPassRadius = 1;
    nLowPassRadius = 1;
    bHighPass = false;
    bLowPass = false;
    bDespeckle = false;
    nDoubleLineTolerance = 0;
    fThreshold = 0.5;
    fCornerThreshold = 1.0;
    nSpeckleSize = 2;
    fCurveTolerance = 0.2;
    bOptimizeCurves = true;
    bSpare = false;
    bRemoveDuplicates = false;
    fResolution = 72.0;
    nColors = 5;
    bStackColors = true;
    bDropLastColor = true;
    bMaskInput = false;
    bAddImageLayer = false;
    bWriteSvg = false;
    EnableAllColors();
    rcCrop = crop;
    progress = keptProgress;
    bPreview = keptPreview;
}

void CQV_TraceBitmapSettings::EnableAllColors()
{
    for (bool& enabled : bColorEnabled) enabled = true;
}

bool CQV_TraceBitmapSettings::SetHighPassRadius(uint64_t value)
{
    if (value > 30) return false;
    nHighPassRadius = static_cast<int64_t>(value);
    return true;
}

bool CQV_TraceBitmapSettings::SetLowPassRadius(uint64_t value)
{
    if (value > 30) return false;
    nLowPassRadius = static_cast<int64_t>(value);
    return true;
}

int64_t CQV_TraceBitmapSettings::GetThreshold255() const
{
    // Adding 0.5 before the cast rounds to the nearest whole number: the default 0.5 gives 127.5 +
    // 0.5 = 128.
    int64_t v = static_cast<int64_t>(fThreshold * 255.0 + 0.5);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

bool CQV_TraceBitmapSettings::SetThreshold255(uint64_t value)
{
    if (value >= 256) return false;
    fThreshold = static_cast<double>(value) / 255.0;
    return true;
}

int64_t CQV_TraceBitmapSettings::GetCornerPercent() const
{
    // The scale takes 1.333 as 100 percent: the default 1.0 gives 75.02 + 0.5, cut to 75, and
    // setting 75 stores 0.99975.
    int64_t v = static_cast<int64_t>(fCornerThreshold / 1.333 * 100.0 + 0.5);
    return v > 100 ? 100 : v;
}

bool CQV_TraceBitmapSettings::SetCornerPercent(uint64_t value)
{
    if (value > 100) return false;
    fCornerThreshold = static_cast<double>(value) / 100.0 * 1.333;
    return true;
}

bool CQV_TraceBitmapSettings::SetSpeckleSize(uint64_t value)
{
    if (value > 100) return false;
    nSpeckleSize = static_cast<int64_t>(value);
    return true;
}
