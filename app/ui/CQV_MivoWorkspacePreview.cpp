// The cut preview mode of the workspace: the page laid out on the mat as a cut lays
// it out, the floating windows out of the way, the panels disabled, and the small
// options window that switches what the preview draws.

#include <algorithm>
#include <map>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/cut/CQV_MivoPreviewOptionsDialog4.h"
#include "app/ui/shell/CQV_MivoQuickbarUI.h"
#include "app/ui/canvas/CQV_MivoToolsPanel.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "platform/QV_System.h"

namespace {

constexpr int64_t kPreviewHidLibrary = 1;
constexpr int64_t kPreviewHidStore = 2;
constexpr int64_t kPreviewHidDownloads = 4;

// Where the library window stood when each workspace's preview set it aside. A window
// shown again without a place of its own is placed anew by the window manager, which
// forgets where the user had moved it.
std::map<const CQV_MivoWorkspaceUI*, QV_RECT>& PreviewLibraryPlaces()
{
    static std::map<const CQV_MivoWorkspaceUI*, QV_RECT> places;
    return places;
}

// A stored coordinate of the options window on one axis of the visible screen: below
// 0 or beyond the screen's extent it becomes 0.
int64_t PreviewClampAxis(int64_t stored, long extent)
{
    if (stored < 0 || stored > int64_t(extent))
        return 0;
    return stored;
}

// The options window goes beside the mat, where it hides none of the design: right of
// it, else left of it, else inside the mat's right edge, at the mat's top.
void PlaceBesideMat(CQV_Dialog& window, CQV_MivoControlMatUI& mat, const CQV_Rect<long>& screen)
{
    constexpr int64_t kGap = 8;
    QV_RECT frame;
    // The mat draws into a view of its own, which knows its place on the screen.
    const QV_RECT area = mat.GetViewBridge() ? mat.GetViewBridge()->GetViewScreenRect() : QV_RECT();
    window.GetWindowRect(&frame);
    const int64_t width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (area.right <= area.left || width <= 0)
        return;
    int64_t x = area.right + kGap;
    if (x + width > screen.right)
        x = area.left - kGap - width >= screen.left ? area.left - kGap - width : area.right - kGap - width;
    int64_t y = area.top + kGap;
    if (y + height > screen.bottom)
        y = std::max<int64_t>(screen.top, screen.bottom - height);
    window.SetWindowPosition(std::max<int64_t>(screen.left, x), y);
}

} // namespace

int64_t CQV_MivoWorkspaceUI::GetPreviewFlags() const
{
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    int64_t flags = 0;
    if (s.m_bShowPreviewNodes)
        flags |= 1;
    if (s.m_bShowPreviewRegMarks && Mivo_GetActiveCutterRegMarks(nullptr))
        flags |= 2;
    if (s.m_bShowPreviewCut)
        flags |= 4;
    if (s.m_bShowPreviewDraw)
        flags |= 8;
    if (s.m_bShowPreviewScore)
        flags |= 16;
    if (s.m_bShowPreviewPrint)
        flags |= 32;
    if (s.m_bShowPreviewPrintMargins)
        flags |= 64;
    return flags;
}

bool CQV_MivoWorkspaceUI::ShowPreview(int64_t flags)
{
    CQV_MivoData* document = GetCurrentData();
    CQV_MivoPage* page = document ? document->GetCurrentPage() : nullptr;
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (!page || !mat)
        return false;
    double left = document->GetCutAreaLeft(), right = document->GetCutAreaRight();
    double top = document->GetCutAreaTop(), bottom = document->GetCutAreaBottom();
    if (document->m_Orientation == 1) {
        std::swap(left, top);
        std::swap(right, bottom);
    }
    if (CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(document)) {
        marks->BuildMarks(document, page);
        flags |= 2;
    }
    ShowPreviewOptions();

    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    CQV_MivoCutJobObjects& cut = mat->GetCutPreviewLayout(0);
    cut.Clear();
    CQV_MivoCutJobObjects::SETTINGS layout;
    layout.bSimplifyWelds = s.m_bAutoSimplify;
    layout.fSimplifyThreshold = double(s.m_nAutoSimplifyThresh) / 100.0;
    layout.fSheetLeft = left;
    layout.fSheetRight = right;
    layout.fSheetTop = top;
    layout.fSheetBottom = bottom;
    cut.AddObjects(page);
    cut.AddPage(page);
    cut.Arrange(layout);
    CQV_MivoCutJobObjects& print = mat->GetCutPreviewLayout(1);
    print.Clear();
    mat->ShowCutPreview(cut, print, uint64_t(flags));
    return true;
}

