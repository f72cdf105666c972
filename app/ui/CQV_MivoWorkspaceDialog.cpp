#include "app/ui/cutter/CQV_MivoDovrelKartoControllerDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoOptionsDialog.h"
#include "app/ui/CQV_MivoProjectInfoDialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>

#include "toolkit/graphics/CQV_MediaImporter.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoShareProjectDialog.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoEffectDialogs.h"
#include "app/ui/effects/CQV_MivoObjectDialogs.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "platform/QV_System.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/QV_Resources.h"

CQV_MivoWorkspaceDialog* g_pMivoWorkspace = nullptr;

namespace {

std::unique_ptr<CQV_LogFile>& StartupLogSlot()
{
    static std::unique_ptr<CQV_LogFile> s_Log;
    return s_Log;
}

// No store address is known to this copy: the store cannot be reached.
constexpr unsigned long kStoreUnreachableText = 3123;
constexpr unsigned long kShareWindowMissing = 25904;

// Tool code, status text, footer section, hints page, text tool.
const MIVO_TOOL_ROW kToolRows[] = {
    {0, 1133, 1, 1, false},   {1, 1134, 2, 2, false},  {2, 1135, 3, 4, true},   {3, 1136, 0, 4, true},
    {4, 0, 27, 4, true},      {6, 1137, 4, 5, false},  {7, 1138, 0, 6, false},  {8, 1139, 6, 7, false},
    {9, 1140, 5, 3, false},   {10, 0, 12, 0, false},   {11, 0, 11, 0, false},   {13, 0, 13, 0, false},
    {14, 0, 7, 0, false},     {15, 0, 14, 0, false},   {16, 0, 8, 0, false},    {17, 0, 9, 0, false},
    {18, 0, 10, 0, false},    {19, 0, 15, 0, false},   {20, 0, 25, 0, false},   {21, 0, 16, 0, false},
    {22, 0, 18, 0, false},    {23, 0, 19, 0, false},   {24, 0, 22, 0, false},   {25, 0, 21, 0, false},
    {26, 0, 17, 0, false},    {27, 0, 20, 0, false},   {28, 0, 24, 0, false},   {29, 0, 26, 4, true},
    {30, 0, 23, 0, false},
};

const MIVO_DIALOG_OPENER kOpeners[MIVO_OPEN_COUNT] = {
    {"CQVNS_MivoObjectMoveWindowController", 2117},
    {"CQVNS_MivoObjectRotateWindowController", 2118},
    {"CQVNS_MivoObjectScaleWindowController", 2119},
    {"CQVNS_MivoDuplicateWindowController", 2130},
    {"CQVNS_MivoShadowLayerWindowController", 2154},
    {"CQVNS_MivoRhinestoneWindowController", 2137},
    {"CQVNS_MivoLatticeWindowController", 2139},
    {"CQVNS_MivoTilingWindowController", 2960},
    {"IDD_BRIDGE", 2963},
    {"CQVNS_MivoSimplifyWindowController", 2131},
    {"CQVNS_MivoPageWindowController", 2106},
    {"CQVNS_MivoPublishLoginWindowController", 2174},
    {"CQVNS_MivoFxExtrudeWindowController", 2920},
    {"CQVNS_MivoAutotraceWindowController", 2964},
    {"CQVNS_MivoWifiManagerWindowController", 2955},
    {"CQVNS_MivoOptionsWindowController", 2109},
    {"CQVNS_MivoStoreWindowController", 2172},
};

// A marker file on the user's Desktop; empty when the Desktop cannot be found.
CQV_Path DesktopFile(const char* pName)
{
    CQV_Path path;
    if (!QV_GetDesktopFilePath(&path, pName))
        return CQV_Path();
    return path;
}

} // namespace

const MIVO_TOOL_ROW* Mivo_FindToolRow(int64_t tool)
{
    for (const MIVO_TOOL_ROW& row : kToolRows)
        if (row.nTool == tool)
            return &row;
    return nullptr;
}

const MIVO_DIALOG_OPENER& Mivo_GetDialogOpener(MIVO_OPENER which)
{
    return kOpeners[which >= 0 && which < MIVO_OPEN_COUNT ? which : 0];
}

CQV_LogFile* Mivo_GetStartupLog()
{
    return StartupLogSlot().get();
}

