// The Object menu: arrange, align, distribute, group, flip, fit, visibility and
// locking, clipping, break apart, merge, convert to path, remove effects and the
// object windows. Each edit of the page runs one undo frame: the action reaches the
// undo list only when the edit changed something.

#include <cmath>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/Mivo_ObjectFlags.h"
#include "app/operations/CQV_MivoObjectUtilsBreakApart.h"
#include "app/operations/CQV_MivoObjectUtilsMerge.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/effects/CQV_MivoSymmetricalMirrorDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/CQV_MivoWorkspaceEditFrame.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// Undo titles (text ids).
constexpr unsigned long kObjCmdTitleGroup = 4002;
constexpr unsigned long kObjCmdTitleUngroup = 4003;
constexpr unsigned long kObjCmdTitleFlipH = 4004;
constexpr unsigned long kObjCmdTitleFlipV = 4005;
constexpr unsigned long kObjCmdTitleFit = 4006;
constexpr unsigned long kObjCmdTitleBreak = 4007;
constexpr unsigned long kObjCmdTitleMerge = 4008;
// In arrange order: to front, forward, backward, to back.
constexpr unsigned long kObjCmdTitlesArrange[] = {4013, 4014, 4015, 4016};
constexpr unsigned long kObjCmdTitleConvert = 4036;
constexpr unsigned long kObjCmdTitleAlign = 4057;
constexpr unsigned long kObjCmdTitleClip = 4002;
// Hide, lock and show or lock the whole page.
constexpr unsigned long kObjCmdTitleHide = 4111, kObjCmdTitleLock = 4114;
constexpr unsigned long kObjCmdTitleShowAll = 4112, kObjCmdTitleHideAll = 4113;
constexpr unsigned long kObjCmdTitleLockAll = 4115, kObjCmdTitleUnlockAll = 4116;

// Inset of fit to mat from the cutting area, inches.
constexpr double kObjCmdFitInset = 0.0625;

// The transform frame of align, distribute, flip and fit: the selection's
// transforms are saved before and recorded after the edit.
// With movesOnly (align, distribute) the edit only moves objects: it changed
// something when one of them now lies elsewhere, whatever the counter says, so that
// aligning objects already in line adds no step.
template <typename Edit>
bool ObjCmdTransformFrame(CQV_MivoWorkspaceUI& workspace, unsigned long title, Edit&& edit, bool movesOnly = false)
{
    CQV_MivoPage* page = workspace.GetCurrentPage();
    if (!page)
        return false;
    CQV_MivoSelection& selection = page->m_Selection;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = workspace.NewUndoAction(title, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    std::vector<CQV_Rect<double>> before;
    for (const CQV_MivoObject* object : selection.m_Objects)
        before.push_back(object->m_Bounds);
    selection.SaveTransforms();
    edit(*page, selection);
    selection.EndTransforms();
    bool changed = Mivo_GetModifyCount(true) > 0;
    if (changed && movesOnly) {
        // A thousandth of a unit (1/96 inch) is no move a user could see.
        constexpr double kSame = 1e-3;
        changed = false;
        for (size_t i = 0; i < before.size() && i < selection.m_Objects.size() && !changed; ++i) {
            const CQV_Rect<double>& a = before[i];
            const CQV_Rect<double>& b = selection.m_Objects[i]->m_Bounds;
            changed = std::fabs(a.left - b.left) > kSame || std::fabs(a.top - b.top) > kSame ||
                      std::fabs(a.right - b.right) > kSame || std::fabs(a.bottom - b.bottom) > kSame;
        }
        // Nothing moved: the objects keep the places they had exactly.
        if (!changed)
            selection.RestoreTransforms();
    }
    if (changed && action)
        selection.RecordTransforms(action);
    if (!ObjCmdFinishAction(workspace, action, CQV_UndoAction_Mivo::kModeItems, changed))
        return false;
    workspace.UpdateMatView(0);
    workspace.RefreshLayersPanel(false);
    return true;
}

} // namespace

