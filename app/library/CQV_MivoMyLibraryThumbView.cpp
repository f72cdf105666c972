/*
 * Runs the right pane of a library page: it shows a folder's entries, sizes the thumbnails and
 * passes searches and opened entries to the page that owns it. The base class handles the controls
 * around the entries, and the design pane adds a grid and a list of the same folder, of which one
 * shows at a time. Folder changes reach the grid at once, while a hidden list is marked as behind
 * and catches up when it is shown or asked for. The design pane must attach its grid before the
 * base set-up runs and add its own anchors after it.
 */
#include "app/library/CQV_MivoMyLibraryThumbView.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>

#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/ui/CQV_Menu.h"

namespace {

constexpr uint64_t kNoteTag = QV_FourCC("tNot");
constexpr uint64_t kInfoTag = QV_FourCC("sInf");
constexpr uint64_t kSearchTag = QV_FourCC("eSch");
constexpr uint64_t kSearchButton = QV_FourCC("bSch");
constexpr uint64_t kSizeSlider = QV_FourCC("sTsz");
constexpr uint64_t kListTag = QV_FourCC("lvTh");
constexpr uint64_t kSwitchTag = QV_FourCC("rViw");
constexpr uint64_t kGridTag = QV_FourCC("uThm");
constexpr uint64_t kScrollBarTag = QV_FourCC("sbTh");
constexpr uint64_t kShowList = QV_FourCC("rVwL");
constexpr uint64_t kShowGrid = QV_FourCC("rVwI");
constexpr uint64_t kEditTags = QV_FourCC("mEtg");
constexpr uint64_t kRename = QV_FourCC("mRen");
constexpr unsigned long kGridMissing = 3197;
constexpr int64_t kSearchCode = 1;

} // namespace

void QV_AttachLibraryNote(CQV_Dialog* pOwner, CQV_ControlStaticText* pNote, unsigned long textId)
{
    pOwner->AttachControl(kNoteTag, pNote);
    pNote->SetTextId(textId);
}

void QV_PlaceLibraryNote(CQV_ControlStaticText* pNote, int64_t width, int64_t height, int64_t margin)
{
    // The right and bottom sides never fall before the margin: a width of 10 with a margin of 20
    // gives left 20 and right 20, an empty note rather than a reversed one.
    if (!pNote->IsNotAttached())
        pNote->MoveWindow(QV_RECT(margin, margin, std::max(width - margin, margin), std::max(height - margin, margin)));
}

// ---- anchors

void CQV_MivoPaneAnchors::Add(CQV_Control* pControl, bool moveX, bool moveY, bool growX, bool growY)
{
    // A control the layout lacks is left out here, so Apply can move every item without checking.
    // The rectangle is taken now and has to belong to the size given to SetInitialSize.
    if (!pControl || pControl->IsNotAttached())
        return;
    Item item{pControl, QV_RECT(), moveX, moveY, growX, growY};
    pControl->GetWindowRect(&item.rect);
    m_Items.push_back(item);
}

void CQV_MivoPaneAnchors::Apply(int64_t width, int64_t height)
{
    // Measured from the initial size, not the previous one, so nothing lost to clamping builds up.
    // With an initial width of 400, a growing control 300 wide becomes 400 at pane width 500 and 0
    // at 50, and is 300 again when the pane returns to 400.
    const int64_t dx = width - m_nWidth;
    const int64_t dy = height - m_nHeight;
    for (const Item& item : m_Items) {
        QV_RECT r = item.rect;
        const int64_t w = std::max<int64_t>(r.Width() + (item.growX ? dx : 0), 0);
        const int64_t h = std::max<int64_t>(r.Height() + (item.growY ? dy : 0), 0);
        const int64_t left = r.left + (item.moveX ? dx : 0);
        const int64_t top = r.top + (item.moveY ? dy : 0);
        item.control->MoveWindow(QV_RECT(left, top, left + w, top + h));
    }
}

// ---- the pane

