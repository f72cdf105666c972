// The workspace layouts of the window layer: the two built-in arrangements, saving
// the present one under a name, and restoring a saved one.

#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "app/ui/CQV_MivoWorkspaceLayoutDialogs.h"
#include "app/ui/CQV_MivoProjectInfoDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "platform/QV_System.h"

namespace {

// Layout i has the menu id 6000 + i. The ids must run without a gap, as RebuildLayoutMenu finds
// the old items by counting up from here.
constexpr int64_t kLayoutItemFirstId = 6000;
// The Window menu's workspace submenu.
constexpr int kLayoutMenuMember = 13;
constexpr int64_t kPresetLibraryHeight = 300;

// Turns a position and a size, the form in which layouts are stored, into edges: 100, 50, 300, 200
// gives right 400 and bottom 250. CaptureLayout does the reverse.
QV_RECT RectOf(int64_t x, int64_t y, int64_t w, int64_t h)
{
    QV_RECT r;
    r.left = x;
    r.top = y;
    r.right = x + w;
    r.bottom = y + h;
    return r;
}

} // namespace

void CQV_MivoWorkspaceDialog::ApplyLayoutPresetOf(int preset)
{
    Mivo_GetAppSettings().m_nCurrentWorkspace = preset;
    CQV_Rect<long> screen;
    QV_GetMainScreenRect(&screen);
    const int64_t width = screen.right - screen.left;
    const int64_t height = screen.bottom - screen.top;
    CQV_MivoData* document = GetCurrentData();
    // Without a document the windows and the side bar are still arranged.
    if (document) {
        document->SetUnits(0);
        document->SetOrientation(1, false);
    }
    // An empty screen rectangle leaves both windows where they are; the rest of the preset still
    // applies.
    if (width > 0 && height > 0) {
        // The library takes the right half of the screen's bottom strip. On a 1920 by 1080 screen
        // at 0, 0 it starts at 960, 780 and is 960 by 300. Subtracting width / 2 gives an odd
        // pixel to the library: 1921 wide means x 960 and width 961, which still ends at the
        // screen's edge.
        m_LibraryDialog.SetWindowRect(RectOf(screen.left + width / 2, screen.top + height - kPresetLibraryHeight,
                                             width - width / 2, kPresetLibraryHeight));
        QV_RECT main;
        main.left = screen.left;
        main.top = screen.top;
        main.right = screen.left + width;
        main.bottom = screen.bottom;
        SetWindowRect(main);
    }
    ShowLibraryWindow(true);
    if (document)
        UpdateOrientation(document->m_Orientation);
    // Only preset 1 sets the layers apart; any other value gets the plain side bar layout.
    if (preset == 1)
        m_SideBar.ResetLayoutLayersApart();
    else
        m_SideBar.ResetLayout();
    m_SideBar.Repaint();
    RedrawMat(QV_MAT_UPDATE_MAT);
}

void CQV_MivoWorkspaceDialog::ApplyLayout(int64_t index)
{
    // A null from GetLayout is harmless here, since the pointer overload returns at once.
    ApplyLayout(Mivo_GetAppSettings().GetLayout(index));
}

void CQV_MivoWorkspaceDialog::ApplyLayout(WORKSPACE_LAYOUT* pLayout)
{
    if (!pLayout)
        return;
    m_LibraryDialog.SetWindowRect(RectOf(pLayout->nShapesX, pLayout->nShapesY, pLayout->nShapesW, pLayout->nShapesH));
    ShowLibraryWindow(pLayout->bShapesVisible);
    // The rectangle is set before maximizing; in the other order it would resize a window that is
    // already maximized.
    SetWindowRect(RectOf(pLayout->nMainX, pLayout->nMainY, pLayout->nMainW, pLayout->nMainH));
    if (pLayout->bMainMaximized)
        MaximizeWindow();
    // A record whose two lists differ in length leaves the side bar as it is.
    if (pLayout->vSectionIds.size() == pLayout->vGroupHeights.size())
        ApplySideBarLayout(*pLayout);
    m_SideBar.Repaint();
    RedrawMat(QV_MAT_UPDATE_MAT);
}

