// The workspace's view commands (snapping, guides, zoom to the selection, the mat's
// scroll position) and its page, mat-size and orientation commands.

#include <algorithm>
#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSnapGuides.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/effects/CQV_MivoGuidelinesDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"

namespace {

constexpr uint64_t kPageMenuFirstId = 6500;
// Half an inch around the selection, in 1/96 inch.
constexpr double kZoomSelectionMargin = 48.0;
// Delete-page question: OK and Cancel, a warning.
constexpr uint64_t kDeletePageFlags = 0x208;
constexpr unsigned long kDeletePageTitle = 3151;
constexpr unsigned long kDeletePageText = 3150;
constexpr unsigned long kDeletePageUndo = 4001;

// Flips a setting and answers the new value.
bool Flip(bool& value)
{
    value = !value;
    return value;
}

} // namespace

// ---- snapping

void CQV_MivoWorkspaceUI::ToggleSnapGrid()
{
    SNAP_GUIDES::SetSnapToGrid(Flip(Mivo_GetAppSettings().m_bSnapGrid));
    UpdateSnapMenu();
}

void CQV_MivoWorkspaceUI::ToggleSnapObjects()
{
    Mivo_GetSnapOptions().bObjects = Flip(Mivo_GetAppSettings().m_bSnapObj);
    UpdateSnapMenu();
}

void CQV_MivoWorkspaceUI::ToggleSnapCenters()
{
    SNAP_GUIDES::SetSnapToCentres(Flip(Mivo_GetAppSettings().m_bSnapObjc));
    UpdateSnapMenu();
}

void CQV_MivoWorkspaceUI::ToggleSnapLines()
{
    SNAP_GUIDES::SetSnapInsideGroups(Flip(Mivo_GetAppSettings().m_bSnapObjl));
    UpdateSnapMenu();
}

void CQV_MivoWorkspaceUI::ToggleSnapGuides()
{
    const bool on = Flip(Mivo_GetAppSettings().m_bSnapGuide);
    SNAP_GUIDES::SetSnapToGuides(on);
    if (CQV_Menu* menu = GetViewMenu())
        menu->CheckMenuItem(QV_FourCC("mVSd"), false, on);
}

// ---- rulers, outlines and units

void CQV_MivoWorkspaceUI::ToggleRulers()
{
    const bool on = Flip(Mivo_GetAppSettings().m_bShowRulers);
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->ShowRulers(on, false);
    // The mat picture is painted again under the band the rulers leave.
    UpdateMatView(QV_MAT_UPDATE_MAT);
    TickViewItems();
}

void CQV_MivoWorkspaceUI::ToggleOutlines()
{
    Flip(Mivo_GetAppSettings().m_bOutlinesOnly);
    UpdateMatView(0);
    TickViewItems();
}

void CQV_MivoWorkspaceUI::SetUnits(uint64_t command)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    // Document units: 0 inches, 1 millimetres, 2 centimetres.
    int32_t units = 0;
    if (command == QV_FourCC("mRu2"))
        units = 2;
    else if (command == QV_FourCC("mRu3"))
        units = 1;
    else if (command != QV_FourCC("mRu1"))
        return;
    document->SetUnits(units);
    NotifyUnitsChanged();
    UpdatePropertiesPanel();
    UpdateMatView(0);
    TickViewItems();
}

// ---- guides

void CQV_MivoWorkspaceUI::ShowGuides(bool show)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    Mivo_GetAppSettings().m_bShowGuidelines = show;
    page->SetShowGuides(show);
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::LockGuides(bool lock)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    if (CQV_MivoGuidelineList* guides = page->GetGuides())
        guides->SetLockedAll(lock);
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::ClearGuides()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    if (CQV_MivoGuidelineList* guides = page->GetGuides())
        guides->DeleteAll();
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::EditGuides()
{
    CQV_MivoGuidelinesDialog dialog(this, GetCurrentPage());
    RunGuidesDialog(dialog, CQV_MivoGuidelinesDialog::kController, CQV_MivoGuidelinesDialog::kDialogNumber);
    // Show, lock and clear are offered by what guides there are now.
    UpdateGuideItems();
}

void CQV_MivoWorkspaceUI::UpdateGuideItems()
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr;
    bool anyLocked = false, anyUnlocked = false;
    if (guides)
        for (const CQV_MivoGuidelineVector* list : {&guides->m_vHorizontal, &guides->m_vVertical})
            for (const CQV_MivoGuideline& guide : *list)
                (guide.m_bLocked ? anyLocked : anyUnlocked) = true;
    const bool any = anyLocked || anyUnlocked;
    const struct {
        uint64_t id;
        bool enable;
    } items[] = {{QV_FourCC("mVGs"), any && !page->m_ShowGuides}, {QV_FourCC("mVGh"), any && page->m_ShowGuides},
                 {QV_FourCC("mVGl"), anyUnlocked},  {QV_FourCC("mVGu"), anyLocked},
                 {QV_FourCC("mVGx"), any},
                 {QV_FourCC("mZms"), page && page->m_Selection.GetCount() > 0}};
    for (const auto& item : items)
        if (CQV_Menu* menu = FindMenuWithItem(item.id))
            menu->EnableMenuItem(item.id, false, item.enable);
}

// ---- zoom and scrolling

