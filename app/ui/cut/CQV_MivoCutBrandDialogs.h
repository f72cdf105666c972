#pragma once
// The older per-brand cut windows. Each is built from (owner handle, document, job
// list, driver); most differ from their base only in taking the cutter's feature word
// and in how the model list shows and stores the cutter's model. Graphtec, Silhouette,
// Dovrel Karto and Wendo add controls of their own.

#include <cstdint>

#include "app/ui/cut/CQV_MivoCutSettingsDialog.h"
#include "app/ui/cutter/CQV_MivoControlBladeMover.h"

class CQV_MivoWorkspaceHost;

// A brand member: Base is the settings window or its HPGL form; Ranging members also
// apply the chosen model's speed and pressure ranges; TakesWord members OR the
// cutter's feature word into the flags.
template <class Base, bool Ranging, bool TakesWord = true>
class TQV_MivoCutBrandDialog : public Base {
public:
    TQV_MivoCutBrandDialog(void* pOwner, CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
        : Base(MakeBase(pOwner, pDocument, pJobs, pDevice)), m_pBrandOwner(pOwner)
    {
        if (TakesWord)
            this->m_nFeatures |= CQV_MivoCutSettingsDialog::CutterFeatureWord(pDevice);
    }
    void SetModelIndex(int64_t index) override
    {
        if (this->m_pCutter)
            this->m_pCutter->SetModelIndex(index);
    }
    void SelectCurrentModel() override
    {
        const int64_t index = this->m_pCutter ? this->m_pCutter->GetModelIndex() : 0;
        this->m_comboModel.SetCurSel(index);
        if (Ranging)
            this->UpdateSpeedPressureRanges(index);
    }

    void* m_pBrandOwner;  // the creator's; never read

private:
    struct BaseArgs {
        void* owner;
        CQV_MivoData* document;
        CUT_JOB_LIST* jobs;
        CQV_MivoDevice* device;
    };
    static BaseArgs MakeBase(void* o, CQV_MivoData* d, CUT_JOB_LIST* j, CQV_MivoDevice* v) { return {o, d, j, v}; }
};

// The two bases, constructed from the brand members' arguments.
class CQV_MivoCutBrandSettingsBase : public CQV_MivoCutSettingsDialog {
public:
    template <class Args>
    explicit CQV_MivoCutBrandSettingsBase(const Args& a) : CQV_MivoCutSettingsDialog(a.document, a.jobs, a.device)
    {
    }
};
class CQV_MivoCutBrandHpglBase : public CQV_MivoCutHpglDialog {
public:
    template <class Args>
    explicit CQV_MivoCutBrandHpglBase(const Args& a) : CQV_MivoCutHpglDialog(a.owner, a.document, a.jobs, a.device)
    {
    }
};

using TQV_MivoCutHpglPlain = TQV_MivoCutBrandDialog<CQV_MivoCutBrandHpglBase, false>;
using TQV_MivoCutHpglRanging = TQV_MivoCutBrandDialog<CQV_MivoCutBrandHpglBase, true>;
using TQV_MivoCutSettingsPlain = TQV_MivoCutBrandDialog<CQV_MivoCutBrandSettingsBase, false>;
using TQV_MivoCutSettingsRanging = TQV_MivoCutBrandDialog<CQV_MivoCutBrandSettingsBase, true>;

#define MIVO_CUT_BRAND_DIALOG(Name, Family)     \
    class Name : public Family {                \
    public:                                     \
        using Family::Family;                   \
    }

MIVO_CUT_BRAND_DIALOG(CQV_MivoCutAsc365Dialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutBlackCatDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutFoisonDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutGerCutterDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutKatanaDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutKoalaDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutMasterVinylCutterDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutMyDigiDiDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutPazzlesMightyDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutRabbitDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutRamtinDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutRolandDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutSeikiDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutSilverBulletDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutUSCutterDialog, TQV_MivoCutHpglPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutVinylExpressDialog, TQV_MivoCutHpglRanging);
// The GCC member: the chosen model is stored as the cutter's at once, and the model
// list shows the cutter's model with its ranges.
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutGccDialog, TQV_MivoCutHpglRanging);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutGazelleDialog, TQV_MivoCutSettingsPlain);
MIVO_CUT_BRAND_DIALOG(CQV_MivoCutPazzlesDialog, TQV_MivoCutSettingsRanging);