bool CQV_MivoMyLibraryThumbView::OnInitDialog()
{
    AttachControl(kInfoTag, &m_Info);
    m_Info.SetText("", false);
    AttachControl(kSearchTag, &m_Search);
    m_Search.SetNotifyDialog(this, kSearchCode);
    AttachControl(kSearchButton, &m_SearchButton);
    m_SearchButton.SetImage("search.icns", 0);
    AttachControl(kSizeSlider, &m_SizeSlider);
    m_SizeSlider.SetRange(kMinSize, kMaxSize, false);
    m_SizeSlider.SetPos(kStartSize, false);
    // The start position 5 gives a scale of 0.5 and so cells of 50 pixels. The call is virtual, so
    // in the design pane the grid gets the scale too.
    SetScale(double(m_SizeSlider.GetPos()) / 10.0);
    GetClientRect(&m_rcInit);
    // Drops whatever was added before, which is why a derived pane adds its anchors only after
    // this method has run.
    m_Anchors.Clear();
    m_Anchors.SetInitialSize(m_rcInit.Width(), m_rcInit.Height());
    // The search row keeps to the top, the info line and slider to the bottom.
    m_Anchors.Add(&m_Search, false, false, true, false);
    m_Anchors.Add(&m_SearchButton, true, false, false, false);
    m_Anchors.Add(&m_Info, false, true, true, false);
    m_Anchors.Add(&m_SizeSlider, true, true, false, false);
    return true;
}

int CQV_MivoMyLibraryThumbView::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kSizeSlider) {
        SetScale(double(m_SizeSlider.GetPos()) / 10.0);
        return 1;
    }
    if (command == kSearchButton) {
        RunSearch();
        return 1;
    }
    (void)pResult;
    return 0;
}

int CQV_MivoMyLibraryThumbView::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl == &m_Search)
        RunSearch();
    return 0;
}

int CQV_MivoMyLibraryThumbView::OnSize(int64_t width, int64_t height)
{
    m_Anchors.Apply(width, height);
    return 0;
}

void CQV_MivoMyLibraryThumbView::ShowEntryInfo(CQV_MivoFileEntry* pEntry)
{
    // The resting text appears both for no entry and for an entry whose title string is null.
    const char* title = pEntry && pEntry->m_Title.GetString() ? pEntry->m_Title.GetString() : nullptr;
    m_Info.SetText(title ? title : m_RestingInfo.c_str(), false);
}

void CQV_MivoMyLibraryThumbView::SetRestingInfo(const std::string& text)
{
    m_RestingInfo = text;
    ShowEntryInfo(nullptr);
}

void CQV_MivoMyLibraryThumbView::SetFolder(CQV_MivoFileEntry* pFolder)
{
    m_pFolder = pFolder;
}

void CQV_MivoMyLibraryThumbView::GetContentSize(int64_t* pWidth, int64_t* pHeight)
{
    if (pWidth)
        *pWidth = 0;
    if (pHeight)
        *pHeight = 0;
}

void CQV_MivoMyLibraryThumbView::OpenEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return;
    ShowEntryInfo(pEntry);
    if (!m_pOwner)
        return;
    // Entries of other kinds only change the info line.
    if (pEntry->m_nKind == FILEENTRY_VESK || pEntry->m_nKind == FILEENTRY_SVG)
        m_pOwner->PlaceEntryOnMat(pEntry);
}

void CQV_MivoMyLibraryThumbView::PlaceObject(CQV_MivoObject* pObject)
{
    if (pObject && m_pOwner)
        m_pOwner->AddObjectToMat(pObject);
}

