#pragma once
// An object window whose result is previewed on the mat and goes into the page on OK:
// the result, the undo action ("FX") that OK hands to the document as one step, and
// the mat's preview list that every end clears.

#include <cstdint>
#include <vector>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"

class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;
class CQV_UndoAction_Mivo;

class CQV_MivoMatResultWindow : public CQV_MivoSelectionWindow {
public:
    CQV_MivoMatResultWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);
    ~CQV_MivoMatResultWindow() override;
    // The close box is Cancel.
    bool OnClose() override;

    const CQV_MivoObject* GetResult() const { return m_pResult; }

protected:
    // The selected objects by object number, the top-most last.
    std::vector<CQV_MivoObject*> SortedSelection() const;
    void ClearMatPreview();
    // Replaces the mat's preview by these objects and redraws.
    void ShowOnMat(const std::vector<CQV_MivoObject*>& objects);
    // Deletes `removed` from the page and adds the result, selected, both into the undo
    // action; false (nothing changed) without a result or a page.
    bool InsertResult(const std::vector<CQV_MivoObject*>& removed);
    // Ends the run: 'ok  ' keeps the action as one step, anything else drops it.
    void Finish(int64_t code);

    CQV_MivoObject* m_pResult = nullptr;           // owned until inserted
    CQV_UndoAction_Mivo* m_pUndoAction = nullptr;  // owned until handed over
    bool m_bEnded = false;
};
