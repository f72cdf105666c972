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
    // Receivers of the cutter windows' end codes; the roads they continue come later.
    virtual void OnPrint2CutClosed(int64_t code) { (void)code; }
    virtual void OnCalibrateClosed(int64_t code) { (void)code; }
    virtual void OnCalibrateEditClosed(int64_t code) { (void)code; }
    virtual void OnCalibrateEdit2Closed(int64_t code) { (void)code; }
    virtual void OnMatOriginClosed(int64_t code) { (void)code; }
    virtual void OnWarnMatOriginClosed(int64_t code) { (void)code; }
    virtual void OnCutterSettingsClosed(int64_t code) { (void)code; }
    virtual void OnTestCutClosed(int64_t code) { (void)code; }
};

// A window the controller builds for a cutter family and asks the workspace to
// run; it knows the cutter it is about.
class CQV_MivoCutterWindow : public CQV_Dialog {
public:
    explicit CQV_MivoCutterWindow(CQV_MivoCutter* pCutter) : m_pCutter(pCutter) {}
    CQV_MivoCutter* m_pCutter;
};

class CQV_MivoPreviewOptionsDialog4 : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;
};
