#pragma once
// The font preview window: the selected text in every font, scaled by the slider;
// picked samples can be shown alone or cleared, and Change gives the one picked font
// to the selected text.

#include <cstdint>

#include "app/ui/CQV_MivoControlFontPreview.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlAnchorList.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlSlider.h"

class CQV_MivoWorkspaceHost;

class CQV_MivoFontPreviewDialog : public CQV_MivoSelectionWindow {
public:
    CQV_MivoFontPreviewDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    bool AttachControls() override;
    bool InitControls() override;
    bool LoadData();
    bool SaveData() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;

    CQV_MivoControlFontPreview m_controlFontPreview;       // 'uStv'
    CQV_ControlScrollView m_controlFontPreviewScrollView;  // 'uSts'
    CQV_ControlSlider m_sliderSize;                        // 'slSz'
    CQV_ControlCheckBox m_checkDisplaySelectionOnly;       // 'cSel'
    CQV_ControlButton m_buttonOk;                          // 'bChn'
    CQV_ControlButton m_buttonCancel;                      // 'not!'
    CQV_ControlButton m_buttonDeselectAll;                 // 'bDes'
    QV_RECT m_ClientRect;
    CQV_ControlAnchorList m_Anchors;
    CQV_MivoWorkspaceHost* m_pWorkspaceUI;
};
