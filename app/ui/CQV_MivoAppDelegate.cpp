#include "app/ui/CQV_MivoAppDelegate.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/cutting/models/CQV_MivoCutterCatalogue.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_CutPlugin.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "app/ui/Mivo_InstallConfig.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "platform/QV_System.h"
#include "toolkit/core/QV_Resources.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

namespace {

constexpr const char* kAppTempFolderName = "_pexa3";
constexpr const char* kMakerFolderName = "Orvane";
constexpr unsigned long kErrorTitleId = 10000;
constexpr unsigned long kTempFolderFailedTextId = 10510;

CQV_Dialog* MakeMivoWorkspace()
{
    return new CQV_MivoWorkspaceDialog5;
}

void ScrollMivoMat(CQV_Dialog* pWorkspace, long x, long y)
{
    if (auto* workspace = dynamic_cast<CQV_MivoWorkspaceUI*>(pWorkspace))
        workspace->SetMatScrollPosition(x, y);
}

// The workspace's dialogs behind the main window's panels; a panel not built yet
// keeps its placeholder.
CQV_Dialog* MivoPanelDialog(CQV_Dialog* pWorkspace, QV_WORKSPACE_PANEL panel)
{
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceUI*>(pWorkspace);
    if (!workspace)
        return nullptr;
    switch (panel) {
    case kQV_PanelQuickbar:
        return workspace->GetQuickbar();
    case kQV_PanelTools:
        return workspace->GetToolsPanel();
    case kQV_PanelStatusBar:
        return workspace->GetStatusBar();
    case kQV_PanelFooter:
        return workspace->GetFooter();
    default:
        return nullptr;
    }
}

// The maker's per-user data folder, where the settings keep theirs too.
CQV_Path MakerDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return CQV_Path((base + "/" + kMakerFolderName).c_str());
}

// The user's own cutters start with the default models; the stored list, read with the
// settings, replaces them.
void SetUpCutterLists()
{
    CQV_MivoCutterList* user = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!user)
        user = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!catalogue)
        catalogue = Mivo_CreateCutterList(QV_CUTTER_LIST_CATALOGUE);
    if (!user || !catalogue)
        return;
    Mivo_SetBundleCode(Mivo_GetInstallBundleCode());
    if (catalogue->GetCount() == 0) {
        Mivo_AddDefaultCutters(catalogue);
        // Cutters described by plug-ins: one fixed folder of the user's own data.
        CQV_Path plugins;
        plugins.SetPathInFolder(MakerDataFolder(), "CutPlugins");
        Mivo_AddCutPluginCutters(catalogue, plugins);
    }
    Mivo_FillWithDefaultCutters(user);
}

} // namespace

void Mivo_ReleaseCutterLists()
{
    // The user's list shares the catalogue's cutters; the catalogue owns them.
    if (CQV_MivoCutterList* user = Mivo_FindCutterList(QV_CUTTER_LIST_USER))
        user->Clear(false);
    if (CQV_MivoCutterList* catalogue = Mivo_FindCutterList(QV_CUTTER_LIST_CATALOGUE))
        catalogue->Clear(true);
}

void Mivo_InstallWorkspaceHooks()
{
    QV_SetWorkspaceFactory(&MakeMivoWorkspace);
    QV_SetMatScrollHook(&ScrollMivoMat);
    QV_SetWorkspacePanelHook(&MivoPanelDialog);
}

CQV_MivoAppDelegate::CQV_MivoAppDelegate() = default;

CQV_MivoAppDelegate::~CQV_MivoAppDelegate()
{
    QV_ReleaseMainWindowContent();
    Mivo_WaitForAbandonedExports();
    Mivo_WaitForLeftPdfReads();
}

CQV_Path CQV_MivoAppDelegate::InstallConfigPath() const
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    CQV_Path path;
    if (!ec)
        path.SetPath((exe.parent_path() / "Installer.xml").c_str());
    return path;
}

CQV_Path CQV_MivoAppDelegate::SetupLanguagePath()
{
    CQV_Path setup;
    setup.SetPathInFolder(MakerDataFolder(), "Setup");
    CQV_Path path;
    path.SetPathInFolder(setup, "Setup_Lang.xml");
    return path;
}

