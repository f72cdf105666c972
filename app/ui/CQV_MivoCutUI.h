#pragma once
// The send-to-cutter controller, the cut state it keeps between steps and the cut
// preview window. The least the workspace needs: the controller is created with
// the workspace and deleted through its virtual destructor; its roads are its own.

#include <cstdint>

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutter;
class CQV_MivoWorkspaceUI;

// State of a cut kept between its steps; its layout is the controller's.
struct CUT_WORKSPACE_STATE {
    int64_t nStep = 0;
    uint64_t nMode = 0;
};

class CQV_MivoCutUI {
public:
    explicit CQV_MivoCutUI(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoCutUI(const CQV_MivoCutUI&) = delete;
    CQV_MivoCutUI& operator=(const CQV_MivoCutUI&) = delete;
    virtual ~CQV_MivoCutUI() = default;

    // Starts a cut road for the cutter; no road runs yet.
    virtual bool Run(CQV_MivoCutter* pCutter, uint64_t mode)
    {
        (void)pCutter;
        (void)mode;
        return false;
    }

    CQV_MivoWorkspaceUI* m_pWorkspace;
};

class CQV_MivoPreviewOptionsDialog4 : public CQV_Dialog {
public:
    explicit CQV_MivoPreviewOptionsDialog4(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