void CQV_MivoWorkspaceUI::ZoomToSelection()
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!page || !mat)
        return;
    CQV_Rect<double> bounds;
    page->m_Selection.ComputeBounds(bounds, 0);
    if (bounds.Width() <= 0 || bounds.Height() <= 0) {
        ZoomToFit();
        return;
    }
    bounds.left -= kZoomSelectionMargin;
    bounds.top -= kZoomSelectionMargin;
    bounds.right += kZoomSelectionMargin;
    bounds.bottom += kZoomSelectionMargin;
    const double zoom = mat->ZoomToRect(bounds);
    UpdatePropertiesPanel();
    GetFooter()->OnZoomChanged();
    SetStatusZoom(zoom);
}

void CQV_MivoWorkspaceUI::SetMatScroll(long x, long y)
{
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!mat)
        return;
    mat->SetScrollPosition(std::max<long>(0, x), std::max<long>(0, y));
    mat->RefreshView();
}

// ---- pages

void CQV_MivoWorkspaceUI::RebuildPageMenu()
{
    CQV_Menu* menu = GetPageMenu();
    if (!menu)
        return;
    const int64_t base = std::max<int64_t>(0, m_nPageMenuBaseCount);
    while (menu->GetMenuItemCount() > base)
        if (!menu->RemoveLastMenuItem())
            break;
    m_nPageMenuCount = 0;
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    const int64_t current = document->GetCurrentPageIndex();
    for (int64_t i = 0; i < document->GetPageCount(); ++i) {
        CQV_MivoPage* page = document->GetPage(i);
        const uint64_t id = kPageMenuFirstId + uint64_t(i);
        menu->AppendMenu(id, page ? page->m_Name : CQV_String(""), 0, 0, 0, false);
        menu->CheckMenuItem(id, false, i == current);
    }
    m_nPageMenuCount = document->GetPageCount();
}

void CQV_MivoWorkspaceUI::SelectPage(int64_t index)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    CQV_MivoPage* before = document->GetCurrentPage();
    document->SetCurrentPage(index);
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (mat && document->GetCurrentPage() != before)
        mat->SetTextEntryMode(false);
    RefreshProperties(0);
    UpdateMatView(1);
    RefreshPageBar();
    RefreshLayersPanel(false);
    RebuildPageMenu();
}

void CQV_MivoWorkspaceUI::DeletePage()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    CQV_MessageBoxOptions options(GetParentWindow(), kDeletePageFlags, nullptr, nullptr);
    if (!Mivo_ShowMessageBoxId(&options, kDeletePageTitle, kDeletePageText, page->m_Name.GetString()))
        return;
    OnDeletePageAnswer(options.m_Result);
}

void CQV_MivoWorkspaceUI::OnDeletePageAnswer(uint64_t answer)
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = GetCurrentPage();
    if (answer != QV_FourCC("ok  ") || !document || !page)
        return;
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (mat) {
        mat->EndEditing();
        mat->SetTextEntryMode(false);
    }
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kDeletePageUndo, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    document->DeletePage(page, action);
    // The crash copy follows the page list at once, not at the next undo step.
    document->m_UndoManager.AutoSave(1);
    RefreshProperties(0);
    RefreshPageBar();
    RebuildPageMenu();
    UpdateMatView(0);
    RefreshLayersPanel(false);
    EndTextTypingStep(action);
}

// ---- mat size and orientation

void CQV_MivoWorkspaceUI::SetMatSize(int64_t width, int64_t height)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    int64_t materialWidth = 0, materialHeight = 0, oldWidth = 0, oldHeight = 0;
    document->GetMaterialSizeRaw(&materialWidth, &materialHeight);
    document->GetMatSizeRaw(&oldWidth, &oldHeight);
    if (document->SetMatSizeRaw(width, height) && width >= materialWidth && height >= materialHeight)
        document->SetMaterialSizeRaw(materialWidth, materialHeight);
    int64_t matWidth = 0, matHeight = 0;
    document->GetMatSizeRaw(&matWidth, &matHeight);
    document->GetMaterialSizeRaw(&materialWidth, &materialHeight);
    const bool changed = matWidth != oldWidth || matHeight != oldHeight;
    SetMatView(changed ? 3 : 1, Mivo_MilsToInches(matWidth), Mivo_MilsToInches(matHeight));
    SetMatDisplaySize(materialWidth, materialHeight, true);
    UpdateMatSizeMenu(nullptr);
    UpdateMaterialSizeMenu(nullptr);
    UpdatePropertiesPanel();
}

void CQV_MivoWorkspaceUI::SetOrientationCommand(uint64_t command)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    int32_t orientation = document->m_Orientation;
    if (command == QV_FourCC("mMoV"))
        orientation = 1;
    else if (command == QV_FourCC("mMoH"))
        orientation = 0;
    document->SetOrientation(orientation, false);
    UpdateOrientation(orientation);
}

void CQV_MivoWorkspaceUI::OnOrientationAnswer(uint64_t answer, int32_t orientation)
{
    CQV_MivoData* document = GetCurrentData();
    if (answer == QV_FourCC("not!") || !document)
        return;
    document->SetOrientation(orientation, answer == QV_FourCC("ok  "));
    document->m_UndoManager.AutoSave(1);
    UpdateOrientation(orientation);
    UpdateMatView(0);
}

void CQV_MivoWorkspaceUI::UpdateOrientation(int32_t orientation)
{
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mMoH"))) {
        menu->CheckMenuItem(QV_FourCC("mMoH"), false, orientation == 0);
        menu->CheckMenuItem(QV_FourCC("mMoV"), false, orientation == 1);
    }
    if (CQV_MivoControlMatUI* mat = GetMatControl())
        mat->SetOrientationMode(orientation == 1 ? 6u : 5u);
    UpdateScrollRange();
}
