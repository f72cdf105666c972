#pragma once
// The drop shadow: one filled silhouette of the whole selection, moved by an offset,
// optionally kept clear of the objects by a gap and cut away where they lie. Its
// dialog shows it beneath the page's objects and on OK puts it behind the backmost
// selected object as one undo step holding one added object.

#include "app/ui/effects/CQV_MivoFx.h"
#include "app/ui/effects/CQV_MivoFxDialog.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObjectShape;

// Lengths in inches.
class CQV_MivoFxDropShadowSettings : public CQV_MivoFxSettings {
public:
    double m_XOffset = 0.1;  // positive to the right
    double m_YOffset = 0.1;  // positive downwards
    double m_Inset = 0.0;    // gap kept between the objects and the shadow; 0 or less: none
    CQV_Color m_Color{0.5, 0.5, 0.5};
    bool m_bRemoveForeground = false;
    // A quicker build: the foreground stays and the gap is not refitted. The window's
    // preview builds as OK does, so that it shows the shadow OK adds.
    bool m_bPreview = false;
};

class CQV_MivoFxDropShadow : public CQV_MivoFx {
public:
    CQV_MivoFxDropShadow() = default;
    ~CQV_MivoFxDropShadow() override;

    // The silhouette of the selected objects (their union); false without one.
    bool SetObjects(CQV_MivoSelection* pSelection, int flags) override;
    bool Apply() override;
    // A new group (the caller's) holding a copy of the shadow; empty without one.
    CQV_MivoObjectGroup* NewResultGroup() override;
    // The dialog inserts the shadow itself.
    bool Commit(CQV_UndoAction_Mivo*) override { return true; }

    // The shadow of the last Apply, handed over to the caller; null without one.
    CQV_MivoObjectShape* TakeShadow();
    const CQV_MivoObjectShape* GetShadow() const { return m_pShadow; }
    const CQV_MivoObjectShape* GetSource() const { return m_pSource; }
    // How often the gap outline was built, for the reuse when only the colour changes.
    int GetOutlineRuns() const { return m_nOutlineRuns; }

    CQV_MivoFxDropShadowSettings m_Settings;

private:
    CQV_MivoObjectShape* m_pShadow = nullptr;        // owned until taken
    CQV_MivoObjectShape* m_pInsetOutline = nullptr;  // owned, kept between runs
    std::string m_strInsetRefusal;                  // why that outline was refused, if it was
    CQV_MivoObjectShape* m_pSource = nullptr;        // owned
    double m_LastInset = -10.0;
    int m_nOutlineRuns = 0;

    void ReplaceShadow(CQV_MivoObjectShape* pShadow);
};

class CQV_MivoFxDialog_DropShadow : public CQV_MivoFxDialog {
public:
    CQV_MivoFxDialog_DropShadow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    using CQV_MivoFxDialog::OnEditEnd;
    bool AttachControls() override;
    bool InitControls() override;
    void LoadFromSettings() override;
    bool SaveToSettings() override;
    int OnEditEnd(CQV_Control* pControl) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnUnitsChanged(int64_t suffix) override;
    bool OnOK() override;
    void UpdatePreview() override;
    void OnColorChanged();

    CQV_MivoFxDropShadow* Shadow() const { return static_cast<CQV_MivoFxDropShadow*>(m_pFx); }

    CQV_ControlEditBoxMeasure m_editXOffset, m_editYOffset, m_editInset;
    CQV_ControlColorButton m_buttonColor;
    CQV_ControlCheckBox m_checkRemoveForeground;
};
