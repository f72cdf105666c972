/*
 * Holds the size, position, angle and fill of one design; its setters check sizes, wrap the angle
 * and count each accepted change.
 */
#pragma once
// Placement of a canvas design on a page.

#include <cmath>
#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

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

    // Sizes under a tenth are refused; with the ratio kept the other side follows.
    bool SetWidth(double w)
    {
        // Written as a negated test so that NaN, which fails every comparison, is refused too.
        if (!(w >= 0.1))
            return false;
        // Needs the old width, so it runs before the assignment: 2 by 1 set to width 4 gives
        // height 2.
        if (m_KeepProportions && m_Width > 0)
            m_Height *= w / m_Width;
        m_Width = w;
        ++m_ChangeCount;
        return true;
    }
    bool SetHeight(double h)
    {
        if (!(h >= 0.1))
            return false;
        if (m_KeepProportions && m_Height > 0)
            m_Width *= h / m_Height;
        m_Height = h;
        ++m_ChangeCount;
        return true;
    }
    // Kept in [0, 360).
    void SetAngle(double a)
    {
        if (!std::isfinite(a))
            a = 0.0;
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
        // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
        if (a >= 360.0)
            a = 0.0;
        m_Angle = a;
        ++m_ChangeCount;
    }
};