void Mivo_ClearStartupLog()
{
    StartupLogSlot().reset();
}

CQV_MivoWorkspaceDialog::CQV_MivoWorkspaceDialog()
    : m_LibraryDialog(this), m_MatControl(this), m_MatScrollView(this), m_FontMenu(this)
{
    g_pMivoWorkspace = this;
}

CQV_MivoWorkspaceDialog::~CQV_MivoWorkspaceDialog()
{
    // The process-wide registries hold objects made for this window: they go first.
    Mivo_ClearImporterRegistries();
    m_pMediaImporters = nullptr;
    Mivo_DeleteStrokeLists();
    CQV_MivoMatSizeList::DestroyAll();
    m_pMatSizeList = nullptr;
    delete m_pAuxObject;
    m_pAuxObject = nullptr;
    // The modeless windows made on first use.
    QV_DeleteDialog(m_pPublishDialog);
    m_pPublishDialog = nullptr;
    QV_DeleteDialog(m_pStoreDialog);
    m_pStoreDialog = nullptr;
}

bool CQV_MivoWorkspaceDialog::ForwardTextCommand(uint64_t command)
{
    int64_t result = 0;
    return OnCommand(command, &result) != 0;
}

int CQV_MivoWorkspaceDialog::OnSize(int64_t width, int64_t height)
{
    if (width == 0 || height == 0)
        return 0;
    m_ControlAnchors.ResizeTo(width, height);
    // The properties split bar sits 300 pixels above the side bar's bottom, never
    // closer than 50 pixels to its top.
    const CQV_Rect<long> side = m_SideBar.GetFrame();
    CQV_Rect<long> split = m_SplitBar.GetFrame();
    const long height0 = split.bottom - split.top;
    split.top = std::max(side.bottom - 300, side.top + 50);
    split.bottom = split.top + height0;
    m_SplitBar.SetFrame(split);
    m_SideBar.SetFrame(side);
    // A drag of the mat/properties bar keeps 300 points of mat and 150 of properties.
    m_SplitBar.SetDragLimits(300, std::max<int64_t>(301, width - 150 - m_SideBar.GetClientWidth()));
    // The welcome window covers the whole window.
    if (m_pWelcome)
        m_pWelcome->SetFrame(CQV_Rect<long>(0, 0, long(width), long(height)));
    // The mat's own resize has drawn what the new size uncovered: its picture is kept.
    m_MatControl.RedrawKeepingPicture();
    return 0;
}

bool CQV_MivoWorkspaceDialog::IsOptionKeyDown()
{
    return QV_IsOptionKeyDown();
}

void CQV_MivoWorkspaceDialog::ShowNotice(const char* pTitle, const char* pText)
{
    CQV_MessageBoxOptions options(GetParentWindow(), QV_MB_OK | QV_MB_INFORMATIONAL, nullptr, nullptr);
    Mivo_ShowMessageBox(&options, pTitle, "%s", pText);
}

void CQV_MivoWorkspaceDialog::ResetSettings()
{
    Mivo_GetAppSettings().Reset();
}

bool CQV_MivoWorkspaceDialog::ApplyStartupSwitches(CQV_LogFile* pLog)
{
    CQV_Path logMarker = DesktopFile("DoMivoLog.txt");
    CQV_Path resetMarker = DesktopFile("DoMivoReset.txt");
    const bool logFound = !logMarker.GetPathString().empty() && logMarker.FileExists();
    const bool resetFound = !resetMarker.GetPathString().empty() && resetMarker.FileExists();
    if (logFound || IsOptionKeyDown()) {
        ShowNotice("Init Log", "A file called MIVOLog.txt will be created on your Desktop");
        CQV_LogFile* log = pLog;
        if (!log) {
            StartupLogSlot() = std::make_unique<CQV_LogFile>();
            log = StartupLogSlot().get();
        }
        log->SetPath(DesktopFile("MIVOLog.txt"));
    }
    if (resetFound) {
        ShowNotice("Load Defaults", "Default settings will be loaded");
        ResetSettings();
        SignOut();
        OnAccountChanged();
    }
    if (logFound)
        logMarker.DeleteFile();
    if (resetFound)
        resetMarker.DeleteFile();
    return true;
}