void CQV_MivoAppDelegate::DidFinishLaunching()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // With two empty texts, as the system object asks nothing more of this program.
    QV_SystemInit(CQV_SystemInitSettings{});

    // A missing temporary folder is reported, and start-up goes on without it.
    if (!QV_CreateAppTempFolder(kAppTempFolderName))
        Mivo_MessageBoxId(nullptr, kErrorTitleId, kTempFolderFailedTextId, int(QV_GetTempFolderStatus()));
    CQV_Path import;
    import.SetPathInFolder(MakerDataFolder(), "Import");
    std::error_code ec;
    std::filesystem::create_directories(import.GetPathString(), ec);
    if (ec)
        spdlog::warn("cannot create the data folder {}: {}", import.GetPathString(), ec.message());

    QV_LoadDefaultStringBundle();
    CQV_Path temp;
    if (QV_GetAppTempFolderPath(&temp))
        settings.m_ImportPath.SetPathInFolder(temp, "Import");

    m_bInstallConfigRead = Mivo_ReadInstallConfig(InstallConfigPath());
    Mivo_LoadLanguageCode(&settings);
    // The installer's language choice wins over the stored one, once.
    Mivo_ReadSetupLanguage(&settings, SetupLanguagePath());
    Mivo_SelectLanguage(settings.m_strLangCode.GetString());
    // The settings read below hold the stored code again; the one chosen here stays.
    const CQV_String language = settings.m_strLangCode;

    SetUpCutterLists();
    if (!CQV_MivoMatSizeList::Create(nullptr))
        spdlog::debug("custom mat sizes made earlier in this process");
    Mivo_LoadSettings(&settings);
    settings.m_strLangCode = language;
    if (settings.m_bFirstRun && m_bInstallConfigRead)
        Mivo_ApplyInstallPresets(&settings);
    // The mat fills at the opacity the Document section shows.
    Mivo_SetOptionPercent(double(settings.m_nWorkspaceAlphaFill) / 100);
    // Imported drawings read their user units at the stored resolution.
    Mivo_SetSvgDpi(double(settings.GetSvgDpi()));

    CQV_XAppSplashScreenSettings splash;
    splash.nMajorVersion = 3;
    splash.nMinorVersion = 3;
    splash.nTextX = 10;
    splash.nTextYOffset = 20;
    splash.nReserved1 = 0;
    splash.nReserved2 = 10;
    splash.nMessageBandCenter = 200;
    splash.strImageName = "splash_pexa.png";
    m_SplashScreenWindowController = std::make_unique<CQV_XAppSplashScreen>(splash);
    if (m_SplashScreenWindowController->LoadDialog(QV_GetAppInstance(), "CQVNS_MivoSplashScreenWindowController", nullptr, 0))
        m_SplashScreenWindowController->ShowWindow(true);
}

bool CQV_MivoAppDelegate::LoadMainWindow(void* pNativeWindow)
{
    if (m_pWorkspaceFactory)
        QV_SetWorkspaceFactory(m_pWorkspaceFactory);
    if (QV_InstallMainWindowContent(pNativeWindow))
        return true;
    spdlog::error("the main window's layout or workspace could not be made");
    return false;
}

void CQV_MivoAppDelegate::HideSplashScreen()
{
    if (m_SplashScreenWindowController)
        m_SplashScreenWindowController->HideWindow();
    m_SplashScreenWindowController.reset();
}

void CQV_MivoAppDelegate::StartWorkspace()
{
    if (CQV_MivoWorkspaceUI* workspace = GetWorkspace())
        workspace->Start();
}

void CQV_MivoAppDelegate::OpenFile(const CQV_Path& path)
{
    // Projects open; pictures and drawings, whatever the case of their names, are imported.
    if (CQV_MivoWorkspaceUI* workspace = GetWorkspace())
        workspace->OpenGivenFile(path);
}

bool CQV_MivoAppDelegate::ShouldClose()
{
    CQV_MivoWorkspaceUI* workspace = GetWorkspace();
    return !workspace || workspace->Exit();
}

void CQV_MivoAppDelegate::WillTerminate()
{
    HideSplashScreen();
    QV_ReleaseMainWindowContent();
    Mivo_ReleaseCutterLists();
    // A cancelled export may have left cairo finishing a file it then drops, and a
    // cancelled PDF read the reader loading a file.
    Mivo_WaitForAbandonedExports();
    Mivo_WaitForLeftPdfReads();
    QV_SystemRelease();
}

CQV_MivoWorkspaceUI* CQV_MivoAppDelegate::GetWorkspace() const
{
    return dynamic_cast<CQV_MivoWorkspaceUI*>(QV_GetMainWorkspace());
}
