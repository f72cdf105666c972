#pragma once
// Notes, help and instructions stored with a project; one per document.

#include "toolkit/core/CQV_String.h"

class CQV_MivoProjectInfo {
public:
    void Clear()
    {
        m_Notes.Empty();
        m_Help.Empty();
        m_Instructions.Empty();
    }

    CQV_String m_Notes;
    CQV_String m_Help;
    CQV_String m_Instructions;
};
