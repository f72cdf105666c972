// The end of a quit, once every project is closed: what the next start restores,
// the registries released, working files removed and the settings written.

#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <cmath>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoShapeList.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoAppearance.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_ColorPickerData.h"

namespace {

// Plain files of the temporary folder; while another instance runs they may be its
// own, so they stay.
void ExitRemoveTempFiles()
{
    if (Mivo_OtherUndoOwnersAlive())
        return;
    // The picture and pattern copies of this session: nothing refers to them once
    // every project is closed.
    if (const MIVO_APP_CONTEXT* context = Mivo_GetCurrentAppContext())
        if (!context->folders[kMivo_FolderAssets].GetPathString().empty())
            Mivo_EmptyAssetsFolder(context->folders[kMivo_FolderAssets]);
    CQV_Path temp;
    if (QV_GetAppTempFolderPath(&temp) && temp.IsDirectory() && !temp.IsShortcut())
        temp.DeleteFolderContents(false);
}

} // namespace

bool CQV_MivoWorkspaceUI::RunExitSequence()
{
    if (m_bExitDone)
        return true;
    m_bExitDone = true;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const CQV_MivoAppearance& appearance = Mivo_GetCurrentAppearance();
    settings.m_clrLastFillcolor = appearance.m_FillColor;
    settings.m_clrLastStrokecolor = appearance.m_StrokeColor;
    if (CQV_MivoData* document = GetCurrentData()) {
        StoreLastMatValues(*document, settings);
        settings.m_fLastMatZoom = document->m_Zoom;
    }
    settings.m_bRecoverCrash = false;
    settings.m_bFirstRun = false;
    m_RecentMenu.CopyListTo(settings.m_RecentProjects);

    settings.m_FavoriteFonts.clear();
    settings.m_OtherNames.clear();
    if (const CQV_MivoFontList* fonts = Mivo_GetCurrentFontList())
        for (const CQV_MivoFontRef* font : fonts->GetList(CQV_MivoFontList::kListFavourites))
            if (font)
                settings.AddFavoriteFont(font->m_Name.GetString());

    // The trace window's modes "m", "c" and "cs"; its other modes are not offered there.
    if (m_TraceSettings.nMode >= 0 && m_TraceSettings.nMode <= 2)
        settings.m_nTraceM = m_TraceSettings.nMode;

    if (CQV_MivoCutterList* cutters = Mivo_FindCutterList(QV_CUTTER_LIST_USER))
        cutters->SavePrefsFiles();
    if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow())
        library->StoreState();
    ClearFontMenu();
    m_RecentMenu.SetList(CQV_RecentMenuData());
    if (CQV_MivoStoreDialog* store = GetStoreDialog())
        store->HideWindow();

    if (CQV_MivoData* document = GetCurrentData())
        document->Reset();
    ReleaseStartupLists();
    Mivo_FreeAllShapeListSets();

    // Only this process's and dead processes' working folders; a running instance
    // keeps its undo data.
    Mivo_CleanUndoFolders();
    ExitRemoveTempFiles();

    // Without a preferences folder the name alone would land in the working folder.
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    if (context && !context->folders[kMivo_FolderPrefs].GetPathString().empty()) {
        CQV_Path colours;
        colours.SetPathInFolder(context->folders[kMivo_FolderPrefs], "ColorPicker.dat");
        QV_SaveColorPickerData(colours);
    }
    Mivo_SaveSettings(&settings);
    return true;
}
