#pragma once
// The windows that drive a partner-line (Dovrel Karto) cutter by hand: the bases of
// each generation, which hold the jog pad, the head position text, the hint view and
// the driver, load the mat and end with OK or Cancel; and the controller window the
// workspace opens from its menu. Every driver call runs on the window's device
// worker, shared with its pad, in the order the window issued it.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoDeviceDovrelKarto;
class CQV_MivoDeviceDovrelKarto2;
class CQV_MivoWorkspaceHost;

// "(x, y)" in inches, two decimals, each axis by its own units per inch.
std::string Mivo_FormatKartoHeadInches(int64_t x, int64_t y, int64_t unitsPerInchX, int64_t unitsPerInchY);

// The hint folder "Hints" / family / dialog of these windows: beside the
// application when such a folder is there, else the one installed with the
// resources.
void Mivo_GetKartoHintFolder(const char* pFamily, const char* pDialog, CQV_Path* pFolder);

// The second generation's mat question: 'ok  ' go on as the mat is, 'No!!' load it
// now, 'not!' neither.
uint64_t Mivo_AskKartoMatQuestion(void* pParent);

// Generations 0 and 1: a driver that asks the cutter where the head is. A cutter
// window, so that the cut controller can run the windows built on it.
class CQV_MivoDovrelKartoControllerDialogBase : public CQV_MivoCutterWindow {
public:
    static constexpr unsigned long kNoPositionText = 10021;

    CQV_MivoDovrelKartoControllerDialogBase(CQV_MivoWorkspaceHost* pOwner, CQV_MivoDeviceDovrelKarto* pDevice);
    ~CQV_MivoDovrelKartoControllerDialogBase() override;

    virtual void OnHeadPosition(int64_t* pX, int64_t* pY);
    // The arrows moved the head there: the position text shows it.
    void OnHeadMoved(int64_t x, int64_t y) { ShowPosition(x, y); }
    virtual void Cancel() { OnCancel(); }
    virtual void Accept() { OnAccept(); }
    virtual bool OnInitControls() { return true; }
    virtual void SpareStep() {}
    virtual void OnAccept();
    virtual void OnCancel();

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    void BindHintView();
    // The page's file (with ".html") in the hint folder; a missing page shows nothing.
    void ShowHint(const char* pPage);
    // Asks the cutter's mat sensor on the worker; the answer comes on the main thread,
    // after 3086/3087 (no driver) or 3084/3085 (no mat) were shown.
    void CheckMatLoaded(std::function<void(bool loaded)> then);
    // The position text as the window shows it.
    std::string GetPositionText() const;
    CQV_MivoJogDeviceWorker& GetWorker() { return m_Worker; }

    CQV_MivoControlBladeMoverDovrelKarto m_jogPad;
    CQV_ControlStaticText m_textVersion;
    CQV_ControlStaticText m_textPosition;
    CQV_WebBrowserControl m_hintView;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoDeviceDovrelKarto* m_pDevice;
    CQV_Path m_HintFolder;

protected:
    void ShowPosition(int64_t x, int64_t y);
    // Asks the cutter where the head is, on the worker; the answer shows in the
    // position text, a failure goes to the handler when one is given.
    void AskPosition(std::function<void(bool cancelled)> failed);
    std::string m_PositionText;
    void UnitsPerInch(int64_t* pX, int64_t* pY) const;

    // Last: joined before the pad and the texts go.
    CQV_MivoJogDeviceWorker m_Worker;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

class CQV_MivoDovrelKarto1ControllerDialogBase : public CQV_MivoDovrelKartoControllerDialogBase {
public:
    using CQV_MivoDovrelKartoControllerDialogBase::CQV_MivoDovrelKartoControllerDialogBase;
};

// Generation 2: a driver that tracks the head itself, a status for the subclasses'
// reports, and the Bluetooth listeners.
class CQV_MivoDovrelKarto2ControllerDialogBase : public CQV_MivoCutterWindow {
public:
    // Status of the last failed device step.
    enum { kStatusNone = 0, kStatusNoDriver = 1, kStatusNoMat = 2, kStatusDriverError = 3 };

