// Start-up of the workspace logic: user folders, the process-wide data, menus,
// the finishing steps once the window is up, crash recovery and fonts.

#include <strings.h>

#include <memory>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFillPattern.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"
#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "app/ui/CQV_MivoMatTemplateList.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/ui/Mivo_RhinestoneFolder.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_ColorPickerData.h"
#include "toolkit/ui/CQV_ColorPickerPalette.h"

namespace {

// Font list 0 when nobody made one yet; it lives as long as the process.
CQV_MivoFontList* StartupFontList()
{
    // A list set by someone else wins and is never replaced here.
    if (CQV_MivoFontList* list = Mivo_GetCurrentFontList())
        return list;
    static std::unique_ptr<CQV_MivoFontList> s_List;
    // The static pointer owns the list and the global setter gets only the raw pointer. If the
    // current list were set back to null, the next call would make a new one and destroy the old,
    // so pointers to the old list must not be kept past that.
    s_List = std::make_unique<CQV_MivoFontList>();
    Mivo_SetCurrentFontList(s_List.get());
    return s_List.get();
}

// Accepts a null log, so that the loading steps can also run outside start-up, as
// ReloadStartupData does. The text goes through "%s", so a percent sign in it is not taken as a
// format.
void StartupLogLine(CQV_LogFile* pLog, const char* pText)
{
    if (pLog)
        pLog->Log("%s", pText);
}

// A data folder installed with the program: a folder of the resource folder.
CQV_Path StartupBundledFolder(const char* pName)
{
    // Without a resource folder the returned path is empty.
    CQV_Path folder, resources;
    if (QV_GetBundleResourcePath(&resources))
        folder.SetPathInFolder(resources, pName);
    return folder;
}

} // namespace

// False for a null pointer, an unknown documents folder or a folder that cannot be made. In the
// last case the path has already been set, so the caller's variable is changed even though the
// call failed.
bool CQV_MivoWorkspaceUI::GetMakerFolder(CQV_Path* pPath)
{
    if (!pPath)
        return false;
    CQV_Path documents;
    if (!QV_GetDocumentsFolderPath(&documents))
        return false;
    pPath->SetPathInFolder(documents, "Orvane");
    return pPath->CreateFolder();
}

// Must run before LoadDataFiles, which takes its folders from the context filled here. It can run
// again in the same process: the database root and the file databases are reused if they exist.
bool CQV_MivoWorkspaceUI::CreateUserFolders(CQV_LogFile* pLog)
{
    StartupLogLine(pLog, "Setup");
    StartupLogLine(pLog, "GData");
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    CQV_Path application;
    QV_GetBundleFolderPath(&application);
    CQV_Path user;
    GetMakerFolder(&user);
    if (pLog)
        pLog->Log("user path: %s", user.GetPathText());
    // Linux has no shared folder everyone may write: the maker's data folder is per user.
    CQV_Path dataHome, shared;
    // The shared folder lies beside the program's own support folder, not inside it: for
    // "data/App" the parent is "data" and the result is "data/Orvane". If the support folder is
    // unknown, the path stays empty and is passed on that way.
    if (QV_GetAppSupportFolderPath(&dataHome, kQV_DomainUser)) {
        CQV_Path parent;
        dataHome.GetParentFolder(&parent);
        shared.SetPathInFolder(parent, "Orvane");
        shared.CreateFolder();
    }
    CQV_Path temp;
    QV_GetAppTempFolderPath(&temp);
    // The context has to be filled first, since the next call makes the folders from it.
    Mivo_FillAppContext(context, user, temp, application, shared);
    StartupLogLine(pLog, "Init Paths");
    Mivo_CreateAppFolders(context);
    StartupLogLine(pLog, "Paths ok");
    // There may be no document yet, and then the undo set-up is skipped. The auto-save name is
    // taken from the undo manager's folder, which ties the two together for this document.
    if (CQV_MivoData* document = GetCurrentData()) {
        document->SetAutoSaveName(document->m_UndoManager.GetFolder());
        document->m_UndoManager.FindLatestSnapshots();
        document->m_UndoManager.SetCapacity(50);
        StartupLogLine(pLog, "Undo setup");
    }
    if (!m_pDatabaseRoot)
        m_pDatabaseRoot = new CQV_MivoFileEntryFolder;
    StartupLogLine(pLog, "DB List");
    // Looking before creating keeps a second run from making another set of databases.
    m_pFileDatabases = Mivo_FindFileDatabases(nullptr);
    if (!m_pFileDatabases)
        m_pFileDatabases = Mivo_CreateFileDatabases(nullptr);
    if (pLog)
        pLog->Log("DB List Init: %p", static_cast<void*>(m_pFileDatabases));
    // An index that cannot be opened leaves its library empty; the others still work.
    Mivo_OpenFileDatabases(m_pFileDatabases);
    StartupLogLine(pLog, "List ok");
    Mivo_SetLoginRecord(m_Account.GetLoginRecord());
    RestoreKeptLogin();
    // The current appearance starts with the fill and stroke colours kept in the settings from
    // last time.
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    Mivo_SetDefaultShadowSize(settings.m_fDefaultShadowSize);
    CQV_MivoAppearance& appearance = Mivo_GetCurrentAppearance();
    appearance.SetFillColor(settings.m_clrLastFillcolor);
    appearance.SetStrokeColor(settings.m_clrLastStrokecolor);
    return true;
}

