#pragma once
// The Silhouette test-cut window: the user moves the blade with the jog pad to a free
// spot of the material and presses the pad's centre (Cut) or the Cut button; the
// cutter then cuts its built-in test pattern there with the speed and force the cut
// window gave the driver. Its caller opens the driver's port before and closes it after.

#include <cstdint>

#include "app/ui/cutter/CQV_MivoSilhouetteControllerDialog.h"

class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;

class CQV_MivoSilhouetteTestCutDialog : public CQV_MivoSilhouetteControllerDialogBase {
public:
    static constexpr const char* kController = "CQVNS_MivoSilhouetteTestCutWindowController";
    static constexpr int64_t kDialogNumber = 2936;

    CQV_MivoSilhouetteTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice);

    // The pad's centre button cuts the test at once.
    void OnHeadPosition(int64_t, int64_t) override { EndOk(); }
    bool OnInitControls() override;
    // Sends the test pattern on the window's worker and closes once it went; a second
    // press while it goes sends nothing more. A pattern that did not go out is told
    // in words and the window closes unsent.
    bool EndOk() override;

private:
    // Says in words why the pattern did not go out (a closed port, a lost connection).
    void ReportNotSent();

    bool m_bSending = false;
};
