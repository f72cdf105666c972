#pragma once
// The parameters of one nesting run, as the nesting dialog fills them. Lengths are
// inches. The record lives with its dialog and is never stored.

#include <cstdint>

class CQV_MivoObject;

// The largest values the engine takes, the nesting dialog's limits: more rotations only
// stall the run (every one is tried for every part), and lengths beyond these are no
// sheet or gap that a cutter can hold.
constexpr int64_t kQV_NestMaxRotations = 100;
constexpr int64_t kQV_NestMaxFitThreshold = 100;
constexpr double kQV_NestMaxLength = 100.0;  // inches: spacing, sheet width and height

struct QV_NEST_SETTINGS {
    int64_t nFitThreshold = 10;
    double fSpacing = 0.1;
    int64_t nRotations = 4;
    int64_t nPopulationSize = 10;
    int64_t nMutationRate = 10;
    // How far a grown outline may be thinned before its no-fit polygons, in document
    // units; the outline is grown by as much again so that the spacing still holds.
    double fCurveTolerance = 0.3;
    uint8_t bUngroup = 0;
    uint8_t bHoles = 0;
    uint8_t bConcave = 0;
    uint8_t bNewPage = 0;
    uint8_t bSelectionOnly = 0;
    double fBinWidth = 1.0;
    double fBinHeight = 1.0;
    CQV_MivoObject* pSheetObject = nullptr;  // not owned
    uint8_t bChanged = 0;

    QV_NEST_SETTINGS() = default;

    // Number setters refuse a value out of range (false, nothing changed).
    bool SetFitThreshold(int64_t value);
    bool SetSpacing(double value);
    bool SetRotations(int64_t value);
    bool SetPopulationSize(int64_t value);
    bool SetMutationRate(int64_t value);
    bool SetBinWidth(double value);
    bool SetBinHeight(double value);
    void SetUngroup(int value);
    void SetHoles(int value);
    void SetConcave(int value);
    void SetNewPage(int value);
    void SetSelectionOnly(int value);
};
