#pragma once
// The window that sends the selected objects to another page of the document, moving
// them or keeping a copy; the move and the copy form one undo step.

#include <vector>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_UndoAction_Mivo;

class CQV_MivoSendLayerDialog : public CQV_MivoWorkspaceWindow {
public:
    explicit CQV_MivoSendLayerDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoSendLayerDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlStaticText m_staticLayer;
    CQV_ControlDropList m_comboPage;
    CQV_ControlCheckBox m_checkKeepCopy;
    std::vector<CQV_MivoPage*> m_Pages;           // one per item of 'mSlp'; not owned
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed to the workspace

private:
    void Send();
};
