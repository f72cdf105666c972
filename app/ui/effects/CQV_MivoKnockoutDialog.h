#pragma once
// Cuts the top-most selected object out of the objects behind it, with a gap around it
// when asked. The mat previews the result; OK replaces the selected objects by it as
// one undo step.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsKnockout.h"
#include "app/ui/effects/CQV_MivoMatResultWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

// The settings the dialog hands to the knockout.
using KNOCKOUT_SETTINGS = QV_KNOCKOUT_SETTINGS;

class CQV_MivoKnockoutDialog : public CQV_MivoMatResultWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoKnockoutWindowController";
    static constexpr int64_t kDialogNumber = 2996;

    CQV_MivoKnockoutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    // Replaces the selected objects by the result of the gap shown; true when it went
    // to the page.
    virtual bool Apply();
    virtual void UpdatePreview();

    double GetGap() const { return m_fGap; }

    CQV_ControlEditBoxMeasure m_editGap;     // 'eSpc'
    CQV_ControlCheckBox m_checkAutoPreview;  // 'cPrv', no command of its own
    CQV_ControlButton m_buttonUpdatePreview; // 'bPrv'
    CQV_ControlButton m_buttonOk;            // 'ok  '
    CQV_ControlButton m_buttonCancel;        // 'not!'

private:
    // Reads the gap box; true when the gap changed.
    bool UpdateData();
    // A new result of the sorted selection, or null.
    CQV_MivoObject* Build(bool preview) const;

    double m_fGap = 0.0;       // inches
    double m_fBuiltGap = 0.0;  // what the result was made with
    double m_dUnitFactor = 1.0;
    std::vector<CQV_MivoObject*> m_Objects;  // the selection by object number; not owned
};
