#include "app/document/CQV_MivoObjectTextArch.h"

int32_t g_MivoArchType = 0;
double g_MivoArchRadius = 3.0;

CQV_MivoObjectGroupTextArch::CQV_MivoObjectGroupTextArch(int32_t type, double radius)
    : m_ArchType(type), m_ArchRadius(radius > 0 ? radius : 3.0)
{
    m_TextKind = 3;
}

void CQV_MivoObjectGroupTextArch::SetArchType(int32_t type, bool relayout)
{
    if (type != m_ArchType)
        Invalidate();
    m_ArchType = type;
    if (relayout)
        Relayout();
}

bool CQV_MivoObjectGroupTextArch::SetArchAngle(int64_t degrees, bool relayout)
{
    while (degrees > 359)
        degrees -= 360;
    while (degrees < -359)
        degrees += 360;
    if (degrees != m_ArchAngle)
        Invalidate();
    m_ArchAngle = degrees;
    if (relayout)
        Relayout();
    return true;
}

bool CQV_MivoObjectGroupTextArch::SetArchRadius(double inches, bool relayout)
{
    if (!(inches > 0))
        return false;
    if (inches != m_ArchRadius)
        Invalidate();
    m_ArchRadius = inches;
    if (relayout)
        Relayout();
    return true;
}
