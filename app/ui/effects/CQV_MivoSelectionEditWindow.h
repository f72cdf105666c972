#pragma once
// An object window that edits the selected objects while it is open (every preview
// writes into them): the appearance of each is recorded at opening, OK keeps the
// edit as one undo step, Cancel or the close box gives every object back what it had.

#include <cstdint>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

class CQV_MivoSelectionEditWindow : public CQV_MivoSelectionWindow {
public:
    // undoTitle: the text id the undo step is named by.
    CQV_MivoSelectionEditWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection,
                                unsigned long undoTitle);
    ~CQV_MivoSelectionEditWindow() override;
    bool OnClose() override;

protected:
    // Ends the run: 'ok  ' keeps the edit as one step (none with nothing selected),
    // anything else restores the objects.
    void Finish(int64_t code);
    void RedrawMat();

    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    bool m_bEnded = false;
};
