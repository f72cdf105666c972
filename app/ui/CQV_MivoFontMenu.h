#pragma once
// The font menu of the main window. Least the workspace needs until the real
// menu replaces it: emptied, filled with the names of a font list, marked built.

#include <vector>

#include "app/document/CQV_MivoFontList.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoFontMenu : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    virtual void Clear()
    {
        m_Fonts.clear();
        m_bBuilt = false;
    }
    virtual void Fill(const std::vector<CQV_MivoFontRef*>& fonts) { m_Fonts.insert(m_Fonts.end(), fonts.begin(), fonts.end()); }
    void SetBuilt(bool built) { m_bBuilt = built; }
    bool IsBuilt() const { return m_bBuilt; }
    size_t GetCount() const { return m_Fonts.size(); }

    std::vector<CQV_MivoFontRef*> m_Fonts;
    bool m_bBuilt = false;
};
