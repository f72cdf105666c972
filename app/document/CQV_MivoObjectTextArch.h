#pragma once
// Text on an arch: its arch settings. The glyph layout along the arch belongs to the
// text code; here the settings are kept, checked and handed on.

#include <cstdint>

#include "app/document/CQV_MivoObjectText.h"

// The arch settings the arch text tool starts new texts with.
extern int32_t g_MivoArchType;
extern double g_MivoArchRadius;  // inches

class CQV_MivoObjectGroupTextArch : public CQV_MivoObjectGroupText {
public:
    int32_t m_ArchType = 0;  // 0 "ob", 1 "ib", 2 "ot", 3 "it"
    int64_t m_ArchAngle = 0;  // degrees
    double m_ArchRadius = 3.0;  // inches

    CQV_MivoObjectGroupTextArch(int32_t type, double radius);
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupTextArch(m_ArchType, m_ArchRadius); }

    int32_t GetArchType() const { return m_ArchType; }
    void SetArchType(int32_t type, bool relayout);
    int64_t GetArchAngle() const { return m_ArchAngle; }
    // Wrapped into -359..359 by steps of 360.
    bool SetArchAngle(int64_t degrees, bool relayout);
    double GetArchRadius() const { return m_ArchRadius; }
    // A radius not above 0 is refused.
    bool SetArchRadius(double inches, bool relayout);
};