// Fills the process-wide lists in turn, showing progress on the splash. Each list is looked up
// first and made only if absent, so a repeated call neither doubles nor replaces it. The log may
// be null. The result is true even when a single list could not be made.
bool CQV_MivoWorkspaceUI::LoadDataFiles(CQV_LogFile* pLog)
{
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    // Each step gets a fresh time stamp in the log, which shows how long the one before it took. A
    // text id of 0 leaves the splash text as it is, as the "Projects" step does.
    auto step = [&](const char* pLine, unsigned long textId) {
        if (pLog) {
            pLog->RequestTimeStamp();
            pLog->Log("%s", pLine);
        }
        if (textId)
            SetSplashText(textId);
    };
    // A hand-over file of an earlier installer is stale by now.
    CQV_Path setupFile;
    setupFile.SetPathInFolder(context->folders[kMivo_FolderShared], "Setup/Init_Gcc.xml");
    if (setupFile.FileExists())
        setupFile.DeleteFile();

    step("Import Manager", 1075);
    RegisterImageImporters();
    // The member is looked up first, so a list that already exists is shared and not made twice.
    if (!m_pMatSizeList) {
        m_pMatSizeList = CQV_MivoMatSizeList::Find(nullptr);
        if (!m_pMatSizeList)
            m_pMatSizeList = CQV_MivoMatSizeList::Create(nullptr);
    }
    step("Strokes", 1064);
    // A list that exists already was set up by an earlier run of this step.
    if (!Mivo_FindStrokeList(nullptr)) {
        m_pStrokeList = Mivo_CreateStrokeList(nullptr);
        if (m_pStrokeList) {
            m_pStrokeList->AddDefaults();
            m_pStrokeList->SetFolder(context->folders[kMivo_FolderLineStyles]);
            m_pStrokeList->Load();
        }
    }
    step("Rhinestones", 1065);
    if (!Mivo_GetStoneList(nullptr)) {
        m_pStoneList = Mivo_CreateStoneList(nullptr);
        if (m_pStoneList) {
            // The flag records that this workspace made the list. ReleaseStartupLists removes only
            // flagged lists, so one that was there before is left to its maker. The same holds for
            // the other flags set below.
            m_nStartupListsMade |= kStartupListStones;
            Mivo_LoadRhinestoneFolder(*m_pStoneList, StartupBundledFolder("Rhinestones"));
        }
    }
    // The managers write their lines only into this start-up log, and only while it loads.
    CQV_MivoMyLibraryManager* managers[] = {&m_PatternManager, &m_CanvasManager, &m_LibraryManager,
                                            &m_ProjectManager, &m_FontManager};
    // The pointers are set back to null after the fonts have loaded. There is no return in
    // between, and one added there would leave the managers with a log they do not own.
    for (CQV_MivoMyLibraryManager* manager : managers)
        manager->m_pLog = pLog;
    step("Patterns", 1066);
    m_PatternManager.Load();
    // The flag is set only if creation succeeded; when the list is found, the second half of the
    // condition is not evaluated.
    if (!Mivo_FindFillPatternList(nullptr) && Mivo_CreateFillPatternList(nullptr))
        m_nStartupListsMade |= kStartupListPatterns;
    m_CanvasManager.Load();
    if (!Mivo_FindTemplateList(nullptr) && Mivo_CreateTemplateList(nullptr))
        m_nStartupListsMade |= kStartupListMatTemplates;
    step("Import Pens", 1067);
    // The sets installed with the program first, then the user's own. A list that
    // exists was filled by an earlier run of this step: loading again would double it.
    if (!Mivo_FindPenSetList(nullptr)) {
        if (CQV_MivoPenSetList* pens = Mivo_CreatePenSetList(nullptr)) {
            m_nStartupListsMade |= kStartupListPens;
            pens->Load(StartupBundledFolder("Pens"));
            pens->SetFilePath(context->folders[kMivo_FolderPens]);
            pens->Load(context->folders[kMivo_FolderPens]);
        }
    }
    if (!QV_FindPaletteSet(nullptr)) {
        if (CQV_ColorPickerPaletteSet* palettes = QV_CreatePaletteSet(nullptr)) {
            m_nStartupListsMade |= kStartupListPalettes;
            // Installed palettes come first. SetFolder then names the user's folder, so that the
            // list ends up pointing to the user's place and not to the installed one.
            palettes->LoadFolder(StartupBundledFolder("Palettes"));
            palettes->SetFolder(context->folders[kMivo_FolderPalettes]);
            palettes->LoadFolder(context->folders[kMivo_FolderPalettes]);
        }
    }
    if (!Mivo_FindGradientPresetList(nullptr)) {
        if (CQV_MivoGradientPresetList* gradients = Mivo_CreateGradientPresetList(nullptr)) {
            m_nStartupListsMade |= kStartupListGradients;
            gradients->Reset();
            gradients->LoadFolder(context->folders[kMivo_FolderGradients]);
        }
    }
    step("Library", 1068);
    // The library has to be loaded before its indexing starts.
    m_LibraryManager.Load();
    // Every design the library holds is searchable, not only those of folders opened.
    m_LibraryManager.StartLibraryIndexing();
    // The cut preview's cutter pictures are read on a worker now, so that the first
    // cut window shows them without reading them itself.
    CQV_MivoControlCutPreview_Cutter::PicturesReady();
    step("Projects", 0);
    m_ProjectManager.Load();
    step("Fonts", 1063);
    CQV_MivoFontList* fonts = StartupFontList();
    // Fonts are read only into an empty list. On a reload with fonts present the whole block is
    // skipped, duplicate removal included.
    if (fonts->GetCount(CQV_MivoFontList::kListAll) == 0) {
        fonts->m_pLog = pLog;
        fonts->LoadFontFiles(context->folders[kMivo_FolderFontDownloads], nullptr, 0);
        fonts->LoadFontFiles(context->folders[kMivo_FolderMyFonts], nullptr, 1);
        fonts->LoadSystemFonts(1);
        const CQV_Path bundled = StartupBundledFolder("Fonts");
        // An empty path means the resource folder was not found, so there is nothing to read.
        if (!bundled.GetPathString().empty())
            fonts->LoadFontFiles(bundled, nullptr, 1);
        // Comes after the last source, because the same font may turn up in more than one of them.
        fonts->RemoveDuplicates();
        fonts->m_pLog = nullptr;
    }
    // Loaded after the font list has been filled.
    m_FontManager.Load();
    for (CQV_MivoMyLibraryManager* manager : managers)
        manager->m_pLog = nullptr;
    step("Presets", 1071);
    // Without a preferences folder the colour picker keeps the data it has.
    if (!context->folders[kMivo_FolderPrefs].GetPathString().empty()) {
        CQV_Path colours;
        colours.SetPathInFolder(context->folders[kMivo_FolderPrefs], "ColorPicker.dat");
        QV_LoadColorPickerData(colours);
    }
    StartupLogLine(pLog, "Load Master Presets");
    // The presets go into the catalogue's cutters, so without a catalogue there is nothing to fill
    // and the step is passed over.
    if (CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE))
        catalogue->LoadPresetsAll(context->folders[kMivo_FolderPresets]);
    StartupLogLine(pLog, "_Loaddone");
    return true;
}