void CQV_MivoWorkspaceUI::GroupSelectedObjects()
{
    bool grouped = false;
    CQV_MivoPage* current = GetCurrentPage();
    const bool recorded = current && CQV_UndoActionItem_Mivo_Group::CanRecord(current->m_Selection.m_Objects);
    if (recorded) {
        // The group and the places its objects left are recorded, not the whole page
        // twice: its undo puts the same objects back and keeps the group for redo.
        Mivo_ResetModifyCount();
        CQV_UndoAction_Mivo* action = NewUndoAction(kObjCmdTitleGroup, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        grouped = current->GroupSelection(action);
        Mivo_GetModifyCount(true);
        // Objects that kept their layer colours look as they did: the mat draws what the
        // page's units show changed, once, not the whole page again.
        if (ObjCmdFinishAction(*this, action, CQV_UndoAction_Mivo::kModeItems, grouped) && action &&
            action->OnlyRegroups())
            if (CQV_MivoControlMatUI* mat = GetMatControl()) {
                mat->RepaintRegroupedObjects();
                m_bCommandDrewMat = true;
            }
    } else {
        ObjCmdSnapshotFrame(*this, kObjCmdTitleGroup, [&](CQV_MivoPage& page) {
            grouped = page.GroupSelection();
            return grouped ? 1 : 0;
        });
    }
    if (!GetCurrentPage())
        return;
    if (grouped)
        GetObjectMenu()->EnableMenuItem(QV_FourCC("mObu"), false, true);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::UngroupSelectedObjects()
{
    CQV_MivoPage* current = GetCurrentPage();
    bool regrouped = false;
    if (current && current->CanUngroupSelectionByRecords()) {
        // Each group's place and children are recorded, not the whole page twice: its
        // undo puts the same group back around the same children.
        Mivo_ResetModifyCount();
        CQV_UndoAction_Mivo* action = NewUndoAction(kObjCmdTitleUngroup, 0);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
        const bool changed = action ? current->UngroupSelection(action) > 0 : (current->UngroupSelection(), true);
        Mivo_GetModifyCount(true);
        regrouped = ObjCmdFinishAction(*this, action, CQV_UndoAction_Mivo::kModeItems, changed) && action &&
                    action->OnlyRegroups();
    } else {
        ObjCmdSnapshotFrame(*this, kObjCmdTitleUngroup, [](CQV_MivoPage& page) {
            page.UngroupSelection();
            return kObjCmdByCounter;
        });
    }
    if (!GetCurrentPage())
        return;
    GetObjectMenu()->EnableMenuItem(QV_FourCC("mObu"), false, false);
    // The objects drawn stay where they were: the mat draws only what the page's units
    // show changed (all of it when they no longer come in the same order), once.
    // Recorded as a regroup, they look as they did: a large area is drawn in slices.
    if (CQV_MivoControlMatUI* mat = GetMatControl()) {
        if (regrouped)
            mat->RepaintRegroupedObjects();
        else
            mat->RepaintMovedObjects();
        m_bCommandDrewMat = true;
    } else {
        UpdateMatView(0);
    }
    // The shapes come back unselected: the side bar and the menus show that nothing is
    // selected, as after Deselect All, and the layers panel the new order.
    OnSelectionEdited(&GetCurrentPage()->m_Selection, 0);
}

void CQV_MivoWorkspaceUI::HideOrLockSelected(bool lock)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    CQV_MivoSelection& selection = page->m_Selection;
    ObjCmdSnapshotFrame(*this, lock ? kObjCmdTitleLock : kObjCmdTitleHide, [&](CQV_MivoPage& p) {
        const std::string before = Mivo_ObjectFlags(p.m_pRoot);
        if (lock)
            selection.SetLockedAll(true);
        else
            selection.SetVisibleAll(false);
        p.ClearSelection();
        return Mivo_ObjectFlags(p.m_pRoot) != before ? 1 : 0;
    });
    UpdateObjectMenus(true, &selection);
    UpdatePathMenu(true, &selection);
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::SetPageObjectsVisible(bool visible)
{
    ObjCmdSnapshotFrame(*this, visible ? kObjCmdTitleShowAll : kObjCmdTitleHideAll, [&](CQV_MivoPage& page) {
        const std::string before = Mivo_ObjectFlags(page.m_pRoot);
        page.SetAllVisible(visible, 0);
        return Mivo_ObjectFlags(page.m_pRoot) != before ? 1 : 0;
    });
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::SetPageObjectsLocked(bool locked)
{
    ObjCmdSnapshotFrame(*this, locked ? kObjCmdTitleLockAll : kObjCmdTitleUnlockAll, [&](CQV_MivoPage& page) {
        const std::string before = Mivo_ObjectFlags(page.m_pRoot);
        page.SetAllLocked(locked, 0);
        return Mivo_ObjectFlags(page.m_pRoot) != before ? 1 : 0;
    });
    UpdateMatView(0);
    RefreshLayersPanel(false);
}

void CQV_MivoWorkspaceUI::BreakSelectedApart()
{
    ObjCmdSnapshotFrame(*this, kObjCmdTitleBreak, [this](CQV_MivoPage& page) {
        CQV_MivoSelection& selection = page.m_Selection;
        page.NumberObjects();
        selection.UpdateLayers(2);
        CQV_MivoObjectUtilsBreakApart breaker;
        breaker.AddObjects(selection.m_Objects, 0);
        page.ClearSelection();
        breaker.Run(nullptr);
        UpdateObjectMenus(true, &selection);
        UpdatePathMenu(true, &selection);
        UpdateMatView(0);
        RefreshLayersPanel(false);
        m_Properties.UpdateAllSections();
        return kObjCmdByCounter;
    });
}

void CQV_MivoWorkspaceUI::MergeSelectedObjects()
{
    ObjCmdSnapshotFrame(*this, kObjCmdTitleMerge, [this](CQV_MivoPage& page) {
        CQV_MivoSelection& selection = page.m_Selection;
        page.NumberObjects();
        CQV_MivoObjectUtilsMerge merge;
        merge.AddObjects(selection.m_Objects, 0);
        page.ClearSelection();
        // The sources leave the page for the merged shape, which it then owns.
        const bool merged = merge.Merge(1) != nullptr;
        UpdateObjectMenus(true, &selection);
        UpdatePathMenu(true, &selection);
        UpdateMatView(0);
        RefreshLayersPanel(false);
        m_Properties.UpdateAllSections();
        return merged ? 1 : kObjCmdByCounter;
    });
}

void CQV_MivoWorkspaceUI::ArrangeSelected(int how)
{
    ObjCmdSnapshotFrame(*this, kObjCmdTitlesArrange[how & 3], [this, how](CQV_MivoPage& page) {
        switch (how) {
        case kArrangeToFront: page.BringSelectionToFront(); break;
        case kArrangeForward: page.BringSelectionForward(); break;
        case kArrangeBackward: page.SendSelectionBackward(); break;
        default: page.SendSelectionToBack(); break;
        }
        // Peek without resetting: the frame reads the counter afterwards.
        if (Mivo_GetModifyCount(false) > 0) {
            UpdateMatView(0);
            RefreshLayersPanel(false);
        }
        return kObjCmdByCounter;
    });
}

void CQV_MivoWorkspaceUI::ConvertSelectedToPath()
{
    bool converted = false;
    ObjCmdSnapshotFrame(*this, kObjCmdTitleConvert, [&](CQV_MivoPage& page) {
        // The converter answers true even for nothing, which would leave an empty step.
        const std::vector<CQV_MivoObject*> objects = page.m_Selection.m_Objects;
        if (objects.empty())
            return 0;
        CQV_MivoObjectUtilsPath converter;
        converter.AddObjects(objects, 0);
        page.ClearSelection();
        converted = converter.ConvertAll(0);
        return converted ? 1 : 0;
    });
    if (!converted)
        return;
    UpdateMatView(0);
    if (CQV_MivoPage* page = GetCurrentPage())
        OnSelectionEdited(&page->m_Selection, 0);
}

void CQV_MivoWorkspaceUI::ChooseAlignReference(bool page)
{
    Mivo_GetAppSettings().m_bAlignRelative = page;
    UpdateAlignMenu();
    // The position section's relative-to list follows the flag.
    RefreshPositionSection();
}

void CQV_MivoWorkspaceUI::AlignSelected(int how)
{
    const CQV_MivoData* document = GetCurrentData();
    ObjCmdTransformFrame(*this, kObjCmdTitleAlign, [how, document](CQV_MivoPage&, CQV_MivoSelection& selection) {
        if (selection.GetCount() == 0)
            return;
        // Relative to Page: the page's edges and centre, as the side bar's list aligns.
        CQV_Rect<double> bounds;
        if (!Mivo_GetAppSettings().m_bAlignRelative || !Mivo_GetAlignPageRect(document, &bounds))
            selection.GetBounds(bounds, 0);
        switch (how) {
        case kAlignLeft: selection.AlignLeft(bounds); break;
        case kAlignRight: selection.AlignRight(bounds); break;
        case kAlignTop: selection.AlignTop(bounds); break;
        case kAlignBottom: selection.AlignBottom(bounds); break;
        case kAlignCenter:
            selection.AlignCenterHorizontally(bounds);
            selection.AlignCenterVertically(bounds);
            break;
        case kAlignHorizontalCenter: selection.AlignCenterHorizontally(bounds); break;
        default: selection.AlignCenterVertically(bounds); break;
        }
    }, true);
}

void CQV_MivoWorkspaceUI::ChooseDistributeReference(long reference)
{
    Mivo_GetAppSettings().m_nDistributeReference = reference;
    UpdateDistributeMenu();
}

void CQV_MivoWorkspaceUI::GetDistributeReference(CQV_MivoSelection& selection, CQV_Rect<double>* area, int* flags,
                                                 CQV_MivoObject** leftOut)
{
    *flags = 0;
    *leftOut = nullptr;
    switch (Mivo_GetAppSettings().m_nDistributeReference) {
    case 1:
        // Within the selection the outermost objects stay where they are.
        selection.GetBounds(*area, 0);
        *flags = 2;
        return;
    case 2: {
        // The rearmost object is the reference and stays where it is.
        if (!selection.m_bDetached && selection.m_pPage)
            selection.m_pPage->NumberObjects();
        CQV_MivoObject* back = nullptr;
        for (int64_t i = 0; i < selection.GetCount(); ++i) {
            CQV_MivoObject* object = selection.GetAt(i);
            if (object && (!back || object->m_OrderNumber < back->m_OrderNumber))
                back = object;
        }
        *leftOut = back;
        *area = back ? CQV_Rect<double>(back->m_Bounds.left / 96.0, back->m_Bounds.top / 96.0,
                                        back->m_Bounds.right / 96.0, back->m_Bounds.bottom / 96.0)
                     : CQV_Rect<double>();
        return;
    }
    default: {
        double width = 0, height = 0;
        if (CQV_MivoData* document = GetCurrentData())
            document->GetOrientedMatSize(&width, &height);
        *area = CQV_Rect<double>(0, 0, width, height);
        return;
    }
    }
}

void CQV_MivoWorkspaceUI::DistributeSelected(int how)
{
    if (!GetCurrentData())
        return;
    ObjCmdTransformFrame(*this, kObjCmdTitleAlign, [this, how](CQV_MivoPage&, CQV_MivoSelection& selection) {
        if (selection.GetCount() == 0)
            return;
        CQV_Rect<double> area;
        int flags = 0;
        CQV_MivoObject* back = nullptr;
        GetDistributeReference(selection, &area, &flags, &back);
        if (back) {
            // In page order the reference comes first, and the distribution leaves it out.
            selection.SortByNumber();
            flags |= 1;
        }
        switch (how) {
        case kDistributeLeft: selection.DistributeLeft(area, flags); break;
        case kDistributeRight: selection.DistributeRight(area, flags); break;
        case kDistributeHorizontalCenters: selection.DistributeCenterHorizontally(area, flags); break;
        case kDistributeHorizontalSpacing: selection.DistributeSpaceHorizontally(area, flags); break;
        case kDistributeTop: selection.DistributeTop(area, flags); break;
        case kDistributeBottom: selection.DistributeBottom(area, flags); break;
        case kDistributeVerticalCenters: selection.DistributeCenterVertically(area, flags); break;
        default: selection.DistributeSpaceVertically(area, flags); break;
        }
    }, true);
}

void CQV_MivoWorkspaceUI::FlipSelected(bool vertical)
{
    ObjCmdTransformFrame(*this, vertical ? kObjCmdTitleFlipV : kObjCmdTitleFlipH,
                         [vertical](CQV_MivoPage&, CQV_MivoSelection& selection) {
                             if (selection.GetCount() == 0)
                                 return;
                             CQV_Rect<double> bounds;
                             selection.GetBounds(bounds, 0);
                             const double cx = (bounds.left + bounds.right) / 2.0;
                             const double cy = (bounds.top + bounds.bottom) / 2.0;
                             if (vertical)
                                 selection.FlipVertical(true, cx, cy);
                             else
                                 selection.FlipHorizontal(true, cx, cy);
                             selection.UpdateEffects();
                         });
}

void CQV_MivoWorkspaceUI::FitSelectionToMat()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    double materialW = 0, materialH = 0, matW = 0, matH = 0;
    document->GetOrientedMaterialSize(&materialW, &materialH);
    document->GetOutputMatSize(&matW, &matH);
    const double x0 = document->GetCutAreaLeft(), x1 = document->GetCutAreaRight();
    const double y0 = document->GetCutAreaTop(), y1 = document->GetCutAreaBottom();
    // The cutting area is kept in the horizontal orientation; vertical swaps the axes.
    const bool vertical = document->m_Orientation == 1;
    double left = (vertical ? y0 : x0) + kObjCmdFitInset;
    double right = (vertical ? y1 : x1) - kObjCmdFitInset;
    double top = (vertical ? x0 : y0) + kObjCmdFitInset;
    double bottom = (vertical ? x1 : y1) - kObjCmdFitInset;
    if (right - left > materialW)
        right -= matW - materialW;
    if (bottom - top > materialH) {
        if (vertical)
            bottom -= matH - materialH;
        else
            top += matH - materialH;
    }
    ObjCmdTransformFrame(*this, kObjCmdTitleFit, [=](CQV_MivoPage&, CQV_MivoSelection& selection) {
        if (selection.GetCount() == 0 || right <= left || bottom <= top)
            return;
        selection.SetSize(false, right - left, bottom - top);
        selection.MoveTo(left, top);
        selection.UpdateEffects();
    });
}

void CQV_MivoWorkspaceUI::OpenObjectDialog(int kind)
{
    // Every object window works on the current page (or its selection).
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    const bool endsToolEditing = kind == kObjectDialogMove || kind == kObjectDialogRotate ||
                                 kind == kObjectDialogScale || kind == kObjectDialogDuplicate ||
                                 kind == kObjectDialogRotatedDuplicate;
    if (endsToolEditing) {
        if (CQV_MivoControlMatUI* mat = GetMatControl())
            mat->DeactivateTools();
    }
    // Their undo items refer to the objects by number.
    if (kind == kObjectDialogKnockout || kind == kObjectDialogObjectOnPath)
        page->NumberObjects();
    CQV_MivoSelection* selection = &page->m_Selection;
    switch (kind) {
    case kObjectDialogMove: RunMoveDialog(NewObjectMoveDialog()); break;
    case kObjectDialogRotate: RunRotateDialog(NewObjectRotateDialog()); break;
    case kObjectDialogScale: RunScaleDialog(NewObjectScaleDialog()); break;
    case kObjectDialogDuplicate: RunDuplicateDialog(NewDuplicateDialog()); break;
    case kObjectDialogShadowLayer: RunShadowLayerDialog(NewShadowLayerDialog()); break;
    case kObjectDialogLattice: RunLatticeDialog(NewLatticeDialog()); break;
    case kObjectDialogRhinestone: RunRhinestoneDialog(NewRhinestoneDialog()); break;
    case kObjectDialogRotatedDuplicate:
        RunObjectWindow(new CQV_MivoRotatedDuplicateDialog(this, page), "CQVNS_MivoDuplicateRotatedWindowController",
                        2962);
        break;
    case kObjectDialogLineFill:
        RunObjectWindow(new CQV_MivoLineFillDialog(this, selection), CQV_MivoLineFillDialog::kControllerClass,
                        CQV_MivoLineFillDialog::kDialogNumber);
        break;
    case kObjectDialogPierce:
        RunObjectWindow(new CQV_MivoPierceDialog(this, selection), CQV_MivoPierceDialog::kControllerClass,
                        CQV_MivoPierceDialog::kDialogNumber);
        break;
    case kObjectDialogKnockout:
        RunObjectWindow(new CQV_MivoKnockoutDialog(this, selection), CQV_MivoKnockoutDialog::kControllerClass,
                        CQV_MivoKnockoutDialog::kDialogNumber);
        break;
    case kObjectDialogObjectOnPath:
        RunObjectWindow(new CQV_MivoObjectOnPathDialog(this, selection), "CQVNS_MivoObjectOnPathWindowController",
                        2997);
        break;
    default: break;
    }
}

int64_t CQV_MivoWorkspaceUI::RunObjectWindow(CQV_Dialog* pDialog, const char* pController, int64_t dialogNumber)
{
    if (!pDialog)
        return -1;
    const int64_t answer = pDialog->DoModal(GetAppInstance(), pController, GetParentWindow(), dialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
    return answer;
}

int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoObjectMoveDialog* pDialog)
{
    delete pDialog;
    return -1;
}
int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoObjectRotateDialog* pDialog)
{
    delete pDialog;
    return -1;
}
int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoObjectScaleDialog* pDialog)
{
    delete pDialog;
    return -1;
}
void CQV_MivoWorkspaceUI::ShowSymmetricalMirror()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page || page->m_Selection.GetCount() == 0)
        return;
    RunObjectWindow(new CQV_MivoSymmetricalMirrorDialog(this, &page->m_Selection),
                    "CQVNS_MivoSymmetricalMirrorWindowController", 2230);
}