void CQV_MivoMyLibraryThumbView::RunSearch()
{
    std::string text = m_Search.GetTextStdString();
    if (text.size() > kMostSearchBytes) {
        // Cut at a character's start, never inside one.
        size_t cut = kMostSearchBytes;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. If a two-byte character
        // fills positions 510 and 511, text[511] is such a byte, so the cut moves back to 510 and
        // the whole character is dropped. Reading text[cut] is in range because the text is longer
        // than the limit.
        while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    if (m_pOwner)
        m_pOwner->Search(CQV_String(text.c_str()));
}

// ---- the design pane

CQV_MivoMyLibraryThumbView_MyLibrary::CQV_MivoMyLibraryThumbView_MyLibrary(CQV_MivoMyLibraryViewUI* pOwner)
    : CQV_MivoMyLibraryThumbView(pOwner), m_List(pOwner, this), m_Grid(pOwner)
{
    // The layout names the grid's view class: it must be known before the layout loads.
    QV_RegisterMyLibraryThumbView();
}

CQV_MivoControlMyLibraryThumbnails* CQV_MivoMyLibraryThumbView_MyLibrary::GetThumbnails()
{
    // Null doubles as the pane's test for whether the layout supplied a grid; callers check it
    // before using m_Grid.
    return m_Grid.IsNotAttached() ? nullptr : &m_Grid;
}

void CQV_MivoMyLibraryThumbView_MyLibrary::GetContentSize(int64_t* pWidth, int64_t* pHeight)
{
    // The grid fills long values while the pane's interface uses int64_t, which may be different
    // types, so the pointers cannot be passed straight through.
    long width = 0, height = 0;
    m_Grid.GetContentSize(&width, &height);
    if (pWidth)
        *pWidth = width;
    if (pHeight)
        *pHeight = height;
}

void CQV_MivoMyLibraryThumbView_MyLibrary::SetScale(double scale)
{
    CQV_MivoMyLibraryThumbView::SetScale(scale);
    if (GetThumbnails())
        m_Grid.SetScale(scale);
}

bool CQV_MivoMyLibraryThumbView_MyLibrary::OnInitDialog()
{
    // The menus belong to the page, so a pane without an owner loads none. The items can be
    // removed only once the menu is loaded.
    if (m_pOwner) {
        m_pOwner->GetItemMenu().LoadMenu(QV_GetAppInstance(), kItemMenu, this);
        m_pOwner->GetFavoritesMenu().LoadMenu(QV_GetAppInstance(), kFavoritesMenu, this);
        // Tags and names of designs are the design page's to leave alone.
        m_pOwner->GetItemMenu().RemoveMenu(kEditTags, false);
        m_pOwner->GetItemMenu().RemoveMenu(kRename, false);
    }
    AttachControl(kListTag, &m_List);
    AttachControl(kSwitchTag, &m_ViewSwitch);
    m_ViewSwitch.SetSegmentImage(0, "viewlist.icns", false);
    m_ViewSwitch.SetSegmentImage(1, "viewicons.icns", false);
    QV_AttachLibraryNote(this, &m_Note, kGridMissing);
    AttachControl(kGridTag, &m_Grid);
    AttachControl(kScrollBarTag, &m_ScrollBar);
    if (GetThumbnails()) {
        m_Grid.Init();
        m_Grid.m_OnOpenEntry = [this](CQV_MivoFileEntry* entry) { OpenEntry(entry); };
        m_Grid.m_OnShowEntryInfo = [this](CQV_MivoFileEntry* entry) { ShowEntryInfo(entry); };
        // Keeps the bar in step with the grid. The other direction goes through OnCommand, which
        // hands the bar's position to ScrollTo.
        m_Grid.m_OnScrollChanged = [this](long range, long position) {
            m_ScrollBar.SetRange(0, range, false);
            m_ScrollBar.SetPos(position, false);
        };
    }
    // The grid is already attached here, so the starting scale reaches it. The anchors below must
    // follow, since this call clears the list.
    CQV_MivoMyLibraryThumbView::OnInitDialog();
    m_Anchors.Add(&m_List, false, false, true, true);
    m_Anchors.Add(&m_Grid, false, false, true, true);
    m_Anchors.Add(&m_ScrollBar, true, false, false, true);
    m_Anchors.Add(&m_Note, false, false, true, false);
    ShowForm(GetThumbnails() ? 1 : 0);
    return true;
}

int CQV_MivoMyLibraryThumbView_MyLibrary::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kShowList || command == kShowGrid) {
        ShowForm(command == kShowGrid ? 1 : 0);
        return 1;
    }
    if (command == kScrollBarTag) {
        m_Grid.ScrollTo(m_ScrollBar.GetPos());
        return 1;
    }
    return CQV_MivoMyLibraryThumbView::OnCommand(command, pResult);
}

int CQV_MivoMyLibraryThumbView_MyLibrary::OnSize(int64_t width, int64_t height)
{
    // The controls are moved first, so that the grid refreshes at its new size.
    CQV_MivoMyLibraryThumbView::OnSize(width, height);
    if (GetThumbnails())
        m_Grid.Refresh();
    return 0;
}

