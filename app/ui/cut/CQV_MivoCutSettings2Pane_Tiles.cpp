/*
 * Offers cutting in tiles and lets the user switch single tiles on or off, in a list and in a
 * preview. Both show the tiling of the current page, so a change made through one has to be
 * followed by a refresh of the other. LoadFromSettings fits the tiles to the page before drawing
 * the design. The tiling option is written to the application settings as soon as it is ticked,
 * while the job list learns of it in SaveToSettings.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Tiles.h"

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/effects/CQV_MivoTilingDialog.h"

namespace {
constexpr uint64_t kTagCutTiles = QV_FourCC("cTil");
constexpr uint64_t kTagCheckAll = QV_FourCC("cCha");
constexpr uint64_t kTagEditTiles = QV_FourCC("bEdt");
constexpr uint64_t kTagTileList = QV_FourCC("uTlv");
constexpr uint64_t kTagTileScroll = QV_FourCC("uTls");
constexpr uint64_t kTagTilePreview = QV_FourCC("uTlp");

// Also called while the constructor initialises its members, so the window's m_pData has to be set
// before this pane is created for the preview to get a document.
CQV_MivoData* DocumentOf(CQV_MivoCutSettings2Dialog* pDialog)
{
    return pDialog ? pDialog->m_pData : nullptr;
}
} // namespace

CQV_MivoCutSettings2Pane_Tiles::CQV_MivoCutSettings2Pane_Tiles(CQV_MivoCutSettings2Dialog* pDialog)
    : CQV_MivoCutSettings2PaneBase(pDialog), m_controlCutTilesView(pDialog),
      m_controlCutTilesPreview(DocumentOf(pDialog))
{
    m_controlCutTilesView.AttachToScrollView(&m_controlCutTilesScrollView);
}

CQV_MivoCutSettings2Pane_Tiles::~CQV_MivoCutSettings2Pane_Tiles() = default;

bool CQV_MivoCutSettings2Pane_Tiles::OnInitDialog()
{
    AttachControl(kTagCutTiles, &m_checkCutTiles);
    AttachControl(kTagCheckAll, &m_checkCheckUncheckAll);
    // Has to come before the list is attached, because the list takes the scroll view's native
    // view as its parent.
    AttachControl(kTagTileScroll, &m_controlCutTilesScrollView);
    // The list becomes the scroll view's document, as its native view is made for it.
    if (m_controlCutTilesView.Attach(m_controlCutTilesScrollView.GetNativeView()))
        m_controlCutTilesView.Init(kTagTileList, 0, 0);
    AttachControl(kTagTilePreview, &m_controlCutTilesPreview);
    AttachControl(kTagEditTiles, &m_buttonEditTiles);
    m_controlCutTilesPreview.m_eventTileClicked.AddHandler(
        QV_NewDelegate(this, &CQV_MivoCutSettings2Pane_Tiles::OnTileClicked));
    return true;
}

bool CQV_MivoCutSettings2Pane_Tiles::LoadFromSettings()
{
    CQV_MivoData* pData = DocumentOf(m_pCutDialog);
    CQV_MivoPage* page = pData ? pData->GetCurrentPage() : nullptr;
    if (page) {
        // The tiles are fitted first because the design is scaled to the area they span.
        page->m_Tiles.FitToPage(page);
        // The null draw always precedes the real one; a page without a root gets only this one.
        m_controlCutTilesPreview.Draw(nullptr, 0);
        if (page->m_pRoot)
            m_controlCutTilesPreview.Draw(&page->m_pRoot->m_Children, 0);
    }
    const bool on = Mivo_GetAppSettings().m_bCuttiles;
    m_checkCutTiles.SetCheck(on);
    ShowTileControls(on);
    m_controlCutTilesView.Refresh(true);
    return true;
}

bool CQV_MivoCutSettings2Pane_Tiles::SaveToSettings()
{
    const bool on = m_checkCutTiles.GetCheck();
    Mivo_GetAppSettings().m_bCuttiles = on;
    // Without a job list only the option is stored.
    if (CUT_JOB_LIST* pJobs = m_pCutDialog ? m_pCutDialog->GetJobList() : nullptr)
        pJobs->SetTiling(on);
    return true;
}

int CQV_MivoCutSettings2Pane_Tiles::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case kTagCutTiles: OnCutTiles(); return 1;
    case kTagCheckAll: OnCheckAll(); return 1;
    case kTagEditTiles: EditTiles(); return 1;
    default: return 0;
    }
}

void CQV_MivoCutSettings2Pane_Tiles::EditTiles()
{
    CQV_MivoData* pData = DocumentOf(m_pCutDialog);
    CQV_MivoPage* page = pData ? pData->GetCurrentPage() : nullptr;
    // A page can only come from a non-null window, so m_pCutDialog needs no further test below.
    if (!page)
        return;
    // The tiling window edits the page's layout; the list and the preview show what it
    // left. The design is fitted to the tiles: it is drawn again only when they now span
    // another area.
    CQV_Rect<int64_t> before, after;
    // Taken now because the tiling window changes page->m_Tiles in place, which leaves no earlier
    // state to compare with afterwards.
    page->m_Tiles.GetBounds(before);
    CQV_MivoTilingDialog window(m_pCutDialog->m_pWorkspace, &page->m_Tiles);
    const int64_t code = window.DoModal(GetAppInstance(), "CQVNS_MivoTilingWindowController", this, 2960, nullptr);
    page->m_Tiles.GetBounds(after);
    // If the right edge goes from 100 to 200 the area has moved; splitting the same 0 to 100 area
    // into more tiles leaves all four edges equal and the drawn design still fits.
    const bool moved = after.left != before.left || after.top != before.top || after.right != before.right ||
                       after.bottom != before.bottom;
    if (code == int64_t(QV_FourCC("ok  ")) && moved && page->m_pRoot) {
        m_controlCutTilesPreview.Draw(nullptr, 0);
        m_controlCutTilesPreview.Draw(&page->m_pRoot->m_Children, 0);
    }
    // Runs for every end code, since tiles can change without the outer area changing.
    RefreshTiles();
}

void CQV_MivoCutSettings2Pane_Tiles::OnCutTiles()
{
    // The option changes at once, also when the window is cancelled; the job list
    // follows only when the panes store.
    const bool on = m_checkCutTiles.GetCheck();
    Mivo_GetAppSettings().m_bCuttiles = on;
    ShowTileControls(on);
}

void CQV_MivoCutSettings2Pane_Tiles::OnCheckAll()
{
    // The layout is taken from the preview; when it has none, only the refresh happens.
    if (CQV_MivoTilingData* layout = m_controlCutTilesPreview.GetTilingData())
        layout->SetAllActive(m_checkCheckUncheckAll.GetCheck());
    RefreshTiles();
}

void CQV_MivoCutSettings2Pane_Tiles::ShowTileControls(bool show)
{
    // The tiling check box itself is not in this group: it has to stay visible so that the option
    // can be switched on again.
    m_checkCheckUncheckAll.Show(show);
    m_controlCutTilesView.Show(show);
    m_controlCutTilesPreview.Show(show);
    m_buttonEditTiles.Show(show);
    m_controlCutTilesScrollView.Show(show);
}

void CQV_MivoCutSettings2Pane_Tiles::RefreshTiles()
{
    m_controlCutTilesView.Refresh(true);
    m_controlCutTilesPreview.RefreshTiles();
}

void CQV_MivoCutSettings2Pane_Tiles::RefreshTilePreview()
{
    // Leaves the list alone, for changes the list already shows.
    m_controlCutTilesPreview.RefreshTiles();
}

void CQV_MivoCutSettings2Pane_Tiles::OnTileClicked(CQV_MivoTilingData_Tile*)
{
    // The clicked tile is not needed, as the whole list is refreshed.
    m_controlCutTilesView.Refresh(true);
}
