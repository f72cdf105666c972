#pragma once
// The pierce window: the spacing of the pierce holes along the outlines of the
// selected objects, in the document's unit. Preview shows it on the mat; OK keeps
// it as one undo step, Cancel puts every object back as it was.

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

#include <vector>

class CQV_MivoObject;
class CQV_UndoAction_Mivo;

class CQV_MivoPierceDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoPierceWindowController";
    static constexpr double kMinSize = 0.001, kMaxSize = 99, kStep = 0.1;

    CQV_MivoPierceDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoPierceDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    void LoadFromSettings();
    // No number changes nothing and succeeds; a size of 0 or less fails.
    bool SaveToSettings();
    // The typed size onto every selected object, and the mat redrawn.
    bool Apply();

    QV_PIERCE_SETTINGS m_settings;
    CQV_ControlButton m_buttonUnused;
    CQV_ControlEditBoxMeasure m_editSize;  // 'eSpc'
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;
    CQV_MivoSelection* m_pSelection;
    std::vector<CQV_MivoObject*> m_Objects;
    double m_UnitFactor = 1.0;

private:
    void End(int64_t code);
};
