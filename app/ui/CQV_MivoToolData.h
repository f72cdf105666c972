#pragma once
// State of the active drawing tool kept by each document.

#include <cstdint>

class CQV_MivoObject;

class CQV_MivoToolData {
public:
    void Reset() { m_ToolKind = 0; }
    void SetTool(int32_t kind) { m_ToolKind = kind; }
    int32_t m_ToolKind = 0;
    // The object a drawing tool is building, and the flag that tells the tool its own
    // state is out of date (set when undo replaced or removed that object).
    CQV_MivoObject* m_pObject = nullptr;
    int32_t m_nFlag = 0;
};
