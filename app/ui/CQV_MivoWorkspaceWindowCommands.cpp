// The window layer's command handler: the menus built at run time, then the
// logic's table, then the commands that only the window can carry out.

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/ui/Mivo_InstallConfig.h"
#include "app/ui/cutter/CQV_MivoInstallUsbDriverDialog.h"
#include "app/bridges/CQV_MivoMenuButtonBridge.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/Mivo_InterfaceLanguages.h"
#include "app/ui/Mivo_SupportReport.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "platform/QV_SystemInfo.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/core/QV_SafeWrite.h"

namespace {

constexpr int64_t kWindowFontFirstId = 7000;
constexpr int64_t kWindowLayoutFirstId = 6000;
constexpr int64_t kWindowPageFirstId = 6500;
// The saved layouts are numbered 100 + index in "current_workspace".
constexpr int64_t kSavedLayoutNumberBase = 100;
// Mode of the font change through the font menu.
constexpr int64_t kFontMenuMode = 9;

constexpr const char* kHelpFileName = "Pexa 3 Help";
constexpr const char* kSupportReportName = "MIVO_SysInfo.txt";
constexpr unsigned long kSupportReportCollecting = 22400;

// The code of four characters given as text.
uint64_t WindowCode(const char* p)
{
    return (uint64_t(uint8_t(p[0])) << 24) | (uint64_t(uint8_t(p[1])) << 16) | (uint64_t(uint8_t(p[2])) << 8) |
           uint64_t(uint8_t(p[3]));
}

bool IsCommandIn(uint64_t command, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [command](const char* code) { return WindowCode(code) == command; });
}

// Whether the code is one of a numbered family ("mSz " with '1' .. '7': 'mSz1' .. 'mSz7').
bool IsNumberedCommand(uint64_t command, const char* pFamily, char first, char last)
{
    const char digit = static_cast<char>(command & 0xFF);
    return (command >> 8) == (WindowCode(pFamily) >> 8) && digit >= first && digit <= last;
}

} // namespace

int CQV_MivoWorkspaceDialog::OnCommand(uint64_t command, int64_t* pParam)
{
    if (CQV_Path* recent = m_RecentMenu.GetPathForCommand(command)) {
        const CQV_Path path = *recent;
        OpenFile(path, 0);
        return 1;
    }
    if (m_RecentMenu.RunClearCommand(command)) {
        m_RecentMenu.CopyListTo(Mivo_GetAppSettings().m_RecentProjects);
        return 1;
    }
    const auto id = static_cast<int64_t>(command);
    if (ApplyFontItem(id) || ApplySavedLayoutItem(id) || SelectCutter(id))
        return 1;
    if (CQV_MivoWorkspaceUI::OnCommand(command, pParam))
        return 1;
    return RunWindowCommand(command) ? 1 : 0;
}

bool CQV_MivoWorkspaceDialog::ApplyFontItem(int64_t commandId)
{
    CQV_MivoFontList* fonts = GetFontList();
    if (!fonts || commandId < kWindowFontFirstId ||
        commandId >= kWindowFontFirstId + fonts->GetCount(CQV_MivoFontList::kListAll))
        return false;
    SetFont(fonts->GetAt(commandId - kWindowFontFirstId, CQV_MivoFontList::kListAll), kFontMenuMode);
    m_MatControl.EndEditing();
    return true;
}

bool CQV_MivoWorkspaceDialog::ApplySavedLayoutItem(int64_t commandId)
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const auto count = static_cast<int64_t>(settings.GetLayoutCount());
    if (commandId < kWindowLayoutFirstId || commandId >= kWindowLayoutFirstId + count)
        return false;
    const int64_t index = commandId - kWindowLayoutFirstId;
    settings.m_nCurrentWorkspace = static_cast<long>(kSavedLayoutNumberBase + index);
    ApplyLayout(settings.GetLayout(index));
    if (settings.m_bAutoScaleMatToFitWindow)
        ZoomToFit();
    m_MatControl.EndEditing();
    return true;
}

