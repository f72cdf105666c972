/*
 * Carries the common life of a window that builds a result object, previews it on the mat and puts
 * it into the page on OK. The constructor opens the undo action before anything changes, ShowOnMat
 * displays candidate objects, and InsertResult swaps the removed objects for m_pResult while
 * recording into that action. Finish then closes the action as kept or dropped. Whatever m_pResult
 * and m_pUndoAction still hold at the end is freed by the destructor.
 */
#include "app/ui/effects/CQV_MivoMatResultWindow.h"

#include <algorithm>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/Mivo_ObjectDialogUndo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/core/CQV_String.h"

namespace {

constexpr int kMatResultPreviewList = 2;

}  // namespace

CQV_MivoMatResultWindow::CQV_MivoMatResultWindow(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoSelectionWindow(pWorkspace, pSelection)
{
    // Tools are reset first, before the undo action is opened.
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ResetTools();
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->NewUndoAction(CQV_String("FX"), 0);
    if (m_pUndoAction) {
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        m_pUndoAction->WriteCopy();
    }
}

CQV_MivoMatResultWindow::~CQV_MivoMatResultWindow()
{
    // The preview list goes before m_pResult is deleted, as the mat may still have been given that
    // object.
    ClearMatPreview();
    delete m_pResult;
    delete m_pUndoAction;
}

std::vector<CQV_MivoObject*> CQV_MivoMatResultWindow::SortedSelection() const
{
    std::vector<CQV_MivoObject*> objects = m_pSelection ? m_pSelection->m_Objects : std::vector<CQV_MivoObject*>{};
    // Null entries must go before the sort, whose comparison reads m_OrderNumber through both
    // pointers. Objects with equal numbers keep their selection order.
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
    std::stable_sort(objects.begin(), objects.end(),
                     [](const CQV_MivoObject* a, const CQV_MivoObject* b) { return a->m_OrderNumber < b->m_OrderNumber; });
    return objects;
}

void CQV_MivoMatResultWindow::ClearMatPreview()
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->ClearPreviewObjects(false);
}

void CQV_MivoMatResultWindow::ShowOnMat(const std::vector<CQV_MivoObject*>& objects)
{
    ClearMatPreview();
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        for (CQV_MivoObject* object : objects)
            mat->AddPreviewObject(object, kMatResultPreviewList);
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
}

bool CQV_MivoMatResultWindow::InsertResult(const std::vector<CQV_MivoObject*>& removed)
{
    // The selection's own page comes first; the workspace's current page is the fallback.
    CQV_MivoPage* page = m_pSelection ? m_pSelection->m_pPage : nullptr;
    if (!page && m_pWorkspace)
        page = m_pWorkspace->GetCurrentPage();
    if (!m_pResult || !page)
        return false;
    // Preview and selection are emptied before the layers are deleted, so that neither still
    // points at a removed object.
    ClearMatPreview();
    page->m_Selection.Clear();
    CQV_MivoFontList* fonts = m_pWorkspace ? m_pWorkspace->GetFontList() : nullptr;
    for (CQV_MivoObject* object : removed)
        page->DeleteLayer(object, fonts, m_pUndoAction);
    page->AddObject(m_pResult, 0, m_pUndoAction);
    page->m_Selection.Add(m_pResult, false, true);
    // The page has the object now; clearing the pointer keeps the destructor from deleting it.
    m_pResult = nullptr;
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return true;
}

void CQV_MivoMatResultWindow::Finish(int64_t code)
{
    m_bEnded = true;
    ClearMatPreview();
    // The page changes only just before an OK: a cancelled run has nothing to take back.
    Mivo_EndObjectDialogAction(m_pWorkspace, m_pUndoAction, code == int64_t(QV_FourCC("ok  ")),
                               CQV_UndoAction_Mivo::kModeItems);
    if (m_pWorkspace)
        m_pWorkspace->UpdatePropertiesPanel();
    EndDialog(code);
}

bool CQV_MivoMatResultWindow::OnClose()
{
    // Leaves m_pUndoAction alone: it is never handed over on this path, and the destructor deletes
    // it.
    m_bEnded = true;
    ClearMatPreview();
    if (m_pWorkspace)
        m_pWorkspace->UpdateMatView(0);
    return CQV_Dialog::OnClose();
}
