#pragma once
// The Silhouette test-cut window. The least its callers need until the cutter
// control brings it: constructed with the workspace and the driver, run modally
// under its controller name and number.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoDevice;

class CQV_MivoSilhouetteTestCutDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoSilhouetteTestCutWindowController";
    static constexpr int64_t kDialogNumber = 2936;

    CQV_MivoSilhouetteTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_pDevice(pDevice)
    {
    }
    CQV_MivoDevice* m_pDevice;  // not owned
};
