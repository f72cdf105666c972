#pragma once
// The Dovrel Karto laser offset: the guided calibration, in which the cutter cuts a
// small cross and the user brings the laser spot onto it, and the editors in which
// the user types it in inches, millimetres or device units. The offset is the
// vector from the blade to the laser spot; the drivers add it to every move made
// for the laser.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/CQV_MivoCutFlow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoCutter;
class CQV_MivoCutterSettings;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoDeviceDovrelKarto;
class CQV_MivoDeviceDovrelKarto2;
class CQV_MivoJogDeviceWorker;
class CQV_MivoProgress;
class CQV_MivoWorkspaceHost;

// The first generation's guided calibration: introduction, the blade over a free
// spot (the cutter cuts a cross there), the laser spot onto the cross's centre.
// Every driver call runs on the window's device worker, which the jog pad shares,
// in the order the window issued it; the answers come back on the main thread.
class CQV_MivoDovrelKarto1CalibrateDialog : public CQV_MivoCutterWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoCalibrateWindowController_Karto1";
    static constexpr int64_t kMaxOffset = 2000;

    CQV_MivoDovrelKarto1CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice,
                                        CQV_MivoCutter* pCutter);
    ~CQV_MivoDovrelKarto1CalibrateDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void ShowStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    // The jog pad's centre confirms the step.
    virtual void OnHeadPosition(int64_t x, int64_t y);

    int64_t GetStep() const { return m_nStep; }
    // True while a step waits for the cutter's answer.
    bool IsWaiting() const { return m_bWaiting; }
    CQV_MivoJogDeviceWorker* GetDeviceWorker() const { return m_pWorker.get(); }

    CQV_MivoWorkspaceHost* m_pWorkspace;   // not owned
    CQV_MivoDeviceDovrelKarto* m_pDriver;  // not owned
    CQV_MivoControlBladeMoverDovrelKarto1 m_jogPad;
    CQV_WebBrowserControl m_hint;
    CQV_ControlButton m_buttonNext;
    CQV_ControlButton m_buttonPrevious;
    CQV_ControlButton m_buttonLaser;
    int64_t m_nReferenceX = 0, m_nReferenceY = 0;
    int64_t m_nStep = 0;

protected:
    // Runs a driver call on the worker; the answer (true when it succeeded) comes back
    // on the main thread, never after a cancel, which leaves the window at its step.
    void Post(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool)> answer);
    // The driver's error in words.
    virtual void ShowDeviceError();
    // Ends the driver's job (laser off unless the cut aims with it) and the run.
    void Finish(uint64_t code);
    // The first generation opens the driver at the introduction and ends its job at
    // the finish; the oldest line's window finds it open and leaves the job running.
    virtual bool OpensDriver() const { return true; }

    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pWorker;
    bool m_bWaiting = false;
};

// The oldest line's laser calibration: the first generation's steps on a driver the
// caller has opened. The introduction only checks the mat, the finish leaves the job
// running, Load Mat loads at once and there is no offset editor to ask for.
class CQV_MivoDovrelKartoCalibrateDialog : public CQV_MivoDovrelKarto1CalibrateDialog {
public:
    using CQV_MivoDovrelKarto1CalibrateDialog::CQV_MivoDovrelKarto1CalibrateDialog;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonEdit;  // 'bEdt', hidden

protected:
    bool OpensDriver() const override { return false; }
};

// Whether the laser warning is shown before a calibration again; the calibrations
// clear it when they finish.
extern bool g_bMivoShowLaserWarning;

// The warning before the laser is used: one check box, "do not show again".
class CQV_MivoCalibrateLaserWarningDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCalibrateLaserWarningWindowController";

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void LoadControls() {}
    // Stores whether the warning is shown again (the box not checked).
    virtual bool SaveControls();

    CQV_ControlCheckBox m_checkDontWarn;  // 'cDwm'
};

// What both second-generation calibrations share: the device worker (the pad shares
// it), the mat buttons, the mat question, the driver's problems in words, and the way
// out, which puts the laser out, brings the head back where the job began and closes
// the port.
class CQV_MivoDovrelKarto2StepWindow : public CQV_MivoCutterWindow {
public:
    // What went wrong at the last device step.
    enum { kStatusNone = 0, kStatusNoDriver = 1, kStatusNoMat = 2, kStatusDriverError = 3 };

    CQV_MivoDovrelKarto2StepWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice, CQV_MivoCutter* pCutter,
                                   int64_t lastStep);
    ~CQV_MivoDovrelKarto2StepWindow() override;

    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void ShowStep(int64_t step) = 0;
    virtual void OnNext() = 0;
    virtual void OnPrevious();
    // The jog pad's centre confirms the step.
    virtual void OnHeadPosition(int64_t x, int64_t y);
    // The answer to the mat question: 'ok  ' the mat is in, 'No!!' load it now.
    virtual void OnMatAnswer(uint64_t code);

    int64_t GetStep() const { return m_nStep; }
    bool IsWaiting() const { return m_bWaiting; }
    CQV_MivoJogDeviceWorker* GetDeviceWorker() const { return m_pWorker.get(); }
    // Worker side: the driver open for control, or opened now with the document. A
    // failure is the answer's to report (ShowDeviceProblem, ShowDeviceError).
    static bool EnsureOpen(CQV_MivoDeviceDovrelKarto2* karto, CQV_MivoData* document, CQV_MivoProgress* p);

    CQV_MivoWorkspaceHost* m_pWorkspace;      // not owned
    CQV_MivoDeviceDovrelKarto2* m_pDriver;  // not owned
    CQV_MivoControlBladeMoverDovrelKarto2 m_jogPad;
    CQV_WebBrowserControl m_hint;
    CQV_ControlButton m_buttonNext;
    CQV_ControlButton m_buttonPrevious;
    CQV_ControlButton m_buttonLaser;
    CQV_ControlButton m_buttonLoadMat;
    CQV_ControlButton m_buttonUnloadMat;
    int64_t m_nStep = 0;
    uint64_t m_nResult = 0;
    int64_t m_nStatus = kStatusNone;
    // Set when the driver was opened at the first step; the mat question's answer takes it.
    bool m_bMatQuestion = false;

