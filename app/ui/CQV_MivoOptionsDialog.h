#pragma once
// The preferences window: a General and an Edit page over the process-wide settings
// record. The pages edit only their controls; OK writes them into the record, has the
// workspace apply it and redraws the mat. The record reaches the preferences store
// when the program saves its settings (at exit).

#include <cstdint>

#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoAppSettings;
class CQV_MivoOptionsDialog;
class CQV_MivoWorkspaceHost;

// What both pages share: their owner, loading from the dialog's record or another, and
// the opening steps.
class CQV_MivoOptionsPane : public CQV_Dialog {
public:
    explicit CQV_MivoOptionsPane(CQV_MivoOptionsDialog* pOwner) : m_pOwner(pOwner) {}

    virtual void LoadData();
    // From another record than the dialog's (the defaults).
    virtual void LoadData(const CQV_MivoAppSettings& settings) = 0;
    // Always into the dialog's record.
    virtual bool SaveData() = 0;
    bool OnInitDialog() override;
    // The controls are read on OK.
    int OnCommand(uint64_t, int64_t*) override { return 0; }

protected:
    CQV_MivoAppSettings* Settings() const;
    CQV_MivoOptionsDialog* m_pOwner;
};

class CQV_MivoOptionsGeneralPane : public CQV_MivoOptionsPane {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoOptionsGeneralViewController";
    using CQV_MivoOptionsPane::CQV_MivoOptionsPane;
    using CQV_MivoOptionsPane::LoadData;

    bool AttachControls() override;
    bool InitControls() override;
    void LoadData(const CQV_MivoAppSettings& settings) override;
    bool SaveData() override;

    CQV_ControlDropList m_comboSvgDpi;              // 'mDpi'
    CQV_ControlCheckBox m_checkRememberLastMatSize; // 'cMsz'
    CQV_ControlCheckBox m_checkAutoScaleMatToWindow; // 'cAft'
    CQV_ControlCheckBox m_checkKeepMatVisible;       // 'cMvs'
    CQV_ControlCheckBox m_checkAutoSwitchPropTabs;   // 'cAsw'
    CQV_ControlCheckBox m_checkTooManyFonts;         // 'cFnt'
    CQV_ControlCheckBox m_checkEmbedImagesInVesk;    // 'cEmI'
    CQV_ControlCheckBox m_checkShowFontMenuSample;   // 'cSfs'
};

class CQV_MivoOptionsEditPane : public CQV_MivoOptionsPane {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoOptionsEditViewController";
    using CQV_MivoOptionsPane::CQV_MivoOptionsPane;
    using CQV_MivoOptionsPane::LoadData;

    bool AttachControls() override;
    bool InitControls() override;
    void LoadData(const CQV_MivoAppSettings& settings) override;
    bool SaveData() override;
    // A length typed in one of the three unit boxes is shown again with three decimals and
    // the unit; the other boxes keep what was typed.
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    // Display value = stored inches x factor.
    double GetUnitFactor() const { return m_fUnitFactor; }

    CQV_ControlCheckBox m_checkKeepDragObjectsOnMat;         // 'cDrg'
    CQV_ControlCheckBox m_checkKeepProportions;              // 'cKpr'
    CQV_ControlCheckBox m_checkKeepProportionsFreeTransform; // 'cFpr', ticked = the setting off
    CQV_ControlEditBox m_editAngleConstrain;                 // 'eAng'
    CQV_ControlEditBoxMeasure m_editNudge;                   // 'eNud'
    CQV_ControlEditBoxMeasure m_editArrowKeyIncrement;       // 'eArr'
    CQV_ControlEditBoxMeasure m_editDefaultShadowSize;       // 'eShz'
    CQV_ControlCheckBox m_checkAutoSimplify;                 // 'cSmp'
    CQV_ControlEditBox m_editAutoSimplify;                   // 'eSmp'
    CQV_ControlCheckBox m_checkNeverFillOpenPaths;           // 'cFop'
    CQV_ControlCheckBox m_checkHiddenFlag;                   // 'cFsh', never shown

private:
    static void OnBoxEvent(CQV_ControlEditBox* pBox, void* pContext);
    void OnStepped(CQV_ControlEditBox* pBox);

    double m_fUnitFactor = 1.0;
};

class CQV_MivoOptionsDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoOptionsWindowController";
    enum : int64_t { kPageGeneral = 0, kPageEdit = 1 };

    // pSettings: the record edited (the program passes its own); firstPage: 0 General, 1 Edit.
    CQV_MivoOptionsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoAppSettings* pSettings, int64_t firstPage);

    bool AttachControls() override { return true; }
    bool InitControls() override { return true; }
    virtual void LoadData();
    virtual bool SaveData();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_MivoWorkspaceHost* GetWorkspace() const { return m_pWorkspace; }
    CQV_MivoAppSettings* GetSettings() const { return m_pSettings; }
    CQV_MivoOptionsGeneralPane& GetGeneralPane() { return m_General; }
    CQV_MivoOptionsEditPane& GetEditPane() { return m_Edit; }
    CQV_ControlTab& GetTab() { return m_Tab; }

private:
    // Asks, then shows every default in both pages; nothing is stored until OK.
    void RestoreDefaults();

    CQV_MivoOptionsGeneralPane m_General;
    CQV_MivoOptionsEditPane m_Edit;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoAppSettings* m_pSettings;
    CQV_ControlTab m_Tab; // 'tbPf'
    int64_t m_nFirstPage;
};
