#pragma once
// The ruler guides of a page, and the process-wide default for showing them.

#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Color.h"

// One guide line of the mat: a point it passes through and its angle.
class CQV_MivoGuideline {
public:
    int32_t m_Direction = 0;  // 0 horizontal, 1 vertical
    double m_X = 0.0;
    double m_Y = 0.0;
    double m_Angle = 0.0;
    CQV_Color m_Color{0.0, 0.6, 1.0};
    CQV_String m_Name;
    bool m_Locked = false;
    bool m_Visible = true;
};

// A page's guides, kept apart by direction.
class CQV_MivoGuides {
public:
    virtual ~CQV_MivoGuides() = default;

    void Append(const CQV_MivoGuideline& guide)
    {
        (guide.m_Direction == 0 ? m_Horizontal : m_Vertical).push_back(guide);
    }
    void Clear()
    {
        m_Horizontal.clear();
        m_Vertical.clear();
    }

    std::vector<CQV_MivoGuideline> m_Horizontal;
    std::vector<CQV_MivoGuideline> m_Vertical;
};

inline bool g_MivoShowGuidesDefault = true;