void CQV_MivoMyLibraryThumbView_MyLibrary::ShowForm(int64_t form)
{
    // Without the grid (its view missing from the layout) the list stays, and the note says why.
    const bool grid = GetThumbnails() != nullptr;
    if (!grid)
        form = 0;
    m_nShownForm = form;
    // The rows are brought up to date before the list becomes visible.
    if (form == 0)
        CatchUpList();
    m_ViewSwitch.SetSelectedSegment(form);
    m_List.SetShown(form == 0);
    m_List.Show(form == 0);
    if (grid) {
        m_Grid.Show(form == 1);
        m_ScrollBar.Show(form == 1);
        if (form == 1)
            m_Grid.Refresh();
    }
    m_Note.Show(!grid);
}

void CQV_MivoMyLibraryThumbView_MyLibrary::CatchUpList()
{
    if (!m_bListBehind)
        return;
    // However many changes were put off, the rows are made once, from the folder as it is now.
    m_bListBehind = false;
    m_List.SetFolder(m_pFolder);
}

void CQV_MivoMyLibraryThumbView_MyLibrary::SetFolder(CQV_MivoFileEntry* pFolder)
{
    CQV_MivoMyLibraryThumbView::SetFolder(pFolder);
    // A hidden list lets go of the rows it had (their entries may be freed) and makes
    // the new folder's only when it is shown or asked for: thousands of search results
    // would take tens of milliseconds that nobody sees.
    m_bListBehind = pFolder && m_nShownForm != 0;
    // With the grid showing, a new folder gives the list null for now and CatchUpList supplies the
    // folder later. A null folder empties both forms and leaves nothing to catch up on.
    m_List.SetFolder(m_bListBehind ? nullptr : pFolder);
    if (GetThumbnails())
        m_Grid.SetFolder(pFolder);
    // The title on the info line may belong to an entry of the folder just left.
    ShowEntryInfo(nullptr);
}

void CQV_MivoMyLibraryThumbView_MyLibrary::FolderGrew(bool last)
{
    // The shown form is made again a few times a second (each new layout asks for the
    // visible pictures again) and once the folder is whole; the list's rows are made
    // again in full (it keeps no rows of entries that may be gone).
    const auto now = std::chrono::steady_clock::now();
    // After a call that passes at 0 ms, calls at 100 and 240 ms return and one at 260 ms passes.
    // The caller must finish with last set, or entries that arrived within the final quarter
    // second would not be shown.
    if (!last && now - m_GridGrown < std::chrono::milliseconds(250))
        return;
    m_GridGrown = now;
    // A hidden list is made again only when it is shown or asked for: its rows follow
    // the folder's size (tens of milliseconds at 10,000) and nobody sees them meanwhile.
    m_bListBehind = m_nShownForm != 0;
    if (!m_bListBehind)
        m_List.SetFolder(m_pFolder);
    if (GetThumbnails())
        m_Grid.FolderGrew();
}

void CQV_MivoMyLibraryThumbView_MyLibrary::EntriesChanged(const std::vector<CQV_MivoFileEntry*>& entries)
{
    if (!m_pFolder)
        return;
    // A bundle read again has new parts: whatever the pane points at may be gone.
    if (std::any_of(entries.begin(), entries.end(), [](const CQV_MivoFileEntry* e) { return e->IsBundleFolder(); })) {
        // The list is remade even while hidden, because its old rows could point at replaced
        // parts. The grid is called directly, so the time limit in FolderGrew does not delay it.
        m_bListBehind = false;
        m_List.SetFolder(m_pFolder);
        if (GetThumbnails())
            m_Grid.FolderGrew();
        return;
    }
    // A set keeps this quick for big folders: 10,000 files against 500 changed entries take about
    // 10,000 lookups instead of up to 5,000,000 comparisons. Only the pointers are compared.
    const std::unordered_set<const CQV_MivoFileEntry*> changed(entries.begin(), entries.end());
    const auto& files = m_pFolder->m_Files;
    if (std::none_of(files.begin(), files.end(), [&](const CQV_MivoFileEntry* f) { return changed.count(f) != 0; }))
        return;
    m_bListBehind = m_nShownForm != 0;
    if (!m_bListBehind)
        m_List.SetFolder(m_pFolder);
    // The folder holds the same entries as before, so only their pictures are renewed.
    if (GetThumbnails())
        m_Grid.PicturesChanged();
}

void CQV_MivoMyLibraryThumbView_MyLibrary::OpenEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return;
    ShowEntryInfo(pEntry);
    // Unlike the base pane, this one passes on entries of every kind.
    if (m_pOwner)
        m_pOwner->PlaceEntryOnMat(pEntry);
}
