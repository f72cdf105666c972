#pragma once
// A guide, or a list of guides, as text: everything a guide carries, for comparing
// lists in tests.
#include <cstdio>
#include <string>
#include <vector>

#include "app/document/CQV_MivoGuideline.h"

namespace mivora_test {

inline std::string GuidelineText(const CQV_MivoGuideline& g)
{
    char text[240];
    std::snprintf(text, sizeof text, "%u %.6f %.6f %.3f %.4f/%.4f/%.4f %d%d %s", g.m_nType, g.m_fX, g.m_fY,
                  g.m_fAngle, g.m_Color.fRed, g.m_Color.fGreen, g.m_Color.fBlue, int(g.m_bLocked),
                  int(g.m_bVisible), g.m_strName.GetString() ? g.m_strName.GetString() : "");
    return text;
}

inline std::vector<std::string> GuidelineListText(const CQV_MivoGuidelineVector& list)
{
    std::vector<std::string> out;
    for (const CQV_MivoGuideline& g : list)
        out.push_back(GuidelineText(g));
    return out;
}

} // namespace mivora_test
