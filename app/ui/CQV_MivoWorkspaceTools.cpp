// The logic layer's tool, cutter, selection and settings operations; the platform
// layer replaces them with versions that also drive the mat, menus and toolbar.

#include "app/cutting/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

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

void CQV_MivoWorkspaceUI::SelectionChanged(CQV_MivoSelection* pSelection, bool force)
{
    (void)pSelection;
    (void)force;
    m_Properties.Refresh();
}

bool CQV_MivoWorkspaceUI::ApplyStoredSettings(bool fromStartup)
{
    (void)fromStartup;
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    m_RecentMenu.SetList(settings.m_RecentProjects);
    m_RecentMenu.SetMaximum(settings.m_RecentProjects.GetMaximum(), false);
    // Stored units: 0 inches, 1 millimetres, 2 centimetres.
    if (CQV_MivoData* document = GetCurrentData())
        document->SetUnits(int32_t(settings.m_nLastMatUnits));
    return true;
}