bool CQV_MivoWorkspaceDialog::RunWindowCommand(uint64_t command)
{
    if (IsCommandIn(command, {"mlEN", "mlDE", "mlES", "mlFR", "mlIT", "mlNL", "mlPT", "mlZH", "mlD1"})) {
        SelectInterfaceLanguage(command);
        return true;
    }
    if (IsCommandIn(command, {"mMCb", "mMCc", "mMCe", "mMCg", "mMCh", "mMCo", "mMCp", "mMCr", "mMCv", "mMCx",
                              "mMGc", "mMGp", "mMKk", "mMKo", "mMUc", "mMVx"})) {
        m_MatControl.UpdateView(QV_MAT_UPDATE_MAT);
        return true;
    }
    // Answered here without an action; the update check has its own menu action.
    if (IsCommandIn(command, {"mNsh", "mPra", "mWpl", "mUpd"}))
        return true;
    if (command == QV_FourCC("mUsb")) {
        CQV_MivoInstallUsbDriverDialog dialog(Mivo_GetInstallBundleCode());
        dialog.DoModal(GetAppInstance(), CQV_MivoInstallUsbDriverDialog::kController, GetParentWindow(),
                       CQV_MivoInstallUsbDriverDialog::kDialogNumber, nullptr);
        return true;
    }
    if (command == QV_FourCC("mPst")) {
        PasteInPlace();
        return true;
    }
    if (command == QV_FourCC("mPsf")) {
        PasteToFill();
        return true;
    }
    if (IsCommandIn(command, {"mN2C", "mN2E", "mN2P", "mN2S", "mDWM"})) {
        RunLogicCommand(command);
        return true;
    }
    if (IsCommandIn(command, {"mMoH", "mMoV"})) {
        SetOrientation(command);
        return true;
    }
    if (IsCommandIn(command, {"mVSs", "mVSt"})) {
        RunViewHook(command);
        return true;
    }
    if (IsNumberedCommand(command, "mPz ", '1', '7')) {
        SetMaterialSizePreset(command);
        return true;
    }
    if (IsNumberedCommand(command, "mSz ", '1', '7')) {
        SetMatSizePreset(command);
        return true;
    }
    if (IsNumberedCommand(command, "mTs ", '0', '9') || command == QV_FourCC("mTso")) {
        SetTextSizeCommand(command);
        return true;
    }

    if (command == QV_FourCC("abou")) {
        CQV_XAppAboutBoxSettings settings;
        settings.nImageResourceId = 130;
        settings.nMajorVersion = 3;
        settings.nMinorVersion = 3;
        settings.nTextX = 20;
        settings.strTitle.LoadString(11189);
        settings.strImageName = "splash_pexa.png";
        RunAboutBox(settings);
    } else if (command == QV_FourCC("bPgm")) {
        RefillPageBarMenu();
    } else if (command == QV_FourCC("help")) {
        OpenHelpFile();
    } else if (command == QV_FourCC("mFrm")) {
        OpenServiceAddress("/forum", 3031);
    } else if (command == QV_FourCC("mVid")) {
        OpenServiceAddress("/tutorials", 3031);
    } else if (command == QV_FourCC("mSup")) {
        OpenServiceAddress("/contact", 3097);
    } else if (command == QV_FourCC("mSys")) {
        WriteSupportReport();
    } else if (command == QV_FourCC("mCon")) {
        ShowCutterController();
    } else if (command == QV_FourCC("mLct")) {
        AddLibraryFile();
    } else if (command == QV_FourCC("mNdt")) {
        ShowPathDetails();
    } else if (command == QV_FourCC("mWNt")) {
        ShowProjectInfo();
    } else if (command == QV_FourCC("mShr")) {
        // Only a saved project can be shared.
        if (SaveProject())
            ShowShareProject();
    } else if (command == QV_FourCC("mPbC")) {
        ShowPublishEditor();
    } else if (command == QV_FourCC("mOxx")) {
        PassCommandToTool(command);
    } else if (command == QV_FourCC("mPrO")) {
        OnToggleOption();
    } else if (command == QV_FourCC("mTlf")) {
        InstallFontFile();
    } else if (command == QV_FourCC("mWka")) {
        ApplyLayoutPresetOf(1);
        if (Mivo_GetAppSettings().m_bAutoScaleMatToFitWindow)
            ZoomToFit();
    } else if (command == QV_FourCC("mWkb")) {
        ApplyLayoutPresetOf(0);
        if (Mivo_GetAppSettings().m_bAutoScaleMatToFitWindow)
            ZoomToFit();
    } else if (command == QV_FourCC("mWkm")) {
        ManageLayouts();
    } else if (command == QV_FourCC("mWks")) {
        SaveLayout();
    } else if (command == QV_FourCC("mWlb")) {
        ToggleLibraryWindow();
    } else if (command == QV_FourCC("page")) {
        OnPageSetup();
    } else if (command == QV_FourCC("prnt")) {
        PrintPage(nullptr);
    } else if (command == QV_FourCC("quit")) {
        CloseProject(3, nullptr, 0);
    } else {
        return false;
    }
    return true;
}

