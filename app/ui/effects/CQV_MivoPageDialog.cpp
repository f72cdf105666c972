/*
 * Runs the dialog that either renames and recolours an existing page or adds a new one; a null
 * page pointer selects adding. Opening fills the name box and colour button from the page or from
 * the document's defaults. OK passes through Validate, which copies the controls into m_strName
 * and m_Color, and then OnEnd writes those members to a page. The undo action made in the
 * constructor is pushed only when a page was added and is deleted on the other ways out.
 */
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

namespace {

enum : unsigned long {
    kPageDlgUndoNewPage = 1129,
    kPageDlgErrorTitle = 10000,
    kPageDlgEmptyName = 3155,
};

} // namespace

CQV_MivoPageDialog::CQV_MivoPageDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage)
    : CQV_MivoPageWindow(pWorkspace, pPage)
{
    if (CQV_MivoControlMatUI* mat = m_pWorkspace ? m_pWorkspace->GetMatControl() : nullptr)
        mat->DeactivateTools();
    Mivo_ResetModifyCount();
    if (m_pWorkspace)
        m_pUndoAction = m_pWorkspace->CreateUndoAction(kPageDlgUndoNewPage, 1);
    if (m_pUndoAction)
        m_pUndoAction->Begin(CQV_UndoAction_Mivo::kModeItems);
}

CQV_MivoPageDialog::~CQV_MivoPageDialog()
{
    // Covers Cancel, which leaves the action in place. After OnEnd has pushed or deleted it the
    // pointer is null and this does nothing.
    delete m_pUndoAction;
    m_pUndoAction = nullptr;
}

bool CQV_MivoPageDialog::AttachControls()
{
    AttachControl(QV_FourCC("ePgn"), &m_editName);
    AttachControl(QV_FourCC("bPgc"), &m_buttonColor);
    return true;
}

bool CQV_MivoPageDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    UpdateControls();
    return true;
}

void CQV_MivoPageDialog::UpdateControls()
{
    // An existing page supplies its own values and returns early; the document's defaults below
    // serve a page that is still to be made.
    if (m_pPage) {
        m_editName.SetText(m_pPage->m_Name.GetString(), false);
        m_buttonColor.SetColor(m_pPage->m_Color, true);
        return;
    }
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    if (!document)
        return;
    CQV_String name;
    document->GetDefaultPageName(name, false);
    m_editName.SetText(name.GetString(), false);
    m_buttonColor.SetColor(CQV_Color(document->GetDefaultPageColor(false)), true);
}

bool CQV_MivoPageDialog::Validate()
{
    m_editName.GetTextString(&m_strName);
    // GetString can give null as well as an empty text, so both are tested. The colour is read
    // only once the name has passed.
    if (!m_strName.GetString() || !*m_strName.GetString()) {
        Mivo_MessageBoxId(this, kPageDlgErrorTitle, kPageDlgEmptyName);
        return false;
    }
    m_buttonColor.GetColor(&m_Color);
    return true;
}

int CQV_MivoPageDialog::OnCommand(uint64_t command, int64_t*)
{
    // Cancel bypasses OnEnd, so no page is touched and the undo action is left to the destructor.
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        if (m_pWorkspace)
            m_pWorkspace->OnDialogEnded(int64_t(command));
        return 1;
    }
    // A failed check still counts as handled: the dialog stays open after its message and the user
    // can correct the name.
    if (command == QV_FourCC("ok  ")) {
        if (Validate())
            OnEnd(int64_t(command));
        return 1;
    }
    return 0;
}

void CQV_MivoPageDialog::OnEnd(int64_t code)
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    const bool ok = code == int64_t(QV_FourCC("ok  "));
    CQV_MivoPropertiesUI4* properties = m_pWorkspace ? m_pWorkspace->GetPropertiesUI() : nullptr;
    if (ok && m_pPage) {
        // Renaming and recolouring are not undo steps.
        m_pPage->SetName(m_strName);
        m_pPage->SetColor(m_Color);
        m_pWorkspace->UpdateMatView(1);
        if (properties)
            properties->RefreshSections();
        m_pWorkspace->RedrawPageBar();
        m_pWorkspace->UpdatePagesMenu();
        delete m_pUndoAction;
        m_pUndoAction = nullptr;
    } else if (ok && document) {
        NextPageColor(document, true);
        // Name and colour are set before AddPage, so the page enters the document complete.
        auto* page = new CQV_MivoPage(document);
        page->SetName(m_strName);
        page->SetColor(m_Color);
        document->AddPage(page);
        m_pAddedPage = page;
        if (properties)
            properties->RefreshSections();
        m_pWorkspace->RedrawPageBar();
        m_pWorkspace->UpdateMatView(1);
        m_pWorkspace->RefreshProperties(0);
        m_pWorkspace->UpdatePagesMenu();
        if (m_pUndoAction) {
            // The item goes in before Commit and End, and the finished action is pushed last. The
            // pointer is then cleared, or the destructor would delete an action that has been
            // handed over.
            m_pUndoAction->AddItem(new CQV_UndoActionItem_Mivo_AddPage(page));
            m_pUndoAction->Commit();
            m_pUndoAction->End(CQV_UndoAction_Mivo::kModeItems);
            m_pWorkspace->PushUndoAction(m_pUndoAction, 0);
            m_pUndoAction = nullptr;
        }
    }
    // Reached also when neither branch ran, as for OK with no page and no current document: the
    // dialog still closes and the workspace still gets the code.
    EndDialog(code);
    if (m_pWorkspace)
        m_pWorkspace->OnDialogEnded(code);
}
