#pragma once
// The full-justification window of the text section: method, width (the longest line or
// a custom width), the last line's alignment, with an optional live preview. OK keeps
// what it set as one undo step; Cancel puts back the options the texts had.

#include <utility>
#include <vector>

#include "app/records/QV_TextJustification.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObjectGroupText;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

class CQV_MivoTextJustificationDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoTextJustifyFullWindowController";

    CQV_MivoTextJustificationDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoTextJustificationDialog() override;

    // Runs the window; 'ok  ' or 'not!'.
    int64_t Run(void* pParent);

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // Reads the lists and the width; false (nothing applied) for a width that does not
    // parse or is not above 0 while the width is custom.
    bool ReadControls();
    void SetUnits(int unit);
    // The options read given to every selected text, and the mat redrawn.
    void Apply();
    void OnWidthModeChanged();
    void Close(uint64_t code);

    double m_UnitFactor = 1.0;  // display units per inch
    CQV_ControlDropList m_comboAdjust;
    CQV_ControlDropList m_comboWidth;
    CQV_ControlDropList m_comboLastLine;
    CQV_ControlEditBoxMeasure m_editWidth;
    CQV_ControlCheckBox m_checkAutoPreview;
    CQV_ControlButton m_buttonPreview;
    CQV_MivoSelection* m_pSelection = nullptr;  // not owned
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until Close
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned
    QV_FULL_JUSTIFY m_Options;

private:
    // The texts' own options when the window opened, put back by Cancel.
    std::vector<std::pair<CQV_MivoObjectGroupText*, QV_FULL_JUSTIFY>> m_Before;
};
