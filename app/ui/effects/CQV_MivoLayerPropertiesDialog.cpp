/*
 * Shows an object's name, layer colour, visible and locked state in four controls and writes them
 * back on OK as one undo step. OnInitDialog attaches the controls and fills them through
 * ShowValues, which may also settle m_pObject from a selection of one. On OK, OnCommand runs
 * ReadControls, which compares the controls with the objects, records and changes those that
 * differ, and hands the action to the workspace. Whether m_pObject is set decides between editing
 * one object with its name and editing the selection without names.
 */
#include "app/ui/effects/CQV_MivoLayerPropertiesDialog.h"

#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr unsigned long kLayerPropertiesUndoTitle = 4063;
// What the undo item keeps: everything, or the layer attributes without the name.
constexpr uint64_t kLayerPropertiesAll = 0xffff;
constexpr uint64_t kLayerPropertiesNoName = 0xfffe;

// Shared by both branches of ReadControls. The name is left out because the objects of a selection
// keep their own names.
void LayerPropertiesSetFlags(CQV_MivoObject* object, const CQV_Color& colour, bool visible, bool locked)
{
    object->SetLayerColor(colour);
    // Both flags reach the descendants.
    object->SetVisible(visible);
    object->SetLocked(locked);
}

} // namespace

CQV_MivoLayerPropertiesDialog::CQV_MivoLayerPropertiesDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObject* pObject)
    : CQV_MivoWorkspaceWindow(pWorkspace), m_pObject(pObject)
{
}

bool CQV_MivoLayerPropertiesDialog::AttachControls()
{
    AttachControl(QV_FourCC("eLpn"), &m_editName);
    AttachControl(QV_FourCC("bLpc"), &m_buttonColor);
    AttachControl(QV_FourCC("cLps"), &m_checkShow);
    AttachControl(QV_FourCC("cLpl"), &m_checkLock);
    return true;
}

bool CQV_MivoLayerPropertiesDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    ShowValues();
    return true;
}

void CQV_MivoLayerPropertiesDialog::ShowValues()
{
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    // With no object given and exactly one selected, that one is bound here and stays in
    // m_pObject, so ReadControls then takes the single-object path, name included.
    if (!m_pObject && page && page->m_Selection.GetCount() == 1)
        m_pObject = page->m_Selection.m_Objects[0];
    if (m_pObject) {
        m_editName.Enable(true);
        m_editName.SetTextString(m_pObject->m_Name, false);
        m_buttonColor.SetColor(m_pObject->m_LayerColor, true);
        m_checkShow.SetCheck(m_pObject->IsVisible());
        m_checkLock.SetCheck(m_pObject->IsLocked());
        return;
    }
    if (page && page->m_Selection.GetCount() > 1) {
        m_editName.SetText("<Mixed>", false);
        m_editName.Enable(false);
        return;
    }
    m_editName.Enable(false);
    m_checkShow.SetCheck(true);
}

bool CQV_MivoLayerPropertiesDialog::ReadControls()
{
    if (!m_pWorkspace || !m_pWorkspace->GetCurrentData())
        return false;
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    Mivo_ResetModifyCount();
    // May be null: the edit then still goes ahead, but leaves no undo step. Otherwise the action
    // belongs to this method until AddUndoAction or the delete at the end.
    CQV_UndoAction_Mivo* action = m_pWorkspace->NewUndoAction(kLayerPropertiesUndoTitle, 0);
    CQV_String name;
    m_editName.GetTextString(&name);
    CQV_Color colour;
    m_buttonColor.GetColor(&colour);
    const bool visible = m_checkShow.GetCheck();
    const bool locked = m_checkLock.GetCheck();
    // Only what differs is set, so that OK without a change leaves no step.
    auto differs = [&](const CQV_MivoObject* o, bool withName) {
        // The names are compared as text. For a selection withName is false, so the placeholder in
        // the name box cannot count as a change.
        return (withName && std::string(o->m_Name.GetString()) != name.GetString()) ||
               !(o->m_LayerColor == colour) || o->IsVisible() != visible || o->IsLocked() != locked;
    };
    bool changed = false;
    if (m_pObject) {
        if (differs(m_pObject, true)) {
            if (action) {
                // The item goes in and Begin runs before the object is touched; a later item would
                // meet the new values instead of the old ones.
                action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(m_pObject, kLayerPropertiesAll));
                action->Begin(CQV_UndoAction_Mivo::kModeItems);
            }
            m_pObject->SetName(name);
            LayerPropertiesSetFlags(m_pObject, colour, visible, locked);
            changed = true;
        }
    } else if (page) {
        // The list is settled before the first change, so the objects recorded and the objects
        // changed are the same. With five selected and two already matching, three items are added
        // and three objects are set.
        std::vector<CQV_MivoObject*> edited;
        for (CQV_MivoObject* o : page->m_Selection.m_Objects)
            if (differs(o, false))
                edited.push_back(o);
        if (action)
            for (CQV_MivoObject* o : edited)
                action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(o, kLayerPropertiesNoName));
        if (action && !edited.empty())
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        for (CQV_MivoObject* o : edited)
            LayerPropertiesSetFlags(o, colour, visible, locked);
        changed = !edited.empty();
    }
    if (action) {
        if (changed) {
            // The step is closed before it is handed over; from AddUndoAction on it is not deleted
            // here.
            action->Commit();
            action->End(CQV_UndoAction_Mivo::kModeItems);
            m_pWorkspace->AddUndoAction(action, 0);
        } else {
            delete action;
        }
    }
    return true;
}

int CQV_MivoLayerPropertiesDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("ok  ")) {
        // Without a document the window stays open.
        if (!ReadControls())
            return 1;
        // ReadControls returned true, so m_pWorkspace is known not to be null here.
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->RefreshLayersPanel(false);
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}
