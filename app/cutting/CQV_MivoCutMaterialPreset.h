#pragma once
// A cutting material preset as objects carry it: a name, the settings the cutter
// applies, and an optional pass count of its own.

#include <cstdint>

#include "toolkit/core/CQV_String.h"

class CQV_MivoCutMaterialPreset {
public:
    CQV_String m_Name;
    bool m_OwnPassCount = false;
    int64_t m_PassCount = 1;

    bool operator==(const CQV_MivoCutMaterialPreset& o) const
    {
        return m_Name.IsEqual(o.m_Name, true) && m_OwnPassCount == o.m_OwnPassCount && m_PassCount == o.m_PassCount;
    }
    bool operator!=(const CQV_MivoCutMaterialPreset& o) const { return !(*this == o); }
    void SetOwnPassCount(bool on, int64_t passes)
    {
        m_OwnPassCount = on;
        m_PassCount = passes;
    }
};
