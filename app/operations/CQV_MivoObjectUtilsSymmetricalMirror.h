#pragma once
// Makes a design symmetric about a vertical or horizontal line: every object is cut
// at the line as with the knife, the half on the chosen side stays and a flipped copy
// of it is joined across the line.

#include <cstdint>

#include "app/operations/CQV_MivoObjectUtilsKnife.h"

struct QV_SYMMETRIC_MIRROR_SETTINGS {
    int32_t nMode = 0;           // 0 keep left, 1 keep right, 2 keep above, 3 keep below
    uint8_t bCentreLine = 0;     // add a "center" line beside each mirrored object
    int64_t nExtra = 0;          // passed by the dialog, not used here
};

class CQV_MivoObjectUtilsSymmetricalMirror : public CQV_MivoObjectUtilsBase, public CQV_MivoKnifeState {
public:
    QV_SYMMETRIC_MIRROR_SETTINGS m_Settings;
    double m_StartX = 0, m_StartY = 0, m_EndX = 0, m_EndY = 0;  // inches

    // Line ends in inches; the number of sub-paths the line crossed. Ends that are not
    // numbers or a mode outside 0 to 3 change nothing and give 0.
    int64_t Mirror(double x1, double y1, double x2, double y2, const QV_SYMMETRIC_MIRROR_SETTINGS& settings);
    int64_t MirrorObject(CQV_MivoObject* object, double x1, double y1, double x2, double y2, bool probe);
    CQV_MivoObjectShape* BuildCentreLine(CQV_MivoObject* result);

private:
    bool Vertical() const { return m_Settings.nMode == 0 || m_Settings.nMode == 1; }
    // The kept side's shape member.
    CQV_MivoObjectShape*& Kept() { return (m_Settings.nMode == 0 || m_Settings.nMode == 2) ? m_ShapeA : m_ShapeB; }
    CQV_MivoObjectShape*& Dropped() { return (m_Settings.nMode == 0 || m_Settings.nMode == 2) ? m_ShapeB : m_ShapeA; }
    // K's reflection about the line, as a new object.
    CQV_MivoObject* Reflection(CQV_MivoObject* k);
    int64_t MirrorLeaf(CQV_MivoObject* object, double x1, double y1, double x2, double y2, bool probe);
};
