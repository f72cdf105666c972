#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/ui/Mivo_InterfaceLanguages.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoChooseFileUI.h"
#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "platform/QV_SystemInfo.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_Resources.h"

namespace {

void WriteStartupLogHeader(CQV_LogFile& log)
{
    char osName[256] = "";
    char userName[256] = "";
    QV_GetOsName(osName);
    QV_GetUserName(userName, sizeof userName);
    double ghz = 0;
    QV_GetCpuFrequencyGHz(&ghz, nullptr);
    CQV_Path bundle, folder;
    QV_GetBundlePath(&bundle);
    QV_GetBundleFolderPath(&folder);
    log.Log("MIVO %d;%d", 3, 3);
    log.Log("System: %s; %d;%d", osName, int(QV_GetOsVersionMajor()), int(QV_GetOsVersionMinor()));
    log.Log("HW: %f, %d", ghz, int(QV_GetPhysicalMemoryMiB()));
    log.Log("User: %s", userName);
    log.Log("App: %s", bundle.GetPathText());
    log.Log("Dir: %s", folder.GetPathText());
    log.Log("---------------------");
}

// The submenus of the main menus by place: which member goes into which item.
struct MIVO_SUBMENU_PLACE {
    int nParent;
    int64_t nItem;
    int nMember;
};
const MIVO_SUBMENU_PLACE kSubmenuPlaces[] = {
    {0, 19, 33}, {2, 0, 14},  {2, 1, 15},  {2, 2, 16},  {2, 3, 17},  {2, 11, 18}, {2, 12, 19},
    {6, 4, 13},  {7, 8, 26},  {7, 9, 28},  {7, 12, 27}, {8, 0, 10},  {8, 1, 11},  {8, 2, 12},
    {8, 10, 30}, {8, 16, 31}, {9, 10, 32}, {23, 1, 25},
};

// The top menus by identifier.
const struct {
    int nMember;
    uint64_t nId;
} kTopMenus[] = {
    {0, 1000}, {1, 1001}, {2, 1002}, {3, 1008}, {4, 1003}, {5, 1004},
    {6, 1007}, {7, 1005}, {8, 1006}, {9, 9999}, {23, 1009}, {24, 1010},
};

const char* const kBooleanImages[] = {"bool_union.icns", "bool_intersect.icns", "bool_exclude.icns",
                                      "bool_minusab.icns", "bool_minusba.icns"};

} // namespace

CQV_MivoWorkspaceDialog5::CQV_MivoWorkspaceDialog5() = default;

CQV_MivoWorkspaceDialog5::~CQV_MivoWorkspaceDialog5() = default;

bool CQV_MivoWorkspaceDialog5::OnInitDialog()
{
    CreateUserFolders(Mivo_GetStartupLog());
    ApplyStartupSwitches(Mivo_GetStartupLog());
    QV_GetDesktopFilePath(&m_StartupLogPath, "MIVOLog.txt");
    CQV_LogFile* log = Mivo_GetStartupLog();
    if (log) {
        log->Open(m_StartupLogPath, true);
        WriteStartupLogHeader(*log);
    }
    if (log)
        log->Log("Set Title");
    UpdateWindowTitle();
    LoadDataFiles(log);
    AfterDataFilesLoaded(log);
    // The local-network service only when the user turned auto-start on.
    StartNetworkLink(Mivo_GetAppSettings().m_bAutostartServer);
    if (!m_pQuickbar)
        m_pQuickbar = new CQV_MivoQuickbarUI(this);
    if (!m_pToolsPanel)
        m_pToolsPanel = new CQV_MivoToolsPanel(this);
    if (!m_pStatusBar)
        m_pStatusBar = new CQV_MivoStatusBarUI(this);
    if (!m_pProjectBar)
        m_pProjectBar = new CQV_MivoControlProjectBar(this);
    LoadMenus();
    // The sections' views and windows come from their layouts in the main window only.
    if (GetController())
        if (CQV_MivoPropertiesUI4* properties = GetPropertiesUI())
            properties->AttachToSideBar();
    m_DownloadManagerDialog.LoadDialog(GetAppInstance(), "CQVNS_MivoDownloadManagerWindowController", this, 2933);
    // The library's bar menus run the workspace's own commands.
    m_LibraryDialog.SetWorkspaceCommand([this](uint64_t code) {
        if (code == QV_FourCC("mSMy")) {
            ShowMissingDesigns();
            return true;
        }
        return RunCommand(code, nullptr);
    });
    // A click on a design or drawing in the library puts a copy at the placement point.
    m_LibraryDialog.SetPlaceEntry([this](CQV_MivoFileEntry* entry) {
        if (!entry)
            return false;
        entry->LoadPreview(nullptr);
        CQV_MivoObject* object = entry->GetPreviewImage(nullptr);
        return object && EnsureProjectForLibrary() && AddObjectToPage(object, kAddCopy | kAddAtPlacementPoint);
    });
    m_LibraryDialog.SetLibraryHost(&m_LibraryHost);
    m_LibraryDialog.SetFontManager(&m_FontManager);
    m_LibraryDialog.SetProjectManager(&m_ProjectManager);
    // The design page shows the design library the start-up just loaded.
    m_pCurrentManager = &m_LibraryManager;
    m_LibraryDialog.ShowManager(m_pCurrentManager);
    m_LibraryDialog.LoadDialog(GetAppInstance(), "CQVNS_MivoMyLibraryWindowController", this, 2165);
    m_LibraryDialog.Init(1);
    m_Clipboard.RegisterFormat("com.orvane.mivo.obj", QV_FourCC("Mvo4"));
    m_Clipboard.SetOwnerWindow(static_cast<CQV_Dialog*>(this));
    WatchClipboardForPaste();
    m_Printer.Init();
    return true;
}

