#pragma once
// What the windows that drive a Silhouette-family cutter while they are open share:
// the Silhouette jog pad, an optional hint view, and OK and Cancel. Driver calls run
// on the window's device worker, which the pad shares, and answer on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoDevice;
class CQV_MivoDeviceSilhouette;
class CQV_MivoJogDeviceWorker;
class CQV_MivoProgress;
class CQV_MivoWorkspaceHost;

class CQV_MivoSilhouetteControllerDialogBase : public CQV_MivoCutterWindow {
public:
    static constexpr int64_t kPadSide = 160;

    CQV_MivoSilhouetteControllerDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice);
    ~CQV_MivoSilhouetteControllerDialogBase() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // The pad reported the head position (its centre button, Return on it).
    virtual void OnHeadPosition(int64_t, int64_t) {}
    virtual void OnCancelCommand() { EndCancel(); }
    virtual void OnOkCommand() { EndOk(); }
    virtual CQV_MivoControlBladeMoverSilhouette* CreateBladeMover();
    // At the end of OnInitDialog.
    virtual bool OnInitControls() { return true; }
    virtual bool EndOk();
    virtual void EndCancel();

    void AttachHintView();
    // The hint folder's page (the name carries its extension).
    void ShowHintPage(const char* pName);

    CQV_MivoJogDeviceWorker* GetDeviceWorker() const { return m_pWorker.get(); }
    bool IsWaiting() const { return m_bWaiting; }

    std::unique_ptr<CQV_MivoControlBladeMoverSilhouette> m_pJogPad;
    CQV_WebBrowserControl m_hint;
    CQV_MivoWorkspaceHost* m_pWorkspace;  // not owned
    CQV_MivoDeviceSilhouette* m_pDevice;  // not owned
    std::string m_HintFolder;
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;

protected:
    // Driver work on the worker; the answer (true when it succeeded) on the main
    // thread, never after a cancel or once the window has gone.
    void Post(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool)> answer);

    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pWorker;
    bool m_bWaiting = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