void CQV_MivoWorkspaceDialog::CaptureLayout(WORKSPACE_LAYOUT* pLayout)
{
    if (!pLayout)
        return;
    // With no document open, the units, orientation and mat size in the record keep the values
    // they had.
    if (CQV_MivoData* document = GetCurrentData()) {
        pLayout->nUnits = document->m_Units;
        pLayout->nOrientation = document->m_Orientation;
        double w = 0, h = 0;
        document->GetMatSize(&w, &h);
        pLayout->nMatWidth = Mivo_ToHundredths(w);
        pLayout->nMatHeight = Mivo_ToHundredths(h);
    }
    QV_RECT r;
    m_LibraryDialog.GetWindowRect(&r);
    // Stored as corner and size, so that RectOf can rebuild the rectangle: left 100 and right 400
    // give a width of 300.
    pLayout->nShapesX = r.left;
    pLayout->nShapesY = r.top;
    pLayout->nShapesW = r.right - r.left;
    pLayout->nShapesH = r.bottom - r.top;
    pLayout->bShapesVisible = m_LibraryDialog.IsWindowVisible();
    GetWindowRect(&r);
    pLayout->nMainX = r.left;
    pLayout->nMainY = r.top;
    pLayout->nMainW = r.right - r.left;
    pLayout->nMainH = r.bottom - r.top;
    pLayout->bMainMaximized = IsWindowMaximized();
    StoreSideBarLayout(pLayout);
}

void CQV_MivoWorkspaceDialog::SaveLayout()
{
    // A local record collects the name first and the arrangement later, so any result but 'ok  '
    // leaves the settings and the menu untouched.
    WORKSPACE_LAYOUT layout;
    CQV_MivoSaveWorkspaceDialog dialog(&layout, this);
    if (dialog.DoModal(GetAppInstance(), CQV_MivoSaveWorkspaceDialog::kController, GetParentWindow(),
                       CQV_MivoSaveWorkspaceDialog::kDialogNumber, nullptr) != int64_t(QV_FourCC("ok  ")))
        return;
    // The arrangement is read only after the name window has closed with OK.
    CaptureLayout(&layout);
    layout.bChanged = true;
    // If the name was already taken, the user has agreed to the replacement in the dialog's
    // Validate.
    Mivo_GetAppSettings().AddOrReplaceLayout(layout);
    RebuildLayoutMenu();
}

void CQV_MivoWorkspaceDialog::ManageLayouts()
{
    CQV_MivoManageWorkspaceDialog dialog(this);
    dialog.DoModal(GetAppInstance(), CQV_MivoManageWorkspaceDialog::kController, GetParentWindow(),
                   CQV_MivoManageWorkspaceDialog::kDialogNumber, nullptr);
    // The menu is rebuilt whatever the dialog returned, because its renames and deletions take
    // effect even when it is cancelled.
    RebuildLayoutMenu();
}

void CQV_MivoWorkspaceDialog::RebuildLayoutMenu()
{
    CQV_Menu& menu = m_Menus[kLayoutMenuMember];
    // Old items go first, or their ids would appear twice. With three layouts listed, 6000 to 6002
    // are removed and the loop stops at 6003, the first id not found.
    for (int64_t id = kLayoutItemFirstId; menu.GetMenuItemIndex(uint64_t(id)) >= 0; ++id)
        menu.RemoveMenu(uint64_t(id), false);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    for (int64_t i = 0; i < int64_t(settings.GetLayoutCount()); ++i) {
        const WORKSPACE_LAYOUT* layout = settings.GetLayout(i);
        const char* name = layout && layout->strName.GetString() ? layout->strName.GetString() : "";
        // A layout without a name still gets an item, with empty text. Skipping it would leave a
        // gap in the ids, and the next removal would stop there with later items still in the
        // menu.
        menu.AppendMenuText(uint64_t(kLayoutItemFirstId + i), name, 0, 0, 0, false);
    }
}

void CQV_MivoWorkspaceDialog::ShowProjectInfo()
{
    CQV_MivoData* document = GetCurrentData();
    // The window is about the current document, so without one nothing opens.
    if (!document)
        return;
    CQV_MivoProjectInfoDialog dialog(this, document);
    dialog.DoModal(GetAppInstance(), CQV_MivoProjectInfoDialog::kController, GetParentWindow(),
                   CQV_MivoProjectInfoDialog::kDialogNumber, nullptr);
}
