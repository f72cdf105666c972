#pragma once
// The Dovrel Karto windows of a send: the tabbed cut settings window with the
// family's General pane, mat loading and unloading, and the Karto 2 pane that
// drives the head when the cut mode changes, after checking the mat is loaded.

#include <cstdint>
#include <functional>

#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "app/ui/cutter/Mivo_KartoDeviceWork.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "toolkit/ui/CQV_ControlButton.h"

// The General pane of the Karto 1 window: the common pane with a jog pad that
// brings the blade (or the laser spot) to where the cut starts. The cut mode
// switches the pad and the laser: "origin" and "center" open the cutter, "center"
// shows the start with the laser spot.
class CQV_MivoCutSettings2Pane_General4_DovrelKarto1 : public CQV_MivoCutSettings2Pane_General4 {
public:
    CQV_MivoCutSettings2Pane_General4_DovrelKarto1(CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData,
                                                   CQV_MivoDevice* pDevice);

    bool AttachControls() override;
    bool LoadFromSettings() override;
    // The mix-in asks before it stores a chosen cut mode; false keeps the old one.
    bool ApplyCutMode(int32_t mode) override { return OnCutModeChanged(mode); }
    virtual bool OnCutModeChanged(int32_t mode);

    CQV_MivoControlBladeMoverDovrelKarto1 m_jogPad;
    int32_t m_nRememberedCutMode = 0;

protected:
    // Runs a driver call behind the progress window; false when it failed or was cancelled.
    virtual bool RunDeviceCall(unsigned long taskTextId, std::function<bool(CQV_MivoProgress*)> call);
};

class CQV_MivoCutSettings2Pane_General4_DovrelKarto2 : public CQV_MivoCutSettings2Pane_General4 {
public:
    CQV_MivoCutSettings2Pane_General4_DovrelKarto2(CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pData,
                                                   CQV_MivoDevice* pDevice);

    bool AttachControls() override;
    // The mix-in asks before it applies a chosen cut mode.
    bool ApplyCutMode(int32_t mode) override { return OnCutModeChanged(mode); }
    void SetModelIndex(int64_t) override {}
    void ResetCutMode() override;
    virtual bool OnCutModeChanged(int32_t mode);
    virtual void OnToolKind() {}
    // False when the mat is not known to be loaded; the question was asked.
    bool CheckMatLoaded();
    void OnMatQuestionAnswered(uint64_t code);

    CQV_MivoControlBladeMoverDovrelKarto2 m_jogPad;
    int32_t m_nCutMode = 0;
    bool m_bHeadControl = false;  // the driver was opened for the head since WYSIWYG

protected:
    // The three-button mat question; answers its result code.
    virtual uint64_t AskMatQuestion();
    // The workspace reports the driver's error the way it does for the cutter's kind.
    virtual void ReportOpenFailure();
};

// The General pane view of both Karto windows.
inline constexpr const char* kKartoGeneralPaneController = "CQVNS_MivoCutSettingsPane_GeneralViewController_Karto";

class CQV_MivoCutSettings2DovrelKarto1Dialog : public CQV_MivoCutSettings2Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsWindowController_Karto1";
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;

    void CreateGeneralPane() override;
    void CreateGeneralPaneView() override;
    bool AttachControls() override;
    void OnLoadMat() override;

    CQV_ControlButton m_buttonLoadMat;
    CQV_ControlButton m_buttonLaserPreview;
};

class CQV_MivoCutSettings2DovrelKarto2Dialog : public CQV_MivoCutSettings2Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsWindowController_Karto2";
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;

    void CreateGeneralPane() override;
    void CreateGeneralPaneView() override;
    bool AttachControls() override;
    bool InitControls() override;
    void SetupLayout() override;
    void OnLoadMat() override;
    void OnUnloadMat() override;
    void OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_TYPE mode) override;
    void OnCancel() override;
    // A press on the preview in target mode, mat position in inches: the laser
    // pointer goes there (by the cut mode) when the point lies on the mat.
    void OnPreviewClick(CQV_Point<double> point);
    // Runs a mat operation (0 load, 1 unload, 2 toggle) on a worker behind the
    // progress window; returns once the worker has finished with the driver.
    void RunMatThread(int32_t operation);

    CQV_ControlButton m_buttonLoadMat;
    CQV_ControlButton m_buttonUnloadMat;
    CQV_ControlButton m_buttonLaserPreview;
};
