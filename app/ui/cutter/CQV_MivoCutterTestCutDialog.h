#pragma once
// The test-cut window of the GCC line: the tool and material controls, a Cut button
// that stores what they show and cuts the small test pattern with it, OK to keep the
// values and Cancel to put the cutter's settings back as they were at opening. The
// cut runs on the window's device worker behind the progress window; a failed test
// cut says why in words.

#include <cstdint>
#include <memory>

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"

class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoDevice;
class CQV_MivoWorkspaceHost;

// The window base comes first: its views outlive the controls bound to them.
class CQV_MivoCutterTestCutDialog : public CQV_MivoCutterWindow, public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kController = "CQVNS_MivoCutterTestCutWindowController";
    static constexpr int64_t kDialogNumber = 2971;

    CQV_MivoCutterTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter, CQV_MivoDevice* pDevice,
                                void* pReserved);
    ~CQV_MivoCutterTestCutDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnStepper(uint64_t controlId, int step) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The close box ends as Cancel does: the settings go back.
    bool OnClose() override;

    // Ends the modal run with the code once no test cut is under way.
    virtual void EndWith(int64_t code);
    // True while a test cut has not answered.
    bool IsCutting() const { return m_bCutting; }
    CQV_MivoJogDeviceWorker& GetWorker() { return m_Worker; }

private:
    void RunTestCut();
    void Finish(int64_t code);
    void ReportTestCutError();

    std::unique_ptr<CQV_MivoCutterSettings> m_pPrivateSettings;
    CQV_ControlButton m_buttonDefaults;  // 'bDef'
    CQV_MivoCutterSettings* m_pSettings = nullptr;  // the cutter's, not owned
    [[maybe_unused]] void* m_pReserved = nullptr;  // kept for the caller, never read here
    CQV_Path m_Path;
    CQV_MivoDevice* m_pDriver = nullptr;  // not owned
    [[maybe_unused]] CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // the window's owner, not read yet
    bool m_bStateSaved = false;
    bool m_bCutting = false;
    int64_t m_nPendingEnd = 0;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    CQV_MivoJogDeviceWorker m_Worker;
};
