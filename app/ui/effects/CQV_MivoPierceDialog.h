#pragma once
// Edits the pierce size of the selected objects: the points along each outline where
// the cutter pierces. Every Update writes the size into the objects; OK keeps it as one
// undo step, Cancel or the close box gives every object back what it had.

#include <cstdint>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/ui/effects/CQV_MivoSelectionEditWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

class CQV_MivoPierceDialog : public CQV_MivoSelectionEditWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoPierceWindowController";
    static constexpr int64_t kDialogNumber = 2993;

    CQV_MivoPierceDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The box to the settings; false (told in words) for a size of 0 or less. A box
    // that holds no number keeps the size.
    virtual bool SaveToSettings();
    // Writes the size into every selected object; false when refused.
    virtual bool Apply();

    const QV_PIERCE_SETTINGS& GetSettings() const { return m_settings; }

    QV_PIERCE_SETTINGS m_settings;
    CQV_ControlEditBoxMeasure m_editSize;     // 'eSpc'
    CQV_ControlButton m_buttonUpdatePreview;  // 'bPrv'
    CQV_ControlButton m_buttonOk;             // 'ok  '
    CQV_ControlButton m_buttonCancel;         // 'not!'

private:
    double m_UnitFactor = 1.0;
};
