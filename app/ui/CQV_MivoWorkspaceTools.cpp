// The logic layer's tool, cutter, selection and settings operations; the platform
// layer replaces them with versions that also drive the mat, menus and toolbar.

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSnapGuides.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// Title of the undo step that removes text objects left without characters.
constexpr unsigned long kTextRemoveEmptyText = 4032;

// The footer page that goes with a tool.
int64_t FooterPageForTool(int32_t tool)
{
    switch (tool) {
    case QV_TOOL_ZOOM:
        return 4;
    case QV_TOOL_NODE:
        return 2;
    case QV_TOOL_ARROW:
        return 1;
    default:
        return 0;
    }
}

} // namespace

void CQV_MivoWorkspaceUI::SwitchTool(int32_t tool)
{
    if (CQV_MivoData* document = GetCurrentData())
        document->SetTool(tool);
    const int64_t value = SwitchMatTool(tool);
    if (CQV_MivoFooterUI4* footer = GetFooter())
        footer->SetPage(FooterPageForTool(tool), value);
    // Every change of tool, undo and redo included, moves the panel's highlight.
    if (CQV_MivoToolsPanel* panel = GetToolsPanel())
        panel->OnToolChanged(tool);
}

bool CQV_MivoWorkspaceUI::SelectCutterById(int64_t commandId)
{
    if (commandId < QV_CUTTER_MENU_FIRST_ID || commandId >= QV_CUTTER_MENU_FIRST_ID + m_nCutterMenuCount)
        return false;
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (list && list->SetCurrentAt(commandId - QV_CUTTER_MENU_FIRST_ID)) {
        CQV_Menu* menu = GetCutterListMenu();
        menu->UncheckAllMenuItems();
        menu->CheckMenuItem(uint64_t(commandId), false, true);
        OnCutterChanged(0);
    }
    return true;
}

int64_t CQV_MivoWorkspaceUI::RemoveEmptyTexts(CQV_MivoSelection* pSelection)
{
    CQV_MivoPage* page = pSelection->m_pPage;
    if (!page)
        return 0;
    std::vector<CQV_MivoObject*> empty;
    for (int64_t i = 0; i < pSelection->GetCount(); ++i) {
        CQV_MivoObject* object = pSelection->GetAt(i);
        // A text's children are its glyphs.
        if (object->IsText() && object->m_Children.empty())
            empty.push_back(object);
    }
    if (empty.empty())
        return 0;
    CQV_MivoData* document = page->m_pDocument;
    CQV_UndoAction_Mivo* action = nullptr;
    if (document) {
        CQV_String title;
        title.LoadString(kTextRemoveEmptyText);
        action = document->m_UndoManager.NewAction(document, title, 0);
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    }
    int64_t removed = 0;
    for (CQV_MivoObject* object : empty) {
        pSelection->Remove(object);
        if (page->DeleteLayer(object, GetFontList(), action))
            ++removed;
    }
    if (!action)
        return removed;
    if (removed > 0) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        document->m_UndoManager.Add(action);
    } else {
        delete action;
    }
    return removed;
}

void CQV_MivoWorkspaceUI::SelectionChanged(CQV_MivoSelection* pSelection, bool force)
{
    (void)force;
    RefreshSelectionMenus();
    if (pSelection && pSelection->GetCount() > 0) {
        // A change of which objects are selected leaves their geometry as it was.
        if (!m_bSelectionOnlyChanged)
            pSelection->RefreshTransformAll();
        if (pSelection->IsAllText())
            RemoveEmptyTexts(pSelection);
    }
    ShowSelectionInProperties(pSelection);
}

void CQV_MivoWorkspaceUI::ShowSelectionInProperties(CQV_MivoSelection* pSelection)
{
    // Selected whole texts give the current text settings, which the text section shows;
    // the text tools take theirs from the characters they edit.
    CQV_MivoData* document = GetCurrentData();
    if (document && document->m_ToolData.m_nTool <= CQV_MivoToolData::ArrowNode && pSelection &&
        pSelection->GetCount() > 0 && pSelection->IsAllText()) {
        CQV_MivoTextProperties collected;
        pSelection->CollectTextProperties(collected, true);
        if (!collected.m_Glyphs.empty())
            AdoptTextProperties(collected);
    }
    m_Properties.UpdateAllSections();
    if (!Mivo_GetAppSettings().m_bAutoPropTabs)
        return;
    const bool any = pSelection && pSelection->GetCount() > 0;
    // Text brings the text section, other objects position and size, nothing the document.
    if (any && pSelection->IsAllText())
        m_SideBar.ShowTextSection(true);
    else
        m_SideBar.ShowDocumentSection(!any);
}

bool CQV_MivoWorkspaceUI::ApplyStoredSettings(bool fromStartup)
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_RecentMenu.SetList(settings.m_RecentProjects);
    m_RecentMenu.SetMaximum(settings.m_RecentProjects.GetMaximum(), false);

    // New line fills start from the stored line-fill values.
    CQV_MivoLineFillSettings lineFill;
    lineFill.m_Angle = settings.m_fLinefillAngle;
    lineFill.m_Spacing = settings.m_fLinefillSpacing;
    lineFill.m_Crosshatch = settings.m_nLinefillCrosshatch;
    lineFill.m_Alternate = settings.m_bLinefillAlternate;
    lineFill.m_KeepOutline = settings.m_bLinefillOriginal;
    lineFill.SaveAsDefaults();

    // Imported SVG files read their user units at the chosen resolution.
    Mivo_SetSvgDpi(double(settings.GetSvgDpi()));
    // Open sub-paths of filled objects are drawn and exported as lines, not filled.
    g_MivoDrawOpenPathsApart = settings.m_bFillClosedOnly;

    Mivo_GetSnapOptions().bObjects = settings.m_bSnapObj;
    SNAP_GUIDES::SetSnapToCentres(settings.m_bSnapObjc);
    SNAP_GUIDES::SetSnapInsideGroups(settings.m_bSnapObjl);
    SNAP_GUIDES::SetSnapToGrid(settings.m_bSnapGrid);
    SNAP_GUIDES::SetSnapToGuides(settings.m_bSnapGuide);

    // The remembered favourites that are still installed become favourites again.
    CQV_MivoFontList* fonts = GetFontList();
    if (fromStartup && fonts) {
        for (const CQV_String& name : settings.m_FavoriteFonts)
            fonts->AddFavourite(fonts->FindByName(name, CQV_MivoFontList::kListAll));
    }

    CQV_MivoData* document = GetCurrentData();
    if (fromStartup && settings.m_bRememberLastMatSize && document) {
        // The mat is stored in hundredths of an inch, the document keeps thousandths:
        // whole numbers, so no rounding through inches. The material follows the mat,
        // which bounds it.
        document->SetMatSizeRaw(int64_t(settings.m_nLastMatXu) * 10, int64_t(settings.m_nLastMatYu) * 10);
        document->SetMaterialSizeRaw(settings.m_nLastMaterialWu, settings.m_nLastMaterialHu);
        // Stored true means horizontal (0).
        document->SetOrientation(settings.m_bLastMatOrientation ? 0 : 1, false);
    }
    // Stored units: 0 inches, 1 millimetres, 2 centimetres.
    if (document)
        document->SetUnits(int32_t(settings.m_nLastMatUnits));
    return true;
}
