#pragma once
// The small modeless window of the cut preview: what the preview draws (cut, draw,
// score and print lines, registration marks, print margins, pen colours, nodes),
// each box taking effect at once, and Done, which leaves the preview.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlImage.h"

class CQV_MivoPreviewOptionsDialog4 : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoPreviewOptionsWindowController";
    static constexpr int64_t kDialogNumber = 2991;

    explicit CQV_MivoPreviewOptionsDialog4(CQV_MivoWorkspaceHost* pWorkspace) : CQV_MivoWorkspaceWindow(pWorkspace) {}
    ~CQV_MivoPreviewOptionsDialog4() override = default;

    bool AttachControls() override;
    bool InitControls() override;
    bool LoadData();
    bool SaveData();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The close box ends the preview as Done does.
    bool OnClose() override;

    CQV_ControlCheckBox m_checkShowCutLines;      // 'cShc'
    CQV_ControlCheckBox m_checkShowDrawLines;     // 'cShd'
    CQV_ControlCheckBox m_checkShowScoreLines;    // 'cShs'
    CQV_ControlCheckBox m_checkShowPrintables;    // 'cShp'
    CQV_ControlCheckBox m_checkShowRegMarks;      // 'cRgm'
    CQV_ControlCheckBox m_checkShowPrintMargins;  // 'cPma'
    CQV_ControlCheckBox m_checkShowPenColors;     // 'cPco'
    CQV_ControlCheckBox m_checkShowNodes;         // 'cNod'
    CQV_ControlImage m_controlColorCutLines;      // 'bShc'
    CQV_ControlImage m_controlColorDrawLines;     // 'bShd'
    CQV_ControlImage m_controlColorScoreLines;    // 'bShs'
    CQV_ControlImage m_controlColorPrintables;    // 'bShp'

private:
    // Stores the window's place, then leaves the preview (which deletes this window).
    void Finish();
};
