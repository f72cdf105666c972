/*
 * Opens an undo action when the window is built and settles it once at the end. The base
 * constructor records the selected objects' appearances before a derived window can write a
 * preview into them. Finish then either hands the action to the workspace as a step, or deletes
 * it, undoing it first when the code is not 'ok  '. OnClose takes the same path with the cancel
 * code, and m_bEnded marks that the run is over.
 */
#include "app/ui/effects/CQV_MivoSelectionEditWindow.h"

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

CQV_MivoSelectionEditWindow::CQV_MivoSelectionEditWindow(CQV_MivoWorkspaceHost* pWorkspace,
                                                         CQV_MivoSelection* pSelection, unsigned long undoTitle)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection)
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ResetTools();
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(undoTitle, 0);
    if (m_pUndoAction) {
        if (m_pSelection)
            m_pSelection->RecordAppearances(m_pUndoAction);
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction->WriteCopy();
    }
}

CQV_MivoSelectionEditWindow::~CQV_MivoSelectionEditWindow()
{
    // Destroyed without an end: the pending action goes.
    delete m_pUndoAction;
}

void CQV_MivoSelectionEditWindow::RedrawMat()
{
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

void CQV_MivoSelectionEditWindow::Finish(int64_t code)
{
    // A second call returns at once, so the action is not handed over or deleted twice.
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (code == int64_t(QV_FourCC("ok  "))) {
        // With nothing selected nothing changed: no step.
        if (m_pUndoAction && m_pWorkspace && m_pSelection && m_pSelection->GetCount() > 0) {
            m_pUndoAction->Commit();
            m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
            m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        } else {
            delete m_pUndoAction;
        }
    } else if (m_pUndoAction) {
        // The previews wrote into the objects: their recorded appearance comes back.
        m_pUndoAction->Commit();
        m_pUndoAction->Undo();
        delete m_pUndoAction;
        Mivo_ResetModifyCount();
    }
    // Handed over or deleted, the action is no longer this window's, and the destructor must find
    // null here.
    m_pUndoAction = nullptr;
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
        m_pWorkspace->UpdatePropertiesPanel();
    }
    EndDialog(code);
}

bool CQV_MivoSelectionEditWindow::OnClose()
{
    // The close box is Cancel: the objects get back what they had.
    if (!m_bEnded) {
        Finish(int64_t(QV_FourCC("not!")));
        return true;
    }
    return CQV_MivoSelectionWindow::OnClose();
}