void CQV_MivoWorkspaceDialog::RebuildFontMenu()
{
    m_FontMenu.Clear();
    if (CQV_MivoFontList* fonts = GetFontList())
        m_FontMenu.Fill(fonts->GetList(CQV_MivoFontList::kListAll));
    m_FontMenu.SetOwnerDraw();
}

void CQV_MivoWorkspaceDialog::SetStatusText(const char* pText)
{
    if (m_pStatusBar)
        m_pStatusBar->SetStatusText(0, pText);
}

void CQV_MivoWorkspaceDialog::SetStatusFormat(const char* pFormat, ...)
{
    CQV_String text;
    va_list args;
    va_start(args, pFormat);
    text.FormatV(pFormat ? pFormat : "", args);
    va_end(args);
    if (m_pStatusBar)
        m_pStatusBar->SetStatusText(1, text.GetString());
}

void CQV_MivoWorkspaceDialog::SetStatusPosition(double x, double y)
{
    if (m_pStatusBar)
        m_pStatusBar->SetStatusFormat(0, " %.2f, %.2f", x, y);
}

void CQV_MivoWorkspaceDialog::SaveStatusMessage()
{
    if (m_pStatusBar)
        m_pStatusBar->SaveStatusText(1);
}

void CQV_MivoWorkspaceDialog::RestoreStatusMessage()
{
    if (m_pStatusBar)
        m_pStatusBar->RestoreStatusText(1);
}

void CQV_MivoWorkspaceDialog::SetStatusZoom(double zoom)
{
    if (m_pStatusBar)
        m_pStatusBar->SetZoomText(zoom);
}

bool CQV_MivoWorkspaceDialog::PlaceSvgEntry(CQV_MivoFileEntry* pEntry, uint32_t flags, double x, double y)
{
    // The drawing was read into the entry when its picture was made; the page gets a copy.
    if (!pEntry || !pEntry->LoadPreview(nullptr))
        return false;
    CQV_MivoObject* drawing = pEntry->GetPreviewImage(nullptr);
    CQV_MivoObject* object = drawing ? drawing->Clone(0xFFFF, 0xFFFF) : nullptr;
    if (object && AddImportedObjects(object, flags, x, y))
        return true;
    delete object;
    return false;
}

bool CQV_MivoWorkspaceDialog::InsertDroppedItems(std::vector<CQV_MivoFileEntry*>* pItems, int64_t data,
                                                 int64_t context)
{
    if (!pItems)
        return false;
    if (pItems->empty())
        return true;
    m_DropData = data;
    m_DropContext = context;
    long vx = 0, vy = 0;
    m_MatControl.GetLastMousePoint(&vx, &vy);
    double x = 0, y = 0;
    m_MatControl.ViewToDocument(&x, &y, double(vx), double(vy));
    const size_t count = pItems->size();
    for (size_t i = 0; i < count; ++i) {
        CQV_MivoFileEntry* entry = (*pItems)[i];
        uint32_t flags = MIVO_DROP_MIDDLE;
        if (count == 1)
            flags = MIVO_DROP_SINGLE;
        else if (i == 0)
            flags = MIVO_DROP_FIRST;
        else if (i + 1 == count)
            flags = MIVO_DROP_LAST;
        // Only the first lands at the drop point; the others line up beside it.
        const double px = i == 0 ? x : 0, py = i == 0 ? y : 0;
        if (!entry)
            continue;
        if (entry->m_nKind == FILEENTRY_MIVO) {
            // The entry keeps its design; the document gets a copy of it.
            entry->LoadPreview(nullptr);
            CQV_MivoObject* design = entry->GetPreviewImage(nullptr);
            CQV_MivoObject* object = design ? design->Clone(0xFFFF, 0xFFFF) : nullptr;
            if (object && !AddImportedObjects(object, flags, px, py))
                delete object;
        } else if (entry->m_nKind == FILEENTRY_SVG) {
            PlaceSvgEntry(entry, flags, px, py);
        }
    }
    return true;
}

