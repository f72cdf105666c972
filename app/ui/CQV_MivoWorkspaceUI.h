#pragma once
// The workspace as the importers and their dialogs see it. Stand-in until the
// workspace exists: it only keeps the trees it is handed.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObject.h"

class CQV_MivoWorkspaceUI {
public:
    virtual ~CQV_MivoWorkspaceUI() = default;

    // Takes an imported tree into the current page; false without a tree.
    virtual bool AddImportedObjects(CQV_MivoObject* pTree, uint32_t flags, double x = 0, double y = 0)
    {
        (void)x;
        (void)y;
        if (!pTree)
            return false;
        m_Imported.emplace_back(pTree);
        m_LastFlags = flags;
        return true;
    }

    std::vector<std::unique_ptr<CQV_MivoObject>> m_Imported;
    uint32_t m_LastFlags = 0;
};