// Undoes what LoadDataFiles made, going by the flags it set. For example, if the pens were found
// and the palettes made, only the palettes are deleted.
void CQV_MivoWorkspaceUI::ReleaseStartupLists()
{
    if (m_nStartupListsMade & kStartupListStones)
        Mivo_RemoveStoneList(nullptr);
    // Cleared whether or not the list was removed, so the member cannot point to a deleted list.
    m_pStoneList = nullptr;
    if (m_nStartupListsMade & kStartupListPens)
        Mivo_DeletePenSetList(nullptr);
    if (m_nStartupListsMade & kStartupListPalettes)
        QV_DeletePaletteSet(nullptr);
    if (m_nStartupListsMade & kStartupListGradients)
        Mivo_DeleteGradientPresetList(nullptr);
    if (m_nStartupListsMade & kStartupListPatterns)
        Mivo_DeleteFillPatternList(nullptr);
    if (m_nStartupListsMade & kStartupListMatTemplates)
        Mivo_RemoveTemplateList(nullptr);
    // With the flags at zero a second call removes nothing, and a later LoadDataFiles starts
    // counting afresh.
    m_nStartupListsMade = 0;
}

// The undo and redo labels are read again on each call, before the menus are built. The result is
// that of BuildMenus alone.
bool CQV_MivoWorkspaceUI::LoadMenus()
{
    m_UndoLabel = CQV_String(4011ul);
    m_RedoLabel = CQV_String(4012ul);
    return BuildMenus();
}

