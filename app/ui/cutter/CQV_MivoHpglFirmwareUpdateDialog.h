#pragma once
// Sends a firmware file to an HPGL-family cutter: the user picks the file, the driver
// checks it with the connected model before anything is sent, and the transfer runs
// on the device worker behind a progress window with Cancel; the window keeps
// drawing, and the result comes back to it on the main thread.

#include <cstdint>
#include <memory>

#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoJogDeviceWorker;
class CQV_MivoWorkspaceHost;

// What the transfer's worker is handed; the main thread reads the result only in the
// worker's answer.
struct MIVO_FIRMWARE_THREAD_PARAMS {
    CQV_MivoDevice* pDevice = nullptr;
    CQV_MivoData* pDocument = nullptr;
    CQV_MivoCutterSettings* pSettings = nullptr;
    bool bResult = false;
};

class CQV_MivoHpglFirmwareUpdateDialog : public CQV_MivoCutterWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglFirmwareUpdateWindowController";
    static constexpr int64_t kDialogNumber = 2236;

    CQV_MivoHpglFirmwareUpdateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoCutter* pCutter,
                                     CQV_MivoDevice* pDevice, CQV_MivoData* pDocument);
    ~CQV_MivoHpglFirmwareUpdateDialog() override;

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // A transfer under way is cancelled first, so the cutter is let go.
    bool OnClose() override;

    // The open panel, then the driver's check of the chosen file.
    virtual void ChooseFile();
    // The transfer of the checked file on the worker.
    virtual void StartUpdate();
    // Checks the file with the driver: shown and Update enabled when it is taken,
    // else cleared, Update disabled and the refusal in words.
    void UseFile(const CQV_Path& path);

    bool IsUpdating() const { return m_bUpdating; }
    CQV_MivoJogDeviceWorker* Worker() const { return m_pWorker.get(); }

    MIVO_FIRMWARE_THREAD_PARAMS m_threadParams;
    CQV_ControlButton m_buttonUpdate;    // 'bUpd'
    CQV_ControlButton m_buttonChoose;    // 'bBin'
    CQV_ControlStaticText m_textBinPath; // 'sBin'
    CQV_MivoData* m_pDocument;
    CQV_MivoCutterSettings* m_pSettings;
    CQV_MivoDevice* m_pDevice;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_Path m_pathFile;
    int64_t m_nSpare = 0;

private:
    void OnUpdateDone(bool ok, bool cancelled);

    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pWorker;
    bool m_bUpdating = false;
};
