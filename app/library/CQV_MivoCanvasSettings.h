/*
 * Plain values whose defaults give a placement of size one at the origin, with no angle and a
 * light grey fill; nothing here checks them.
 */
#pragma once
// Placement of a canvas design on a page.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Color.h"

class CQV_MivoCanvasSettings {
public:
    CQV_String m_Name;
    CQV_String m_Second;
    int32_t m_Mode = 0;
    double m_X = 0.0, m_Y = 0.0;
    double m_Width = 1.0, m_Height = 1.0;
    double m_Angle = 0.0;
    bool m_KeepProportions = false;
    bool m_Flag1 = false, m_Flag2 = false;
    bool m_Fill = true;
    CQV_Color m_FillColor{0.9, 0.9, 0.9};
    uint64_t m_ChangeCount = 0;
};