bool CQV_MivoWorkspaceUI::ReloadMenus()
{
    // The result is kept while SetupMenus runs, so the menus are set up even if building reported
    // a failure; the caller still learns of it.
    const bool built = LoadMenus();
    SetupMenus();
    return built;
}

// Repeats the start-up steps in the same process, with no log. The order matters: folders before
// the data read from them. Results of the single steps are not passed on, so true does not mean
// that each of them succeeded.
bool CQV_MivoWorkspaceUI::ReloadStartupData()
{
    CreateUserFolders(nullptr);
    LoadDataFiles(nullptr);
    ReloadMenus();
    StartNetworkLink(Mivo_GetAppSettings().m_bAutostartServer);
    return true;
}

// Picks the layout from the saved number, then may restore the last mat's orientation and units.
// RunStart passes false and ResetWorkspaceView passes true.
void CQV_MivoWorkspaceUI::ApplyStartupLayout(bool afterLayout)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const long value = settings.m_nCurrentWorkspace;
    if (value == 1) {
        ApplyLayoutPreset1();
    } else if (value == 0) {
        ApplyLayoutPreset0();
    } else {
        // Saved layouts are numbered from 100: 102 gives index 2 and needs at least three saved
        // layouts. With fewer, or with a value such as 50 that gives -50, preset 1 is used.
        const int64_t number = value - 100;
        if (number >= 0 && number < int64_t(settings.m_Layouts.size()))
            ApplyLayout(number);
        else
            ApplyLayoutPreset1(number);
    }
    CQV_MivoData* document = GetCurrentData();
    // With a saved layout the mat is restored only if afterLayout is true: value 102 in RunStart
    // leaves the document as it is, value 0 or 1 does not. The user must also have chosen to
    // remember the mat.
    if ((afterLayout || value == 0 || value == 1) && document && settings.m_bRememberLastMatSize) {
        // The setting is a flag and the document takes a number: true becomes 0, false becomes 1.
        document->SetOrientation(settings.m_bLastMatOrientation ? 0 : 1, false);
        document->SetUnits(int32_t(settings.m_nLastMatUnits));
        UpdateOrientation(document->m_Orientation);
        UpdatePropertiesPanel();
    }
}