#undef MIVO_CUT_BRAND_DIALOG

// KNK: no optional control (its flags stay 0) but its model list, and the model is
// stored whatever the number of models.
class CQV_MivoCutKnkDialog : public TQV_MivoCutBrandDialog<CQV_MivoCutBrandHpglBase, true, false> {
public:
    using TQV_MivoCutBrandDialog::TQV_MivoCutBrandDialog;
    bool InitDialogControls() override;
    void LoadFromSettings() override;
    void SaveModelSelection() override
    {
        if (m_comboModel.GetCurSel() >= 0)
            SetModelIndex(m_comboModel.GetCurSel());
    }
    bool SaveToSettings() override
    {
        SaveModelSelection();
        return TQV_MivoCutBrandDialog::SaveToSettings();
    }
};

class CQV_MivoCutGraphtecDialog : public TQV_MivoCutSettingsPlain {
public:
    // Its 'mCmd' is the command language: the cut-mode list is not offered.
    CQV_MivoCutGraphtecDialog(void* pOwner, CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
        : TQV_MivoCutSettingsPlain(pOwner, pDocument, pJobs, pDevice)
    {
        m_nFeatures &= ~uint64_t(kCutMode);
    }
    void OnCutModeChanged() override {}
    const char* ControllerName() const override { return "CQVNS_MivoCutSettingsDialogWindowController_Graphtec"; }
    bool InitDialogControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;

    CQV_ControlDropList m_comboCommandLanguage;  // 'mCmd'
    CQV_ControlDropList m_comboStepSize;         // 'mStp'
    CQV_ControlCheckBox m_checkCarrier;          // 'cCar'
    CQV_ControlCheckBox m_checkTracking;         // 'cTrk'
};

class CQV_MivoCutSilhouetteDialog : public TQV_MivoCutBrandDialog<CQV_MivoCutBrandSettingsBase, false> {
public:
    using TQV_MivoCutBrandDialog::TQV_MivoCutBrandDialog;
    const char* ControllerName() const override { return "CQVNS_MivoCutSettingsDialogWindowController_Silhouette"; }
    // Silhouette cutters take no model from the list.
    void SelectCurrentModel() override {}
    bool InitDialogControls() override;
    void LoadFromSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnTestCut() override { RunTestCut(); }
    virtual void RunTestCut();

    CQV_ControlButton m_buttonTestCut;   // 'bTsS'
    CQV_ControlCheckBox m_checkCarrier;  // 'cCar'
    CQV_ControlCheckBox m_checkTracking; // 'cTrk'
    CQV_ControlStaticText m_staticModel; // 'sMod'
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
};

class CQV_MivoCutDovrelKartoDialog : public TQV_MivoCutBrandDialog<CQV_MivoCutBrandSettingsBase, false, false> {
public:
    CQV_MivoCutDovrelKartoDialog(void* pOwner, CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice);
    const char* ControllerName() const override { return "CQVNS_MivoCutSettingsDialogWindowController_Karto"; }
    bool InitDialogControls() override;
    void LoadFromSettings() override {}
    bool SaveToSettings() override { return true; }
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnCut() override;
    void OnCancel() override {}
    bool OnPrintAndCut() override { return true; }
    void OnHolderChanged() override { OnToolChanged(); }
    virtual void OnToolChanged();

    CQV_ControlButton m_buttonCutOrder;  // 'bCor'
    CQV_ControlButton m_buttonCutMode;   // 'bMod'
    CQV_MivoControlBladeMoverDovrelKarto m_jogPad;  // 'uDir'
    CQV_Path m_pathUnused1, m_pathUnused2;
};

class CQV_MivoCutWendoDialog : public TQV_MivoCutBrandDialog<CQV_MivoCutBrandSettingsBase, false, false> {
public:
    using TQV_MivoCutBrandDialog::TQV_MivoCutBrandDialog;
    const char* ControllerName() const override { return "CQVNS_MivoCutSettingsDialogWindowController_Wendo"; }
    bool InitDialogControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlButton m_buttonUnused;
    CQV_ControlDropList m_comboFirmware;  // 'mVer'
    CQV_ControlDropList m_comboCutDraw;   // 'mCdm'
    CQV_ControlDropList m_comboPaper;     // 'mPap'
};
