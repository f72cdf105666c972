#pragma once
// The cut settings windows of the cutter families other than the Dovrel Karto:
// each picks its General pane and that pane's layout and adds the family's own
// controls. The cut controller builds none of them yet; they stand ready for the
// families that get a window of their own.

#include <cstdint>

#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"

class CQV_MivoDeviceSilhouette;

// ---- General panes

// Wendo: firmware generation, cut-or-draw and paper lists, and the overcut of the
// first tool where the model has one.
class CQV_MivoCutSettings2Pane_General4_Wendo : public CQV_MivoCutSettings2Pane_General4 {
public:
    static constexpr uint64_t kFeatureOvercut = 0x800;
    static constexpr double kOvercutMaxMm = 100.0;

    explicit CQV_MivoCutSettings2Pane_General4_Wendo(CQV_MivoCutSettings2Dialog* pDialog);

    bool AttachControls() override;
    bool InitControls() override;
    bool LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The mix-in's edit-change hook goes through the pane's own forwarding.
    void OnEditBoxChanged(CQV_ControlEditBox* pBox) override { OnEditChange(pBox); }
    // Hands the changed box to the pane's edit handling, as an ended edit would.
    virtual void OnEditChange(CQV_ControlEditBox* pBox);

    CQV_ControlDropList m_comboCutDraw;
    CQV_ControlDropList m_comboPaper;
    CQV_ControlDropList m_comboFirmware;
};

// Graphtec: command-language and step-size lists and two check boxes that stay
// hidden. No window builds this pane; its lists are never filled or stored.
class CQV_MivoCutSettings2Pane_General4_Graphtec : public CQV_MivoCutSettings2Pane_General4 {
public:
    explicit CQV_MivoCutSettings2Pane_General4_Graphtec(CQV_MivoCutSettings2Dialog* pDialog);

    bool AttachControls() override;
    bool InitControls() override;

    CQV_ControlDropList m_comboCommandLanguage;
    CQV_ControlDropList m_comboStepSize;
    CQV_ControlCheckBox m_checkCarrier;
    CQV_ControlCheckBox m_checkTrack;
};

// KNK Force: a tool change ends the window so that the controller can run the
// replace-tool window; the depth and speed lists answer here too.
class CQV_MivoCutSettings2Pane_General4_KnkForce : public CQV_MivoCutSettings2Pane_General4 {
public:
    explicit CQV_MivoCutSettings2Pane_General4_KnkForce(CQV_MivoCutSettings2Dialog* pDialog);

    bool AttachControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The mix-in's tool-replace hook: ends the window with 'bTlr'.
    int64_t OnToolReplace() override;

    CQV_ControlButton m_buttonToolReplace;
};

// Silhouette: the cutting-mat check box, and a test cut run from the window
// itself instead of by the controller.
class CQV_MivoCutSettings2Pane_General_Silhouette4 : public CQV_MivoCutSettings2Pane_General4 {
public:
    static constexpr int64_t kNotFoundKind = 54;
    static constexpr const char* kNotFoundController = "CQVNS_MivoCutterNotFoundWindowController";
    static constexpr int64_t kNotFoundDialogNumber = 2163;

    explicit CQV_MivoCutSettings2Pane_General_Silhouette4(CQV_MivoCutSettings2Dialog* pDialog);

    bool AttachControls() override;
    bool InitControls() override;
    bool LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void SetModelIndex(int64_t) override {}
    void OnTestCut() override;

    CQV_ControlCheckBox m_checkUseCuttingMat;

protected:
    // The windows of the test cut; tests answer them without a window.
    virtual void ShowCutterNotFound();
    virtual void RunTestCutWindow(CQV_MivoDeviceSilhouette* pDriver);
};

// ---- windows

// The General pane view of a brand with a layout of its own.
inline constexpr const char* kWendoGeneralPaneController = "CQVNS_MivoCutSettingsPane_GeneralViewController_Wendo";
inline constexpr const char* kKnkForceGeneralPaneController =
    "CQVNS_MivoCutSettingsPane_GeneralViewController_KnkForce";

class CQV_MivoCutWendo2Dialog : public CQV_MivoCutSettings2Dialog {
public:
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
    void CreateGeneralPane() override;
    void CreateGeneralPaneView() override;
};

class CQV_MivoCutKnkForce2Dialog : public CQV_MivoCutSettings2Dialog {
public:
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
    bool Create() override { return true; }
    void CreateGeneralPane() override;
    void CreateGeneralPaneView() override;
};

class CQV_MivoCutSilhouette2Dialog : public CQV_MivoCutSettings2Dialog {
public:
    // The window layout with the calibrate button.
    static constexpr const char* kController = "CQVNS_MivoCutSettingsWindowController_Silhouette";
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
    const char* GetOwnController() const override { return kController; }

    void CreateGeneralPane() override;
    bool AttachControls() override;
    bool InitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonCalibrate;
};

// Graphtec and Roland keep the plain General pane and its layout.
class CQV_MivoCutGraphtec2Dialog : public CQV_MivoCutSettings2Dialog {
public:
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
};

// Print and Cut of these families stores the General values and hands 'bPct' to
// the controller, as the base window does, so that the print and cut goes on.
class CQV_MivoCutSettings2PrintAndCutEndDialog : public CQV_MivoCutSettings2Dialog {
public:
    using CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog;
    void OnPrintAndCut() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
};

class CQV_MivoCutRoland2Dialog : public CQV_MivoCutSettings2PrintAndCutEndDialog {
public:
    using CQV_MivoCutSettings2PrintAndCutEndDialog::CQV_MivoCutSettings2PrintAndCutEndDialog;
};

class CQV_MivoCutFoison2Dialog : public CQV_MivoCutSettings2PrintAndCutEndDialog {
public:
    using CQV_MivoCutSettings2PrintAndCutEndDialog::CQV_MivoCutSettings2PrintAndCutEndDialog;
};

class CQV_MivoCutSilverBullet2Dialog : public CQV_MivoCutSettings2PrintAndCutEndDialog {
public:
    using CQV_MivoCutSettings2PrintAndCutEndDialog::CQV_MivoCutSettings2PrintAndCutEndDialog;
};

class CQV_MivoCutUSCutter2Dialog : public CQV_MivoCutSettings2PrintAndCutEndDialog {
public:
    using CQV_MivoCutSettings2PrintAndCutEndDialog::CQV_MivoCutSettings2PrintAndCutEndDialog;
};

class CQV_MivoCutMasterVinylCutter2Dialog : public CQV_MivoCutSettings2PrintAndCutEndDialog {
public:
    using CQV_MivoCutSettings2PrintAndCutEndDialog::CQV_MivoCutSettings2PrintAndCutEndDialog;
};