bool CQV_MivoWorkspaceDialog::BuildMenus()
{
    if (!m_MenuBar.Create(this))
        return false;
    // The application menu (the first menu on Linux): its first item is the About item.
    CQV_Menu scratch;
    if (m_MenuBar.GetSubMenu(&scratch, 1))
        scratch.SetItemTextId(11189, 0, true);
    bool all = true;
    for (const auto& top : kTopMenus) {
        all = m_MenuBar.GetSubMenu(&m_Menus[top.nMember], top.nId) && all;
        // Each menu of the bar shows the state of the moment it opens; its submenus
        // open from it and share that state.
        m_Menus[top.nMember].m_pOnOpen = [](void* workspace) {
            static_cast<CQV_MivoWorkspaceUI*>(workspace)->RefreshMenuState();
        };
        m_Menus[top.nMember].m_pOnOpenContext = static_cast<CQV_MivoWorkspaceUI*>(this);
    }
    for (const MIVO_SUBMENU_PLACE& place : kSubmenuPlaces)
        all = m_Menus[place.nParent].GetSubMenu(place.nItem, &m_Menus[place.nMember]) && all;
    m_RecentMenu.Attach(&m_Menus[0], 25, 5000);
    // Text > Font, filled from the font list once the fonts are known.
    all = m_Menus[23].GetSubMenu(0, &m_FontMenu) && all;
    for (int64_t i = 0; i < 5; ++i)
        m_Menus[3].SetMenuItemImage(kBooleanImages[i], i);
    m_nPageMenuBaseCount = m_Menus[5].GetMenuItemCount();
    m_nCutterSubmenuBaseCount = m_Menus[30].GetMenuItemCount();
    return all;
}

void CQV_MivoWorkspaceDialog::SetupMenus()
{
    CQV_MivoWorkspaceUI::SetupMenus();
    // This partner bundle ships without the USB drivers.
    if (Mivo_GetInstallBundleCode() == 1)
        m_Menus[9].RemoveMenu(QV_FourCC("mUsb"), false);
    RebuildCutterMenu();
    OnCutterChanged(0);
    UpdateLoginMenu();
    RebuildLayoutMenu();
}

void CQV_MivoWorkspaceDialog::SetSplashText(unsigned long textId)
{
    if (CQV_XAppSplashScreen* splash = Mivo_GetSplashScreen())
        splash->SetMessageId(textId);
}

void CQV_MivoWorkspaceDialog::InstallFontFile()
{
    CQV_MivoChooseFileUI* chooser = NewChooseFileUI();
    if (!chooser)
        return;
    chooser->SetFontFilters();
    if (chooser->Run())
        InstallFontFromPath(chooser->m_Path);
    delete chooser;
}

bool Mivo_SelectLanguage(const char* pCode)
{
    const MIVO_INTERFACE_LANGUAGE* language = Mivo_FindLanguageByCode(pCode);
    CQV_Path resources;
    // English is the default table, not a language bundle.
    if (!language || std::strcmp(language->pCode, "EN") == 0 || !QV_GetBundleResourcePath(&resources)) {
        QV_UnloadLanguageBundle();
        return true;
    }
    CQV_Path folder;
    folder.SetPathInFolder(resources, (std::string("ui/") + language->pFolder).c_str());
    // Without the language's folder the texts stay English.
    if (!QV_LoadLanguageBundle(folder))
        QV_UnloadLanguageBundle();
    return true;
}