    CQV_MivoDovrelKarto2ControllerDialogBase(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDeviceDovrelKarto2* pDevice);
    ~CQV_MivoDovrelKarto2ControllerDialogBase() override;

    // Each axis by its own units per inch.
    virtual void OnHeadPosition(int64_t* pX, int64_t* pY);
    // The arrows moved the head there: the position text shows it.
    void OnHeadMoved(int64_t x, int64_t y) { ShowPosition(x, y); }
    virtual void Cancel() { OnCancel(); }
    virtual void Accept() { OnAccept(); }
    virtual void SpareStep() {}
    virtual bool ListenBluetooth();
    virtual bool ListenBluetoothLE();
    virtual bool OnInitControls() { return true; }
    virtual void SpareStep2() {}
    virtual void OnAccept();
    virtual void OnCancel();
    // The answer of the mat question: 'ok  ' the mat is in, 'No!!' load it.
    virtual void OnMatAnswer(uint64_t) {}

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    void BindHintView();
    // The page (no extension) in the user's language when that page exists.
    void ShowHint(const char* pPage);
    bool CheckMatState();
    // Tells the user what the status says went wrong: 1 no cutter, 2 the mat
    // question, 3 the driver's error (no mat, head too low for the cross, other).
    void ShowDeviceProblem();
    std::string GetPositionText() const;
    CQV_MivoJogDeviceWorker& GetWorker() { return m_Worker; }

    int64_t m_nStatus = kStatusNone;
    CQV_MivoControlBladeMoverDovrelKarto2 m_jogPad;
    CQV_ControlStaticText m_textVersion;
    CQV_ControlStaticText m_textPosition;
    CQV_WebBrowserControl m_hintView;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoDeviceDovrelKarto2* m_pDevice;
    bool m_bListeningBluetoothLE = false;
    bool m_bListeningBluetooth = false;
    CQV_Path m_HintFolder;

protected:
    void ShowPosition(int64_t x, int64_t y);
    std::string m_PositionText;

    CQV_MivoJogDeviceWorker m_Worker;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

// The hand control of the cutter from the workspace's menu.
class CQV_MivoDovrelKartoControllerDialog : public CQV_MivoDovrelKartoControllerDialogBase {
public:
    static constexpr const char* kController = "IDD_CONTROLLER_DOVRELKARTO";
    using CQV_MivoDovrelKartoControllerDialogBase::CQV_MivoDovrelKartoControllerDialogBase;
    bool OnInitControls() override { return true; }
};

// A test window: single pen-up and pen-down moves to typed device units, the
// head position asked for, the laser switched on. Each command waits on the
// window's worker; the cutter's answer shows in the reply text.
class CQV_MivoDovrelKartoControllerTestDialog : public CQV_MivoDovrelKartoControllerDialogBase {
public:
    static constexpr const char* kController = "IDD_CONTROLLER_DOVRELKARTO_TEST";
    static constexpr unsigned long kBadNumberText = 3895;
    static constexpr unsigned long kNoReplyText = 3896;
    using CQV_MivoDovrelKartoControllerDialogBase::CQV_MivoDovrelKartoControllerDialogBase;

    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The laser on, and the position asked for, as the commands do.
    void LaserOn();
    void QueryPosition();
    std::string GetReplyText() const { return m_ReplyText; }

    CQV_ControlEditBox m_editX;
    CQV_ControlEditBox m_editY;
    CQV_ControlStaticText m_textReply;

private:
    void SendMove(bool penDown);
    void ShowReply(const std::string& text);
    std::string m_ReplyText;
};

// The workspace's 'mCon': opens the active cutter's driver for control, runs the
// controller window and closes the port before the driver goes. An unreachable
// cutter is reported by the workspace in words and leaves no driver.
void Mivo_ShowDovrelKartoController(CQV_MivoWorkspaceHost* pWorkspace);