void CQV_MivoWorkspaceDialog::SetTool(int32_t tool, bool fitView)
{
    const MIVO_TOOL_ROW* row = Mivo_FindToolRow(tool);
    CQV_MivoPage* page = GetCurrentPage();
    // The tool being left finishes its edit first (a distortion becomes the objects'
    // geometry): the selection refreshed below must not take back an open edit.
    if (tool != int32_t(m_MatControl.GetToolId()))
        m_MatControl.DeactivateTools();
    // The arrow shows the selection's state before anything else changes.
    if (tool == 0 && page)
        OnSelectionChanged(&page->m_Selection, false);
    // Document tool data, the mat's switch and the footer's page.
    CQV_MivoWorkspaceUI::SetTool(tool);
    if (!row)
        return;
    if (row->nStatusTextId)
        SetStatusText(CQV_String(row->nStatusTextId).GetString());
    if (row->nFooterSection)
        m_Footer.ShowSection(row->nFooterSection);
    if (row->nHintsPage) {
        m_nHintsPage = row->nHintsPage;
        if (CQV_MivoPropertiesSectionUI4Hints* hints = m_Properties.GetHints())
            hints->ShowHint(row->nHintsPage);
    }
    if (row->bTextTool && Mivo_GetAppSettings().m_bAutoPropTabs)
        m_SideBar.ShowTextSection(true);
    if (tool == 8 && fitView)
        m_MatControl.SetZoom(m_MatControl.GetFitZoom());
}

void CQV_MivoWorkspaceDialog::OnSelectionChanged(CQV_MivoSelection* pSelection, bool force)
{
    // Empty texts go, the properties and the side bar follow (the logic's part).
    CQV_MivoWorkspaceUI::OnSelectionChanged(pSelection, force);
    m_Footer.UpdateFromSelection(pSelection);
    // The frame follows the selection; of the objects only what was added, removed or
    // moved with the change is drawn again. A change of which objects are selected moves
    // none, and unless it left texts empty (they go) removes none: the frame alone is
    // drawn, without a look at every object's place.
    if (!m_bHoldSelectionDraw) {
        const bool textsMayGo = pSelection && pSelection->GetCount() > 0 && pSelection->IsAllText();
        if (m_bSelectionOnlyChanged && !textsMayGo)
            m_MatControl.RepaintSelection();
        else
            m_MatControl.RepaintMovedObjects();
        // A change of the selection alone is drawn now: the command that made it has
        // nothing left to find on the page.
        if (m_bSelectionOnlyChanged)
            m_bCommandDrewMat = true;
    }
}