bool CQV_MivoWorkspaceUI::ResetWorkspaceView()
{
    if (CQV_MivoControlMatUI* mat = GetMatControl()) {
        // Setting the style it already has looks idle, but it makes the mat go through its setter
        // again before the view is refreshed.
        mat->SetHandleStyle(mat->GetHandleStyle());
        mat->RefreshView();
    }
    // The member is set even when no library window exists; an open window is then switched to
    // match.
    m_pCurrentManager = &m_LibraryManager;
    if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow())
        library->ShowManager(m_pCurrentManager);
    OnCutterChanged(0);
    ApplyStartupLayout(true);
    return true;
}

// Finishes the start once menus and data are loaded. Windows that ask something of the user come
// last, after layout, menus and font are settled.
bool CQV_MivoWorkspaceUI::RunStart()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    SetupMenus();
    m_RecentMenu.SetList(settings.m_RecentProjects);
    m_RecentMenu.Rebuild();
    RebuildFontMenu();
    // Must come before OfferRecoveredDocuments at the end, which does nothing while the count is
    // 0.
    CountRecoverableDocuments();
    ApplyStartupLayout(false);
    UpdateSnapMenu();
    UpdateMaterialSizeMenu(nullptr);
    // The workspace becomes its own parent window before the steps that may open message boxes.
    m_pParentWindow = static_cast<CQV_Dialog*>(this);
    CQV_LogFile* log = Mivo_GetStartupLog();
    // Stays -1 if there is no font list, and this value is then passed to SetCurrentFont as it is.
    long defaultFont = -1;
    if (CQV_MivoFontList* fonts = GetFontList())
        defaultFont = fonts->IndexOf(fonts->ResolveSavedName(CQV_String("Arial")), CQV_MivoFontList::kListAll);
    if (log)
        log->Log("Default font: %d", int(defaultFont));
    SetCurrentFont(defaultFont, 1);
    if (log)
        log->Log("Init Done");
    // The local log pointer must not be used from here on, so new log lines belong above this
    // call.
    Mivo_ClearStartupLog();
    settings.m_bFirstRun = false;
    UpdateWindowTitle();
    ShowWelcome(true);
    WarnIfTooManyFonts();
    OfferRecoveredDocuments();
    return true;
}

// True only if the message was shown. Switched off in the settings, or without a font list, it
// stays silent.
bool CQV_MivoWorkspaceUI::WarnIfTooManyFonts()
{
    constexpr unsigned long kManyFontsTitle = 23700, kManyFontsText = 23701;
    CQV_MivoFontList* fonts = GetFontList();
    if (!Mivo_GetAppSettings().m_bWarnTooManyFonts || !fonts)
        return false;
    const long count = fonts->GetCount(CQV_MivoFontList::kListAll);
    // The limit itself is still accepted: the message needs at least one font more.
    if (count <= s_nTooManyFonts)
        return false;
    Mivo_MessageBoxId(GetParentWindow(), kManyFontsTitle, kManyFontsText, count);
    return true;
}

