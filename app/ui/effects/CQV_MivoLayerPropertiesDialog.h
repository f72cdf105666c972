#pragma once
// The layer properties window: name, layer colour, visible and locked of one
// object, or (object null) of every selected object at once, names excepted.
// OK records one undo step, or none when nothing changed.

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

class CQV_MivoObject;

class CQV_MivoLayerPropertiesDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoLayerPropertiesDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObject* pObject);

    static constexpr const char* kController = "CQVNS_MivoLayerPropertiesWindowController";
    static constexpr int64_t kDialogNumber = 2110;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool AttachControls() override;
    bool InitControls() override { return true; }
    void UpdateControls(int64_t, int64_t) override { ShowValues(); }
    void ShowValues();
    // Applies the boxes; false only without a current document.
    bool ReadControls();

    CQV_ControlEditBox m_editName;
    CQV_ControlColorButton m_buttonColor;
    CQV_ControlCheckBox m_checkShow;
    CQV_ControlCheckBox m_checkLock;
    CQV_MivoObject* m_pObject;
};