void CQV_MivoWorkspaceDialog::OnToggleOption()
{
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    settings.m_bPrintOutlinesOnly = !settings.m_bPrintOutlinesOnly;
    if (CQV_Menu* menu = GetFileMenu())
        menu->CheckMenuItem(QV_FourCC("mPrO"), false, settings.m_bPrintOutlinesOnly);
}

bool CQV_MivoWorkspaceDialog::OnPageSetup()
{
    CQV_Printer* printer = GetPrinter();
    return printer && printer->PageSetup(GetParentWindow());
}

void CQV_MivoWorkspaceDialog::SelectInterfaceLanguage(uint64_t command)
{
    const MIVO_INTERFACE_LANGUAGE* language = Mivo_FindLanguageByCommand(command);
    if (!language || !Mivo_LanguageFolderExists(*language))
        return;
    // Takes effect at the next start; nothing is reloaded now.
    Mivo_GetAppSettings().m_strLangCode.SetString(language->pCode);
    TickLanguageMenu();
    ShowCommandMessage(3192, 3193, QV_MB_OK | QV_MB_INFORMATIONAL);
}

void CQV_MivoWorkspaceDialog::OpenHelpFile()
{
    CQV_Path path;
    const CQV_String& language = Mivo_GetAppSettings().m_strLangCode;
    if (language.GetLength() > 0 && !language.IsEqual("EN", true)) {
        char name[64];
        std::snprintf(name, sizeof(name), "%s %s.pdf", kHelpFileName, language.GetString());
        if (!QV_GetApplicationFolderPath(&path, name) || !path.FileExists())
            path = CQV_Path();
    }
    if (path.GetPathString().empty())
        QV_GetApplicationFolderPath(&path, (std::string(kHelpFileName) + ".pdf").c_str());
    // A help file that is missing or that no program opens is told, as the links are.
    if (!path.FileExists()) {
        ShowCommandMessage(10000, 3034, QV_MB_OK, path.GetPathText());
        return;
    }
    if (!OpenExternalFile(path))
        ShowCommandMessage(10000, 3033, QV_MB_OK, path.GetPathText());
}

void CQV_MivoWorkspaceDialog::OpenServiceAddress(const char* pPage, unsigned long failTextId)
{
    const CQV_String& base = Mivo_GetOnlineBaseAddress();
    const std::string address = base.GetLength() > 0 ? std::string(base.GetString()) + pPage : std::string();
    if (address.empty() || !OpenExternalAddress(address.c_str()))
        ShowCommandMessage(10000, failTextId, QV_MB_OK | QV_MB_WARNING);
}

void CQV_MivoWorkspaceDialog::WriteSupportReport()
{
    CQV_Path target;
    if (!QV_GetDesktopFilePath(&target, kSupportReportName)) {
        ShowCommandMessage(10000, 3050, QV_MB_OK | QV_MB_WARNING);
        return;
    }
    std::string text = "MIVO: 3;3\n";
    CQV_Path app;
    QV_GetBundleFolderPath(&app);
    text += "[App]: " + app.GetPathString() + "\n";
    CQV_Path desktop;
    QV_GetDesktopFolderPath(&desktop);
    text += "[Desktop] " + desktop.GetPathString() + "\n";
    if (!AppendSupportReportSections(&text))
        return;
    // A failed write leaves the earlier report as it was and no half report.
    std::error_code ec;
    if (!qv_safe::WriteFileAtomically(target.GetPathString(), text.data(), text.size(), ec)) {
        ShowCommandMessage(10000, 3050, QV_MB_OK | QV_MB_WARNING);
        return;
    }
    ShowCommandMessage(3048, 3049, QV_MB_OK | QV_MB_INFORMATIONAL);
}

bool CQV_MivoWorkspaceDialog::AppendSupportReportSections(std::string* pText)
{
    // The document and the screen are the window's: read here. The machine's sections run
    // programs and read the disks, on a worker behind the progress window.
    std::string data;
    Mivo_WriteDataSection(GetCurrentData(), &data);
    CQV_Rect<long> screen;
    QV_GetMainScreenRect(&screen);
    Mivo_SetSupportScreen(screen.right - screen.left, screen.bottom - screen.top, QV_GetMainScreenDepth());
    std::string system, devices;
    auto collect = [&](CQV_MivoProgress&) {
        Mivo_WriteSystemSection(&system);
        Mivo_WriteFtdiSection(&devices);
        Mivo_WriteComSection(&devices);
        Mivo_WriteUsbPrintSection(&devices);
        Mivo_WriteMacUsbSection(&devices);
        Mivo_WriteMacUsbIoSection(&devices);
    };
    if (!RunOnWorker(CQV_String(kSupportReportCollecting), collect))
        return false;
    *pText += system + data + devices;
    return true;
}