protected:
    // Binds the controls both windows have; the laser button under its own tag.
    void AttachStepControls(uint64_t laserTag);
    void Post(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> work, std::function<void(bool)> answer);
    // Tells the user what the status says went wrong: no cutter, the mat question, or
    // the driver's error (no mat, the head too low for the cross, any other).
    virtual void ShowDeviceProblem();
    void ShowDriverProblem();
    // Laser off and the head back where the job began when a job was begun; the port
    // closed in every case; then the run ends with the code.
    void EndSession(uint64_t code);
    // Load Mat and Unload Mat.
    void MatCommand(bool load);
    // Loading closes the port: true where the pad must be able to move the head after it.
    virtual bool ReopenAfterLoad() const { return false; }
    void ShowHintPage(const char* pPage);
    // Opens the driver for control, then goes on; a driver that does not open is
    // reported and the step stays.
    void OpenThen(std::function<void()> then);
    // The last step: the tracked head goes to the use, whose true ends the run with
    // 'ok  '; a false (its reason shown) or an unknown position keeps the step.
    void UseTrackedHead(std::function<bool(int64_t, int64_t)> use);

    const char* m_pHintFolder = "";
    int64_t m_nLastStep;
    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pWorker;
    bool m_bWaiting = false;
};

// The second generation's laser calibration: introduction, the blade over a free spot
// (the cutter draws a cross there and lights the laser), the laser spot onto the
// cross's centre. The driver tracks the head from the session's end at the cross, so
// the travel of the spot is the correction of the stored offset.
class CQV_MivoDovrelKarto2CalibrateDialog : public CQV_MivoDovrelKarto2StepWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoCalibrateWindowController_Karto2";
    static constexpr int64_t kMaxOffset = 2000;

    CQV_MivoDovrelKarto2CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice,
                                        CQV_MivoCutter* pCutter);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void ShowStep(int64_t step) override;
    void OnNext() override;
    void OnPrevious() override;

protected:
    bool ReopenAfterLoad() const override { return m_nStep == 1; }
};

// The second generation's mat origin: where the mat's printed origin lies from the
// point where the cutter took the mat in. The user unloads and reloads the mat, the
// laser points where the origin is believed to be and the user jogs it onto the
// origin mark; the origin is the head less the laser offset.
class CQV_MivoDovrelKarto2CalibrateMatOriginDialog : public CQV_MivoDovrelKarto2StepWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoCalibrateMatOriginWindowController_Karto2";
    // The range the settings accept when they are loaded.
    static constexpr int64_t kMaxOrigin = 5000;

    CQV_MivoDovrelKarto2CalibrateMatOriginDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoDevice* pDevice,
                                                 CQV_MivoCutter* pCutter);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void ShowStep(int64_t step) override;
    void OnNext() override;
    // The origin from a tracked head position and the laser offset; false (and the
    // reason in words) when it lies outside the accepted range.
    bool StoreOrigin(int64_t headX, int64_t headY);
};

// Both generations' offset editor; they differ only in which box is which.
class CQV_MivoDovrelKartoCalibrateEditDialog : public CQV_MivoCutterWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoHpglCalibrateEditWindowController";
    enum { kUnitInch = 0, kUnitMm = 1, kUnitHpgl = 2 };
    // Device units either way; wider offsets are refused.
    static constexpr int64_t kMaxOffset = 2000;

    explicit CQV_MivoDovrelKartoCalibrateEditDialog(CQV_MivoCutter* pCutter, bool swapBoxes);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void LoadControls();
    // False keeps the window open; the reason has been shown.
    virtual bool SaveControls();
    virtual double ToDeviceX(int64_t unit, double value) const;
    virtual double ToDeviceY(int64_t unit, double value) const;
    virtual double FromDeviceX(int64_t unit, double value) const;
    virtual double FromDeviceY(int64_t unit, double value) const;

    CQV_ControlEditBox m_editX;
    CQV_ControlEditBox m_editY;
    CQV_ControlDropList m_comboUnit;
    CQV_WebBrowserControl m_hint;
    CQV_MivoCutterSettings* m_pSettings;  // not owned
    int64_t m_nUnit = kUnitInch;

protected:
    void ShowValue(CQV_ControlEditBox& box, double value) const;
    void ShowOffset(double deviceX, double deviceY);

private:
    bool m_bSwapBoxes;
};

class CQV_MivoDovrelKarto1CalibrateEditDialog : public CQV_MivoDovrelKartoCalibrateEditDialog {
public:
    explicit CQV_MivoDovrelKarto1CalibrateEditDialog(CQV_MivoCutter* pCutter)
        : CQV_MivoDovrelKartoCalibrateEditDialog(pCutter, false)
    {
    }
};

// The second generation's layout names the boxes the other way round.
class CQV_MivoDovrelKarto2CalibrateEditDialog : public CQV_MivoDovrelKartoCalibrateEditDialog {
public:
    explicit CQV_MivoDovrelKarto2CalibrateEditDialog(CQV_MivoCutter* pCutter)
        : CQV_MivoDovrelKartoCalibrateEditDialog(pCutter, true)
    {
    }
};