void CQV_MivoWorkspaceUI::ShowPreviewOptions()
{
    // Opened again while open, it keeps what the first opening set aside.
    if (!m_pPreviewOptionsDialog)
        m_nPreviewHiddenWindows = 0;
    if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow(); library && library->IsWindowVisible()) {
        m_nPreviewHiddenWindows |= kPreviewHidLibrary;
        library->GetWindowRect(&PreviewLibraryPlaces()[this]);
        library->HideWindow();
    }
    if (CQV_MivoStoreDialog* store = GetStoreDialog(); store && store->IsWindowVisible()) {
        m_nPreviewHiddenWindows |= kPreviewHidStore;
        store->HideWindow();
    }
    if (m_DownloadManagerDialog.IsWindowVisible()) {
        m_nPreviewHiddenWindows |= kPreviewHidDownloads;
        m_DownloadManagerDialog.HideWindow();
    }

    GetFooter()->EnableWindow(false);
    SetPropertiesPreview(true);
    if (CQV_MivoToolsPanel* tools = GetToolsPanel())
        tools->EnableWindow(false);
    if (CQV_MivoQuickbarUI* quickbar = GetQuickbar())
        quickbar->EnableWindow(false);

    // One options window at a time.
    delete m_pPreviewOptionsDialog;
    m_pPreviewOptionsDialog = new CQV_MivoPreviewOptionsDialog4(this);
    m_pPreviewOptionsDialog->LoadDialog(GetAppInstance(), CQV_MivoPreviewOptionsDialog4::kController,
                                        GetParentWindow(), CQV_MivoPreviewOptionsDialog4::kDialogNumber);
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    CQV_Rect<long> screen;
    QV_GetMainScreenRect(&screen);
    if (s.m_nPreviewWindowX != -1 && s.m_nPreviewWindowY != -1)
        m_pPreviewOptionsDialog->SetWindowPosition(PreviewClampAxis(s.m_nPreviewWindowX, screen.right - screen.left),
                                                   PreviewClampAxis(s.m_nPreviewWindowY, screen.bottom - screen.top));
    else if (CQV_MivoControlMatUI* mat = GetMatControl())
        PlaceBesideMat(*m_pPreviewOptionsDialog, *mat, screen);
    m_pPreviewOptionsDialog->ShowWindow(true);
}

void CQV_MivoWorkspaceUI::ClosePreview(bool)
{
    if (m_pPreviewOptionsDialog) {
        CQV_MivoPreviewOptionsDialog4* dialog = m_pPreviewOptionsDialog;
        m_pPreviewOptionsDialog = nullptr;
        delete dialog;
        if (CQV_MivoControlMatUI* mat = GetMatControl())
            mat->EndPreview();
    }
    if (m_nPreviewHiddenWindows & kPreviewHidLibrary)
        if (CQV_MivoMyLibraryDialog* library = GetLibraryWindow()) {
            library->ShowWindow(true);
            if (auto place = PreviewLibraryPlaces().find(this); place != PreviewLibraryPlaces().end())
                library->SetWindowPosition(place->second.left, place->second.top);
        }
    PreviewLibraryPlaces().erase(this);
    if (m_nPreviewHiddenWindows & kPreviewHidStore)
        if (CQV_MivoStoreDialog* store = GetStoreDialog())
            store->ShowWindow(true);
    if (m_nPreviewHiddenWindows & kPreviewHidDownloads)
        m_DownloadManagerDialog.ShowWindow(true);
    m_nPreviewHiddenWindows = 0;

    GetFooter()->EnableWindow(true);
    if (CQV_MivoToolsPanel* tools = GetToolsPanel())
        tools->EnableWindow(true);
    if (CQV_MivoQuickbarUI* quickbar = GetQuickbar())
        quickbar->EnableWindow(true);
    SetPropertiesPreview(false);
}
