#pragma once
// The older General tab of the tabbed cut settings window: an embedded view with the
// older general cut controls, tied to the window's preview, job list and result
// codes, and its brand variants. A window's CreateGeneralPane may create one of them
// in place of the newer pane.

#include <cstdint>

#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutSettings2Dialog;
class CQV_MivoData;
class CQV_MivoDevice;

class CQV_MivoCutSettings2Pane_General : public CQV_Dialog, public CQV_MivoCutSettingsGeneralControls {
public:
    static constexpr const char* kController = "CQVNS_MivoCutSettingsPane_GeneralViewController_Older";

    CQV_MivoCutSettings2Pane_General(CQV_MivoCutSettings2Dialog* pDialog, CQV_MivoData* pDocument,
                                     CQV_MivoDevice* pDevice);
    // The variants: the document and driver are the window's.
    explicit CQV_MivoCutSettings2Pane_General(CQV_MivoCutSettings2Dialog* pDialog);
    ~CQV_MivoCutSettings2Pane_General() override;

    // The layout of the pane's view.
    virtual const char* PaneController() const { return kController; }
    bool AttachControls() override { return AttachGeneralControls(); }
    bool InitControls() override { return true; }
    void LoadFromSettings() override;
    bool SaveToSettings() override { return CQV_MivoCutSettingsGeneralControls::SaveToSettings(); }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t*) override { return CQV_MivoCutSettingsGeneralControls::OnCommand(command) ? 1 : 0; }
    int OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control*) override { return 0; }

    void RefreshPreview() override;
    CQV_MivoControlCutPreviewData* GetPreviewData() override;
    CUT_JOB_LIST* GetJobList() override;
    virtual bool AttachGeneralControls() { return InitGeneralControls(); }
    void OnCutSelectionChanged() override;
    void SetModelIndex(int64_t index) override;
    void SelectCurrentModel() override;
    void OnSettingsButton() override;
    void OnTestCut() override;

    CQV_MivoCutSettings2Dialog* m_pCutDialog;  // not owned
};

class CQV_MivoCutSettings2Pane_General_Wendo : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
    const char* PaneController() const override { return "CQVNS_MivoCutSettingsPane_GeneralViewController_Older_Wendo"; }
    bool AttachGeneralControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlDropList m_comboFirmware;  // 'mVer'
    CQV_ControlDropList m_comboCutDraw;   // 'mCdm'
    CQV_ControlDropList m_comboPaper;     // 'mPap'
};

// Foison and Silver Bullet: the model index is chosen without the range check, with
// the model's ranges; the Settings button does nothing.
class CQV_MivoCutSettings2Pane_General_Foison : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
    void SelectCurrentModel() override;
    void OnSettingsButton() override {}
};

class CQV_MivoCutSettings2Pane_General_SilverBullet : public CQV_MivoCutSettings2Pane_General_Foison {
public:
    using CQV_MivoCutSettings2Pane_General_Foison::CQV_MivoCutSettings2Pane_General_Foison;
};

class CQV_MivoCutSettings2Pane_General_USCutter : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
    void SelectCurrentModel() override;
    void OnSettingsButton() override {}
};

class CQV_MivoCutSettings2Pane_General_Roland : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
};

class CQV_MivoCutSettings2Pane_General_Graphtec : public CQV_MivoCutSettings2Pane_General {
public:
    // Its 'mCmd' is the command language: the cut-mode list is not offered.
    explicit CQV_MivoCutSettings2Pane_General_Graphtec(CQV_MivoCutSettings2Dialog* pDialog)
        : CQV_MivoCutSettings2Pane_General(pDialog)
    {
        m_nFeatures &= ~uint64_t(kCutMode);
    }
    const char* PaneController() const override { return "CQVNS_MivoCutSettingsPane_GeneralViewController_Older_Graphtec"; }
    bool AttachGeneralControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    // Its 'mCmd' is the command language, not a cut mode.
    void OnCutModeChanged() override {}

    CQV_ControlDropList m_comboCommandLanguage;  // 'mCmd'
    CQV_ControlDropList m_comboStepSize;         // 'mStp'
    CQV_ControlCheckBox m_checkCarrier;          // 'cCar'
    CQV_ControlCheckBox m_checkTracking;         // 'cTrk'
};

class CQV_MivoCutSettings2Pane_General_Hpgl : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
    ~CQV_MivoCutSettings2Pane_General_Hpgl() override;
    void OnPortChanged() override { OnPortSelected(); }
    void RefreshPorts() override { ReloadPorts(); }
    // Row n of the port list (n of 1 or more) is the pane's record n - 1, row 0 none.
    virtual void OnPortSelected();
    // The pane's own records: none are found by this family's device list.
    virtual void ReloadPorts();

    QV_DEVICE_PORT_LIST m_PanePorts;
};

class CQV_MivoCutSettings2Pane_General_Silhouette : public CQV_MivoCutSettings2Pane_General {
public:
    using CQV_MivoCutSettings2Pane_General::CQV_MivoCutSettings2Pane_General;
    const char* PaneController() const override { return "CQVNS_MivoCutSettingsPane_GeneralViewController_Older_Silhouette"; }
    bool AttachGeneralControls() override;
    void LoadFromSettings() override;
    void SetModelIndex(int64_t) override {}
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnTestCut() override;

    CQV_ControlCheckBox m_checkCarrier;   // 'cCar'
    CQV_ControlCheckBox m_checkTracking;  // 'cTrk'
    CQV_ControlButton m_buttonTestCut;    // 'bTsS'
};

class CQV_MivoCutSettings2Pane_General_DovrelKarto1 : public CQV_MivoCutSettings2Pane_General {
public:
    explicit CQV_MivoCutSettings2Pane_General_DovrelKarto1(CQV_MivoCutSettings2Dialog* pDialog);
    const char* PaneController() const override { return "CQVNS_MivoCutSettingsPane_GeneralViewController_Older_Karto1"; }
    bool AttachGeneralControls() override;
    void LoadFromSettings() override;
    void SetModelIndex(int64_t) override {}
    // The cut mode list: the driver moves the head into or out of centre positioning.
    bool ApplyCutMode(int32_t mode) override { return OnCutModeChanged(mode); }
    virtual bool OnCutModeChanged(int32_t mode);
    using CQV_MivoCutSettingsGeneralControls::OnCutModeChanged;
    virtual void OnToolKindChanged(int32_t kind);

    CQV_MivoControlBladeMoverDovrelKarto1 m_jogPad;  // 'uDir'
    int32_t m_nCurrentMode = 0;
};
