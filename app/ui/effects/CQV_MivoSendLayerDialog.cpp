/*
 * Fills a list with the document's other pages and, on OK, sends the current page's selection to
 * the chosen one. The undo action is opened in the constructor, filled by MoveToPage and handed to
 * the workspace only after that call succeeds. Until then the dialog owns it, and the destructor
 * deletes it.
 */
#include "app/ui/effects/CQV_MivoSendLayerDialog.h"

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
constexpr unsigned long kSendLayerUndoTitle = 4054;
}

CQV_MivoSendLayerDialog::CQV_MivoSendLayerDialog(CQV_MivoWorkspaceHost* pWorkspace) : CQV_MivoWorkspaceWindow(pWorkspace)
{
    if (!m_pWorkspace)
        return;
    if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
        mat->EndEditing();
    Mivo_ResetModifyCount();
    m_pUndoAction = m_pWorkspace->NewUndoAction(kSendLayerUndoTitle, 0);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

CQV_MivoSendLayerDialog::~CQV_MivoSendLayerDialog()
{
    // Nothing was recorded when the action is still here: nothing to undo.
    delete m_pUndoAction;
}

bool CQV_MivoSendLayerDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("sSll"), &m_staticLayer);
    AttachControl(QV_FourCC("mSlp"), &m_comboPage);
    AttachControl(QV_FourCC("cSlc"), &m_checkKeepCopy);
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    CQV_MivoPage* current = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    const char* name = "-----";
    // A name is shown only for a single selected object; none or several leave the dashes.
    if (current && current->m_Selection.GetCount() == 1 && current->m_Selection.m_Objects[0])
        name = current->m_Selection.m_Objects[0]->m_Name.GetString();
    m_staticLayer.SetText(name, false);
    m_comboPage.ResetContent();
    m_Pages.clear();
    for (int64_t i = 0; document && i < document->GetPageCount(); ++i) {
        CQV_MivoPage* page = document->GetPage(i);
        // The current page is no target. Skipping it before both calls keeps list row n and
        // m_Pages[n] the same page, which Send relies on.
        if (!page || page == current)
            continue;
        m_comboPage.AddString(page->m_Name.GetString());
        m_Pages.push_back(page);
    }
    m_comboPage.SetCurSel(0);
    m_checkKeepCopy.SetCheck(false);
    return true;
}

void CQV_MivoSendLayerDialog::Send()
{
    CQV_MivoPage* current = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    const int64_t row = m_comboPage.GetCurSel();
    // The range check also covers a document with no other page, where m_Pages is empty. A current
    // page implies a workspace, so m_pWorkspace is used unchecked below.
    if (!current || row < 0 || row >= int64_t(m_Pages.size()))
        return;
    const bool keep = m_checkKeepCopy.GetCheck();
    if (!current->m_Selection.MoveToPage(m_Pages[size_t(row)], keep, m_pUndoAction))
        return;
    if (m_pUndoAction) {
        m_pUndoAction->Commit();
        m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
        m_pWorkspace->AddUndoAction(m_pUndoAction, 0);
        // The workspace has the action now; a pointer left here would be deleted again by the
        // destructor.
        m_pUndoAction = nullptr;
    }
    if (!keep) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
    }
}

int CQV_MivoSendLayerDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        Send();
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}