int64_t CQV_MivoWorkspaceUI::RunDuplicateDialog(CQV_MivoDuplicateDialog* pDialog)
{
    return RunObjectWindow(pDialog, "CQVNS_MivoDuplicateWindowController", 2130);
}
int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoShadowLayerDialog* pDialog)
{
    delete pDialog;
    return -1;
}
int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoLatticeDialog* pDialog)
{
    delete pDialog;
    return -1;
}
int64_t CQV_MivoWorkspaceUI::DropObjectDialog(CQV_MivoRhinestoneDialog* pDialog)
{
    delete pDialog;
    return -1;
}

void CQV_MivoWorkspaceUI::RemoveSelectedEffects()
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = GetCurrentPage();
    if (!document || !page)
        return;
    CQV_MivoSelection& selection = page->m_Selection;
    Mivo_ResetModifyCount();
    auto* action = document->m_UndoManager.NewAction(document, CQV_String("FX"), 0);
    // The appearances are recorded before the action begins, unlike the other edits.
    if (action) {
        selection.RecordAppearances(action);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    }
    for (CQV_MivoObject* object : selection.m_Objects)
        object->ClearEffects(0xffff);
    if (ObjCmdFinishAction(*this, action, CQV_UndoAction_Mivo::kModeItems, Mivo_GetModifyCount(true) > 0)) {
        UpdateMatView(0);
        RefreshLayersPanel(false);
    }
}

void CQV_MivoWorkspaceUI::MakeClipGroup(bool mask)
{
    CQV_MivoObject* made = nullptr;
    ObjCmdSnapshotFrame(*this, kObjCmdTitleClip, [&](CQV_MivoPage& page) {
        page.m_Selection.SortByNumber();
        const std::vector<CQV_MivoObject*> objects = page.m_Selection.m_Objects;
        page.ClearSelection();
        made = mask ? Mivo_MakeClipMaskGroup(objects) : Mivo_MakeClipPathGroup(objects);
        if (made)
            page.m_Selection.Add(made, false, false);
        else
            for (CQV_MivoObject* o : objects)
                page.m_Selection.Add(o, false, false);
        return made ? 1 : 0;
    });
    if (made)
        UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::ReleaseClipGroups()
{
    bool released = false;
    ObjCmdSnapshotFrame(*this, kObjCmdTitleClip, [&](CQV_MivoPage& page) {
        page.m_Selection.SortByNumber();
        const std::vector<CQV_MivoObject*> objects = page.m_Selection.m_Objects;
        released = Mivo_ReleaseClipGroups(objects);
        return released ? 1 : 0;
    });
    if (GetCurrentPage())
        UpdateMatView(0);
}
