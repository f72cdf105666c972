/*
 * Keeps the trace parameters as public fields with start values, beside setters that return false
 * for a number out of range. A direct write to a field skips those checks. The constructor runs
 * Reset, so the values in SetDefaults win over the ones written here; the two sets agree and need
 * changing together.
 */
#pragma once
// The parameter record of every bitmap trace: a plain value copied whole. The
// auto-trace dialog edits it; the tracers only read it.

#include <cstdint>

#include "toolkit/core/CQV_Point.h"

// Both pointers are plain, so a copy of the settings shares the callback and its data with the
// original, and neither copy frees pData.
struct CQV_TraceBitmapProgress {
    void (*pCallback)(double, void*) = nullptr;
    void* pData = nullptr;
    double fMin = 0.0;
    double fMax = 0.0;
    double fStep = 0.0;
};

struct CQV_TraceBitmapSettings {
    uint64_t nTargetColor = 0;
    bool bUseAlpha = false;
    double fColorTolerance = 5.0;
    int64_t nImageAlpha = 50;
    bool bShowNodes = false;
    int nMode = 0;
    int64_t nTurnPolicy = 4;
    CQV_TraceBitmapProgress progress;
    CQV_Rect<long> rcCrop;
    int64_t nResamplePercent = 100;
    int64_t nHighPassRadius = 1;
    int64_t nLowPassRadius = 1;
    bool bHighPass = false;
    bool bLowPass = false;
    bool bDespeckle = false;
    int64_t nDoubleLineTolerance = 0;
    double fThreshold = 0.5;
    double fCornerThreshold = 1.0;
    int64_t nSpeckleSize = 2;
    double fCurveTolerance = 0.2;
    bool bOptimizeCurves = true;
    bool bSpare = false;
    bool bRemoveDuplicates = false;
    double fResolution = 72.0;
    int64_t nColors = 5;
    bool bStackColors = true;
    bool bDropLastColor = true;
    bool bMaskInput = false;
    bool bAddImageLayer = false;
    bool bWriteSvg = false;
    bool bPreview = false;
    // Has no initializer of its own; the constructor fills it through Reset, SetDefaults and
    // EnableAllColors.
    bool bColorEnabled[256];

    CQV_TraceBitmapSettings() { Reset(); }

    void Reset();
    void SetDefaults();
    void EnableAllColors();
    void SetMode(int mode) { nMode = mode; }
    bool SetHighPassRadius(uint64_t value);
    bool SetLowPassRadius(uint64_t value);
    int64_t GetThreshold255() const;
    bool SetThreshold255(uint64_t value);
    int64_t GetCornerPercent() const;
    bool SetCornerPercent(uint64_t value);
    int64_t GetSpeckleSize() const { return nSpeckleSize; }
    bool SetSpeckleSize(uint64_t value);
};
