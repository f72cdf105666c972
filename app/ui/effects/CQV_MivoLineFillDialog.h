#pragma once
// Gives the selected objects a line fill: parallel lines at a spacing and an angle,
// optionally cross-hatched. Unlike the other effect windows it edits the objects
// while it is open; Cancel (or the close box) gives them back what they had, OK keeps
// the result as one undo step. The values last used become the next defaults.

#include <cstdint>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/ui/effects/CQV_MivoSelectionEditWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

class CQV_MivoLineFillDialog : public CQV_MivoSelectionEditWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoLineFillWindowController";
    static constexpr int64_t kDialogNumber = 2992;

    CQV_MivoLineFillDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    // Controls to settings and to the program-wide defaults; false (told in words)
    // for a spacing of 0 or less.
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    // Both write the settings shown into the selected objects; false when refused.
    virtual bool Apply();
    virtual bool UpdatePreview();

    const CQV_MivoLineFillSettings& GetSettings() const { return m_Settings; }

    CQV_ControlEditBoxMeasure m_editLineSpacing;     // 'eSpc'
    CQV_ControlEditBox m_editAngle;                  // 'eAng'
    CQV_ControlEditBox m_editCrossHatch;             // 'eHat'
    CQV_ControlCheckBox m_checkAlternateLineDirection;  // 'cAlt'
    CQV_ControlCheckBox m_checkKeepOriginalOutline;  // 'cKep'
    CQV_ControlCheckBox m_checkAutoPreview;          // 'cPrv'
    CQV_ControlButton m_buttonUpdatePreview;         // 'bPrv'
    CQV_ControlButton m_buttonOk;                    // 'ok  '
    CQV_ControlButton m_buttonCancel;                // 'not!'

private:
    void ShowSpacing();

    CQV_MivoLineFillSettings m_Settings;
    double m_dUnitFactor = 1.0;
    bool m_bAutoPreview = false;
};
