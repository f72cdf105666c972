#pragma once
// The page window and the object move, scale and rotate windows that the
// workspace's factories create. The least the workspace needs: each is constructed
// with the workspace (and the page window with its page); their controls are the
// platform layer's.

#include "app/ui/effects/CQV_MivoObjectTransformDialogs.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

// The name and colour of a page: with a page, that page's (not an undo step); without,
// a new page appended to the document in one undo step.
class CQV_MivoPageDialog : public CQV_MivoPageWindow {
public:
    CQV_MivoPageDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);
    ~CQV_MivoPageDialog() override;

    bool AttachControls() override;
    bool InitControls() override { return true; }
    virtual void UpdateControls();
    // The typed name and the colour taken; an empty name is refused in words.
    virtual bool Validate();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnEnd(int64_t code);

    CQV_String m_strName;
    CQV_Color m_Color;
    CQV_ControlEditBox m_editName;
    CQV_ControlColorButton m_buttonColor;
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    CQV_MivoPage* m_pAddedPage = nullptr;          // the page OK made, if any
};
