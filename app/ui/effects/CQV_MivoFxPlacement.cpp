/*
 * Places a new object below the lowest-numbered selected one, or at index 0 of the page's root,
 * and records it for undo.
 */
#include "app/ui/effects/CQV_MivoFxPlacement.h"

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"

bool Mivo_InsertBehindSelection(CQV_MivoPage* pPage, CQV_MivoSelection* pSelection, CQV_MivoObject* pObject,
                                CQV_UndoAction_Mivo* pAction)
{
    if (!pPage || !pObject || !pPage->m_pRoot)
        return false;
    // The search below compares order numbers, so they must be current. Of objects numbered 7, 3
    // and 5, the one with 3 is taken.
    pPage->NumberObjects();
    CQV_MivoObject* backmost = nullptr;
    if (pSelection)
        for (CQV_MivoObject* o : pSelection->m_Objects)
            if (!backmost || o->m_OrderNumber < backmost->m_OrderNumber)
                backmost = o;
    if (pSelection)
        pSelection->Clear();
    bool inserted = false;
    if (backmost && backmost->m_pParent) {
        inserted = pPage->InsertBelowObject(pObject, backmost, 0);
    } else {
        pObject->SetPageRecursive(pPage);
        inserted = pPage->m_pRoot->InsertChild(pObject, 0);
    }
    // Leaves before the action is touched, so a failed insertion records nothing.
    if (!inserted)
        return false;
    pPage->NoteObjectInserted(pObject);
    // The new object shifts the order, so the numbers are made current again.
    pPage->NumberObjects();
    if (pAction) {
        pAction->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(pObject));
        pAction->Commit();
        pAction->End(CQV_UndoAction_Mivo::kModeItems);
    }
    return true;
}