void CQV_MivoWorkspaceDialog::ShowPublishEditor()
{
    if (!m_pPublishDialog) {
        m_pPublishDialog = new CQV_MivoPublishDialog(this);
        m_pPublishDialog->LoadDialog(GetAppInstance(), "IDD_PUBLISH_EDITOR", GetParentWindow(), 2169);
    }
    ShowModeless(m_pPublishDialog);
}

void CQV_MivoWorkspaceDialog::RefillPageMenuButton()
{
    CQV_MivoMenuButtonBridge* menu = m_MenuButton.GetMenuBridge();
    if (!menu)
        return;
    menu->RemoveAllItems();
    menu->AppendItem(QV_FourCC("mPgn"), CQV_String(1129ul).GetString());
    menu->AppendItem(QV_FourCC("mPgd"), CQV_String(1130ul).GetString());
    menu->AppendSeparator();
    CQV_MivoData* document = GetCurrentData();
    menu->EnableItem(QV_FourCC("mPgn"), false, document != nullptr);
    menu->EnableItem(QV_FourCC("mPgd"), false, document != nullptr && document->GetPageCount() > 1);
    if (!document)
        return;
    const int64_t current = document->GetCurrentPageIndex();
    for (int64_t i = 0; i < document->GetPageCount(); ++i) {
        CQV_MivoPage* page = document->GetPage(i);
        if (!page)
            continue;
        const uint64_t id = uint64_t(kWindowPageFirstId + i);
        menu->AppendItem(id, page->m_Name.GetString());
        menu->CheckItem(id, false, i == current);
    }
}

void CQV_MivoWorkspaceDialog::RefillPageBarMenu()
{
    m_PageMenu.RemoveAllMenuItems();
    m_PageMenu.AppendMenu(QV_FourCC("mPgn"), CQV_String(1129ul), 0, 0, 0, false);
    m_PageMenu.AppendMenu(QV_FourCC("mPgd"), CQV_String(1130ul), 0, 0, 0, false);
    m_PageMenu.AppendSeparator();
    if (CQV_MivoData* document = GetCurrentData()) {
        for (int64_t i = 0; i < document->GetPageCount(); ++i) {
            if (CQV_MivoPage* page = document->GetPage(i))
                m_PageMenu.AppendMenu(uint64_t(kWindowPageFirstId + i), page->m_Name, 0, 0, 0, false);
        }
    }
    RefreshPageSwitch();
}

void CQV_MivoWorkspaceDialog::AddLibraryFile()
{
    CQV_Path chosen;
    if (!ChooseLibraryFile(&chosen))
        return;
    const CQV_Path& library = Mivo_GetAppSettings().m_UserLibraryPath;
    if (!chosen.CopyFileTo(library, nullptr, true))
        ShowCommandMessage(10000, 3039, QV_MB_OK | QV_MB_WARNING);
}

int64_t CQV_MivoWorkspaceDialog::RunAboutBox(const CQV_XAppAboutBoxSettings& settings)
{
    CQV_XAppAboutBox about(settings);
    return about.DoModal(GetAppInstance(), "CQVNS_MivoAboutBoxWindowController", GetParentWindow(), 0, nullptr);
}

void CQV_MivoWorkspaceDialog::ShowCommandMessage(unsigned long titleId, unsigned long textId, uint64_t flags,
                                                 const char* pArgument)
{
    CQV_MessageBoxOptions options(GetParentWindow(), flags, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&options, titleId, textId, pArgument ? pArgument : "");
}

bool CQV_MivoWorkspaceDialog::OpenExternalAddress(const char* pAddress)
{
    return QV_OpenURL(pAddress);
}

bool CQV_MivoWorkspaceDialog::OpenExternalFile(const CQV_Path& path)
{
    return QV_OpenFileWithSystem(path);
}

bool CQV_MivoWorkspaceDialog::ChooseLibraryFile(CQV_Path* pPath)
{
    CQV_FileDialogSettings settings;
    const char* patterns[] = {"*.lcut2"};
    settings.m_Filters.AddFilter("MIVO Library (*.lcut2)", 1, patterns, kQV_FilterAppend);
    CQV_FileDialogResult result;
    CQV_FileDialog panel(CQV_FileDialog::kModeOpen);
    if (!panel.DoModal(&settings, &result) || !result.m_bValid)
        return false;
    *pPath = result.m_Path;
    return true;
}
