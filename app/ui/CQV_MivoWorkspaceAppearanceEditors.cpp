// The editors the appearance section opens through the workspace, and the
// eyedropper's picks that go to the section.

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/library/CQV_MivoMyCanvasDialog.h"
#include "app/online/CQV_MivoImportPatternsDialog.h"
#include "app/ui/effects/CQV_MivoGradientDialog.h"
#include "app/ui/effects/CQV_MivoMyPatternsDialog.h"
#include "app/ui/effects/CQV_MivoPenColorDialog.h"
#include "app/ui/CQV_MivoWorkspacePropertiesHost.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/ui/CQV_Dialog.h"

// The dialog lives on the stack and is gone when this returns, so nothing may keep a pointer to
// it. The result of the modal run is dropped: true says that the editor was run, not that the
// gradient changed.
bool CQV_MivoWorkspacePropertiesHost::EditGradient(CQV_MivoPropertiesSectionUI4Appearance* pSection,
                                                   const CQV_MivoGradient* pGradient)
{
    CQV_MivoGradientDialog dialog(pGradient, pSection);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoGradientDialog::kControllerClass, m_pWorkspace->GetParentWindow(),
                   CQV_MivoGradientDialog::kDialogNumber, nullptr);
    return true;
}

bool CQV_MivoWorkspacePropertiesHost::EditPattern(CQV_MivoPropertiesSectionUI4Appearance* pSection,
                                                  CQV_UndoAction_Mivo* pAction)
{
    // Besides the section, the dialog gets the section's selection and the caller's undo action,
    // which is neither ended nor deleted here.
    CQV_MivoMyPatternsDialog dialog(m_pWorkspace, pSection->GetSelection(), pSection, pAction);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoMyPatternsDialog::kControllerClass, m_pWorkspace->GetParentWindow(),
                   CQV_MivoMyPatternsDialog::kDialogNumber, nullptr);
    return true;
}

bool CQV_MivoWorkspacePropertiesHost::ChooseCanvas()
{
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    // Without a current page there is no canvas to start from, so false is returned before a
    // dialog is built.
    if (!page)
        return false;
    CQV_MivoMyCanvasDialog dialog(m_pWorkspace, page->m_pCanvas);
    dialog.SetManager(&m_pWorkspace->m_CanvasManager);
    // The callbacks below capture this local pointer by value, so they depend on the workspace and
    // not on this host object.
    CQV_MivoWorkspaceUI* workspace = m_pWorkspace;
    // With no current document the two sizes are left as the dialog passed them.
    dialog.m_DocumentMatSize = [workspace](double* w, double* h) {
        if (CQV_MivoData* data = workspace->GetCurrentData())
            data->GetMatSizeInches(w, h);
    };
    dialog.m_DocumentUnits = [workspace] {
        CQV_MivoData* data = workspace->GetCurrentData();
        return data ? int(data->m_Units) : 0;
    };
    // The import window opens over the parent it is handed, and any result of zero or more counts
    // as success.
    dialog.m_ImportPatterns = [workspace](CQV_Dialog* parent) {
        CQV_MivoImportPatternsDialog import(workspace);
        return import.DoModal(QV_GetAppInstance(), CQV_MivoImportPatternsDialog::kControllerClass, parent,
                              CQV_MivoImportPatternsDialog::kDialogId, nullptr) >= 0;
    };
    // An empty name stands for three cases alike: no account, an account not signed in, and a name
    // whose string is null. The last needs its own test because a std::string can't be built from
    // a null pointer.
    dialog.m_AccountUser = [workspace]() -> std::string {
        CQV_MivoOnlineAccount* account = workspace->GetOnlineAccount();
        if (!account || !account->IsSignedIn())
            return std::string();
        const char* name = account->GetUserName().GetString();
        return name ? name : "";
    };
    // The page is the one that was current when the dialog opened. If another has become current
    // since, the canvas is refused before anything is changed, so it can't land on a page the user
    // no longer sees.
    dialog.m_ApplyCanvas = [workspace, page](CQV_MivoObjectCanvas* canvas) {
        if (workspace->GetCurrentPage() != page)
            return false;
        canvas->SetVisible(true);
        page->SetCanvas(canvas);
        page->SetShowCanvas(true);
        workspace->UpdateMatView(1);
        return true;
    };
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoMyCanvasDialog::kControllerClass, m_pWorkspace->GetParentWindow(),
                   CQV_MivoMyCanvasDialog::kDialogNumber, nullptr);
    return true;
}

bool CQV_MivoWorkspacePropertiesHost::EditPen(CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_MivoPen* pPen)
{
    // The pen sets are a precondition of the dialog; without the list no window opens and the
    // caller gets false.
    CQV_MivoPenSetList* sets = Mivo_FindPenSetList(nullptr);
    if (!sets)
        return false;
    // The colour state goes in by address, so the dialog works on the workspace's own value and
    // not on a copy.
    CQV_MivoPenColorDialog dialog(m_pWorkspace, sets, pPen, &m_pWorkspace->m_Properties.m_nAppearanceColourState);
    dialog.SetSection(pSection);
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoPenColorDialog::kControllerClass, m_pWorkspace->GetParentWindow(),
                   CQV_MivoPenColorDialog::kDialogNumber, nullptr);
    return true;
}

void CQV_MivoWorkspaceUI::PickFillFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction)
{
    // The cast yields null when the section is absent or of another type; the pick is then dropped
    // without a message.
    if (auto* section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(
            m_Properties.GetSection(QV_PROPERTIES_APPEARANCE)))
        section->PickFillFrom(pObject, flags, pAction);
}

// The two trailing numbers are part of the signature but unused here; the mode is handed on as the
// flags.
void CQV_MivoWorkspaceUI::PickFill(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction, double,
                                   double)
{
    PickFillFrom(pObject, mode, pAction);
}

void CQV_MivoWorkspaceUI::PickStroke(CQV_MivoObject* pObject, uint64_t mode, CQV_UndoAction_Mivo* pAction)
{
    PickStrokeFrom(pObject, mode, pAction);
}

// Takes the same route as the fill pick, with the same silent end when there is no appearance
// section.
void CQV_MivoWorkspaceUI::PickStrokeFrom(CQV_MivoObject* pObject, uint64_t flags, CQV_UndoAction_Mivo* pAction)
{
    if (auto* section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(
            m_Properties.GetSection(QV_PROPERTIES_APPEARANCE)))
        section->PickStrokeFrom(pObject, flags, pAction);
}