int64_t CQV_MivoWorkspaceUI::CountRecoverableDocuments()
{
    // Reset first, so that an early return cannot leave the count of an earlier search.
    m_nRecoverableDocuments = 0;
    CQV_Path recovery = Mivo_GetMainAppContext()->folders[kMivo_FolderRecovery];
    // An empty path is tested before CreateFolder is tried on it. Either failure counts as nothing
    // to recover.
    if (recovery.GetPathString().empty() || !recovery.CreateFolder())
        return 0;
    // One that cannot be read stays where it is for a later try.
    CQV_MivoAutoSave autoSave;
    CQV_PathList found;
    // The count is what the recovery reports, not the number of files found.
    if (Mivo_AutoSaveFindRecoverable(autoSave, found))
        m_nRecoverableDocuments = Mivo_AutoSaveRecoverAll(autoSave, found);
    return m_nRecoverableDocuments;
}

// False for a null target, an unreadable file or a font with an empty name. In the last case the
// target has already been overwritten with the empty name.
bool CQV_MivoWorkspaceUI::ReadFontName(const CQV_Path& path, CQV_String* pName)
{
    CQV_MivoFontRef font;
    if (!pName || !font.SetFontFile(path))
        return false;
    *pName = font.m_Name;
    return pName->GetLength() > 0;
}

void CQV_MivoWorkspaceUI::ShowFontInstalled(const CQV_String& name)
{
    CQV_MessageBoxOptions options(GetParentWindow(), 0x10401, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&options, 3026, 3145, name.GetString());
}

void CQV_MivoWorkspaceUI::ShowFontUnreadable()
{
    Mivo_MessageBoxId(GetParentWindow(), 10000, 3028);
}

// True also covers a font that was already known. Only a file whose name cannot be read gives
// false, and such a file is not remembered.
bool CQV_MivoWorkspaceUI::InstallFont(const CQV_Path& path)
{
    CQV_String name;
    if (!ReadFontFileName(path, &name)) {
        ReportFontUnreadable();
        return false;
    }
    // Library fonts (.opf) are announced every time; a plain font file only once per run.
    const bool libraryFont = strcasecmp(path.GetExtension().c_str(), "opf") == 0;
    // Paths compare exactly: "A.ttf" and "a.ttf" are two files here.
    bool known = false;
    for (long i = 0; i < m_InstalledFonts.GetCount(); ++i)
        if (m_InstalledFonts.GetAt(i)->GetPathString() == path.GetPathString())
            known = true;
    // Installing "a.ttf" twice ends here the second time, with no refresh and no message. A second
    // "a.opf" goes on, refreshes the library and is announced again, but is not added to the list
    // twice.
    if (!libraryFont && known)
        return true;
    if (!known)
        m_InstalledFonts.AddPath(path);
    RefreshFontLibrary();
    ReportFontInstalled(name);
    return true;
}

void CQV_MivoWorkspaceUI::ReloadFontList()
{
    MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    // Goes through the start-up helper, so a list is made if there is none.
    CQV_MivoFontList* fonts = StartupFontList();
    fonts->LoadFontFiles(context->folders[kMivo_FolderFontDownloads], nullptr, 0);
    fonts->LoadFontFiles(context->folders[kMivo_FolderMyFonts], nullptr, 1);
    fonts->LoadSystemFonts(1);
    // The font library's entries named the fonts just replaced.
    m_FontManager.Reload();
}

// Redraws if the caller insists or if the fonts changed since the last call. Without a font list
// the fonts count as unchanged.
void CQV_MivoWorkspaceUI::RefreshDocumentViews(bool force)
{
    // The test clears the flag even when forced: a later call sees only newer changes.
    CQV_MivoFontList* fonts = GetFontList();
    const bool fontsChanged = fonts && fonts->TakeChanged();
    if (!force && !fontsChanged)
        return;
    RefreshPropertiesSection(0);
    UpdateMatView(0);
}