int64_t CQV_MivoWorkspaceDialog::RunDialog(CQV_Dialog* pDialog, MIVO_OPENER which)
{
    if (!pDialog)
        return -1;
    const MIVO_DIALOG_OPENER& opener = Mivo_GetDialogOpener(which);
    const int64_t answer = pDialog->DoModal(GetAppInstance(), opener.pController, this, opener.nDialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
    return answer;
}

int64_t CQV_MivoWorkspaceDialog::OpenLogicDialog(MIVO_OPENER which)
{
    CQV_Dialog* dialog = nullptr;
    switch (which) {
    case MIVO_OPEN_MOVE_OBJECTS:
        dialog = NewObjectMoveDialog();
        break;
    case MIVO_OPEN_ROTATE_OBJECTS:
        dialog = NewObjectRotateDialog();
        break;
    case MIVO_OPEN_SCALE_OBJECTS:
        dialog = NewObjectScaleDialog();
        break;
    case MIVO_OPEN_DUPLICATE:
        dialog = NewDuplicateDialog();
        break;
    case MIVO_OPEN_SHADOW_LAYER:
        dialog = NewShadowLayerDialog();
        break;
    case MIVO_OPEN_RHINESTONE:
        dialog = NewRhinestoneDialog();
        break;
    case MIVO_OPEN_LATTICE:
        dialog = NewLatticeDialog();
        break;
    case MIVO_OPEN_SIMPLIFY:
        dialog = NewSimplifyDialog();
        break;
    case MIVO_OPEN_PAGE:
        dialog = NewPageDialog(GetCurrentPage());
        break;
    default:
        // The logic makes no dialog of this kind.
        break;
    }
    return RunDialog(dialog, which);
}

int64_t CQV_MivoWorkspaceDialog::RunOptionsDialog(CQV_Dialog* pOptions)
{
    if (!pOptions)
        return -1;
    // Same codes in both: 0 inches, 1 millimetres, 2 centimetres.
    if (CQV_MivoData* document = GetCurrentData())
        Mivo_GetAppSettings().m_nLastMatUnits = document->m_Units;
    const bool samples = Mivo_GetAppSettings().m_bShowFontMenuSample;
    const int64_t answer = RunDialog(pOptions, MIVO_OPEN_OPTIONS);
    // The font menu's rows are made with or without their samples: a changed choice
    // shows the next time the menu opens, not at the next start.
    if (Mivo_GetAppSettings().m_bShowFontMenuSample != samples)
        RebuildFontMenu();
    return answer;
}

void CQV_MivoWorkspaceDialog::ShowPreferences(void*)
{
    RunOptionsDialog(new CQV_MivoOptionsDialog(this, &Mivo_GetAppSettings(), CQV_MivoOptionsDialog::kPageGeneral));
}

void CQV_MivoWorkspaceDialog::ShowExtrudeDialog()
{
    CQV_MivoPage* page = GetCurrentPage();
    if (page)
        RunDialog(NewExtrudeDialog(page), MIVO_OPEN_EXTRUDE);
}

CQV_MivoAutotrace4Dialog* CQV_MivoWorkspaceDialog::NewAutotraceDialog()
{
    return new CQV_MivoAutotrace4Dialog(this);
}

void CQV_MivoWorkspaceDialog::TraceBitmap()
{
    ShowAutotraceDialog();
}

int64_t CQV_MivoWorkspaceDialog::ShowAutotraceDialog()
{
    RunDialog(NewAutotraceDialog(), MIVO_OPEN_AUTOTRACE);
    return 0;
}

CQV_MivoWifiManagerDialog* CQV_MivoWorkspaceDialog::NewWifiManagerDialog()
{
    return new CQV_MivoWifiManagerDialog(this);
}

void CQV_MivoWorkspaceDialog::ShowWifiManager()
{
    RunDialog(NewWifiManagerDialog(), MIVO_OPEN_WIFI_MANAGER);
}

void CQV_MivoWorkspaceDialog::ShowModeless(CQV_Dialog* pWindow)
{
    if (!pWindow)
        return;
    pWindow->ShowWindow(true);
    pWindow->BringToFront();
}

void CQV_MivoWorkspaceDialog::SignOut()
{
    m_Account.Logout();
    // The kept token goes too, so the next start is signed out as well.
    Mivo_WriteAccountLogin(&Mivo_GetAppSettings(), nullptr, nullptr);
}

bool CQV_MivoWorkspaceDialog::OnAccountChanged()
{
    m_LibraryDialog.RefreshOnlineView();
    return true;
}

void CQV_MivoWorkspaceDialog::ShowStoreWindow(CQV_MivoStoreDialog* pDialog)
{
    if (!pDialog)
        return;
    pDialog->ShowWindow(true);
    pDialog->BringToFront();
}

CQV_MivoStoreDialog* CQV_MivoWorkspaceDialog::NewStoreDialog()
{
    CQV_MivoStoreDialog* store = CQV_MivoWorkspaceUI::NewStoreDialog();
    const MIVO_DIALOG_OPENER& opener = Mivo_GetDialogOpener(MIVO_OPEN_STORE);
    store->LoadDialog(GetAppInstance(), opener.pController, this, opener.nDialogNumber);
    store->SetWindowSize(840, 600);
    store->SetWindowOption(false);
    store->ShowWindow(true);
    return store;
}

void CQV_MivoWorkspaceDialog::ShowStore()
{
    if (Mivo_GetOnlineBaseAddress().GetLength() == 0) {
        ShowCommandMessage(10000, kStoreUnreachableText, QV_MB_OK);
        return;
    }
    OpenStore(true, nullptr);
}

void CQV_MivoWorkspaceDialog::ToggleStoreWindow()
{
    if (m_pStoreDialog) {
        m_pStoreDialog->ShowWindow(!m_pStoreDialog->IsWindowVisible());
        return;
    }
    OpenStore(true, nullptr);
}

void CQV_MivoWorkspaceDialog::OpenStore(bool signIn, const CQV_String* pAddress)
{
    if (m_pStoreDialog) {
        if (pAddress && pAddress->GetLength() > 0)
            m_pStoreDialog->Navigate(*pAddress);
        ShowStoreWindow(m_pStoreDialog);
        return;
    }
    m_pStoreDialog = CQV_MivoWorkspaceUI::NewStoreDialog();
    const MIVO_DIALOG_OPENER& opener = Mivo_GetDialogOpener(MIVO_OPEN_STORE);
    m_pStoreDialog->LoadDialog(GetAppInstance(), opener.pController, this, opener.nDialogNumber);
    m_pStoreDialog->SetWindowSize(950, 600);
    // Not resizable.
    m_pStoreDialog->SetWindowOption(false);
    ShowStoreWindow(m_pStoreDialog);
    const CQV_String& base = Mivo_GetOnlineBaseAddress();
    if (base.GetLength() == 0)
        return;
    CQV_String home(base);
    home.Append("/store.php?v2=1");
    const CQV_String query = signIn ? CQV_MivoOnlineAccountSession::BuildLoginQuery(m_Account) : CQV_String();
    // The sign-in texts go only to a secure address, and only in the request body.
    if (query.GetLength() > 0 && std::strncmp(base.GetString(), "https://", 8) == 0) {
        m_pStoreDialog->NavigatePost(home, query);
        return;
    }
    m_pStoreDialog->Navigate(pAddress && pAddress->GetLength() > 0 ? *pAddress : home);
}

void CQV_MivoWorkspaceDialog::ShowMainWindow()
{
    ShowWindow(true);
    BringToFront();
}

bool CQV_MivoWorkspaceDialog::AddImageImporters()
{
    // BMP, GIF, PNG, JPEG and TIFF, once per process.
    return RegisterImageImporters();
}

void CQV_MivoWorkspaceDialog::RebuildCutterMenu()
{
    CQV_Menu& menu = *GetCutterListMenu();
    for (int64_t i = 0; i < m_nCutterMenuCount; ++i)
        menu.RemoveMenu(uint64_t(QV_CUTTER_MENU_FIRST_ID + i), false);
    AppendCutterItems(&menu);
}

void CQV_MivoWorkspaceDialog::LayoutPanels(int64_t offset)
{
    m_MenuButton.OffsetFrame(-offset);
    m_MatScrollView.OffsetFrame(0, -offset);
    // The properties view takes the room the panels gave up.
    CQV_Rect<long> properties = m_PropertiesParent.GetFrame();
    properties.left -= long(offset);
    m_PropertiesParent.SetFrame(properties);
    // The parent view's cell in the window widens; the mat's narrows with it.
    if (QV_NATIVE_VIEW view = m_PropertiesParent.GetNativeHandle())
        QV_SetPropViewWidth(view, QV_GetPropViewFrame(view).Width() + offset);
    m_MatControl.UpdateView(0);
}

bool CQV_MivoWorkspaceDialog::ApplySettings(bool fromStartup)
{
    // Everything but the menus and the toolbar is the logic's.
    CQV_MivoWorkspaceUI::ApplySettings(fromStartup);
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    GetViewMenu()->CheckMenuItem(QV_FourCC("mDou"), false, settings.m_bOutlinesOnly);
    m_MatControl.ShowRulers(settings.m_bShowRulers, false);
    if (settings.m_bShowToolbar)
        m_MatControl.ShowToolbar(true);
    m_MatControl.UpdateView(0);
    return true;
}

void CQV_MivoWorkspaceDialog::ShowCutterController()
{
    Mivo_ShowDovrelKartoController(this);
}

void CQV_MivoWorkspaceDialog::ShowShareProject()
{
    auto dialog = std::make_unique<CQV_MivoShareProjectDialog>(this);
    const int64_t code =
        dialog->DoModal(QV_GetAppInstance(), "CQVNS_MivoShareProjectWindowController", GetParentWindow(), 2188, nullptr);
    dialog.reset();
    if (code < 0)
        ShowCommandMessage(10000, kShareWindowMissing, QV_MB_OK | QV_MB_WARNING);
}

void CQV_MivoWorkspaceDialog::ShowProjectInfo()
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    auto* dialog = new CQV_MivoProjectInfoDialog(this, document);
    dialog->DoModal(GetAppInstance(), CQV_MivoProjectInfoDialog::kControllerClass, this,
                    CQV_MivoProjectInfoDialog::kDialogNumber, nullptr);
    QV_DeleteDialog(dialog);
}
