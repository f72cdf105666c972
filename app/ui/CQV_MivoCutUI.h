#pragma once
// The send-to-cutter controller, the cut state it keeps between steps and the cut
// preview window. The least the workspace needs: the controller is created with
// the workspace and deleted through its virtual destructor; its roads are its own.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoCutter;

// State of a cut kept between its steps; its layout is the controller's.
struct CUT_WORKSPACE_STATE {
    int64_t nStep = 0;
    uint64_t nMode = 0;
};

class CQV_MivoCutUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Starts a cut road for the cutter; no road runs yet.
    virtual bool Run(CQV_MivoCutter* pCutter, uint64_t mode)
    {
        (void)pCutter;
        (void)mode;
        return false;
    }
    // Calibration roads of the controller; none runs yet.
    virtual bool Calibrate(CQV_MivoCutter* pCutter)
    {
        (void)pCutter;
        return false;
    }
    virtual bool CalibrateMatOrigin(CQV_MivoCutter* pCutter)
    {
        (void)pCutter;
        return false;
    }
};

class CQV_MivoPreviewOptionsDialog4 : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};
