#pragma once
// The font size window of 'mTso': the size of new text (the current text properties) in
// the document's unit. Its caller gives the size to the selected texts after OK.

#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoFontSizeDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoFontSizeWindowController";

    explicit CQV_MivoFontSizeDialog(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspace(pWorkspace) {}

    // Runs the window; 'ok  ' once a size was taken, else 'not!'.
    int64_t Run(void* pParent);

    bool OnInitDialog() override;
    void SetUnits(int unit);
    void UpdateControls(int64_t, int64_t) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The size typed given to the text properties; false (window stays) for no number or
    // a size the properties refuse (0 or less).
    bool ReadControls();
    int OnCommand(uint64_t command, int64_t* pResult) override;

    double m_UnitFactor = 1.0;
    CQV_ControlEditBoxMeasure m_editSize;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;  // not owned
};
