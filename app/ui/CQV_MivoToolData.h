#pragma once
// State of the active drawing tool kept by each document.

#include <cstdint>

class CQV_MivoToolData {
public:
    void Reset() { m_ToolKind = 0; }
    void SetTool(int32_t kind) { m_ToolKind = kind; }
    int32_t m_ToolKind = 0;
};
