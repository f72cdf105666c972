/*
 * Joins a folder tree, a list-or-grid pane and the library manager into one page. When a folder is
 * chosen, the page stops a running search, releases the files of the folder shown before, has the
 * manager load the new ones and hands the folder to the right pane. A project chosen there goes to
 * the host, which opens it. Tree items, pane, selection and m_pLastFolder hold bare pointers to
 * the manager's entries, so Unload makes them let go before the manager clears itself. Manager and
 * host are set from outside: without a manager the tree stays empty, without a host the menu
 * commands have no effect.
 */
#include "app/library/CQV_MivoMyLibraryView_Projects.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/library/CQVNS_MivoMyLibraryFontViews.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/ui/CQV_Menu.h"

namespace fs = std::filesystem;

namespace {

// Codes of the bar menu items, handled in OnBarMenuCommand. kLoginCode also picks the item whose
// text ShowBarMenu rewrites.
constexpr uint64_t kDownloadManagerCode = QV_FourCC("mDWM");
constexpr uint64_t kLoginCode = QV_FourCC("mLgI");
constexpr uint64_t kMissingDesignsCode = QV_FourCC("mSMy");
constexpr uint64_t kReloadLibraryCode = QV_FourCC("mLRl");

// Tags that bind the folder pane's members to their controls. A button reports the same tag as its
// command, so OnInitDialog and OnCommand must share these values.
constexpr uint64_t kProjectTreeTag = QV_FourCC("lFvl");
constexpr uint64_t kProjectAddFolderTag = QV_FourCC("bFad");
constexpr uint64_t kProjectDeleteFolderTag = QV_FourCC("bFdl");
constexpr uint64_t kProjectAddFilesTag = QV_FourCC("bAdd");
constexpr uint64_t kProjectReloadTag = QV_FourCC("bRel");

// The switch sends its own tag and the mode is then read from its segment, while the icon and list
// tags name a mode outright.
constexpr uint64_t kProjectViewModeTag = QV_FourCC("rViw");
constexpr uint64_t kProjectIconModeTag = QV_FourCC("rVwI");
constexpr uint64_t kProjectListModeTag = QV_FourCC("rVwL");
constexpr uint64_t kProjectListTag = QV_FourCC("lvTh");
constexpr uint64_t kProjectGridScrollTag = QV_FourCC("uThs");

constexpr size_t kLoginTextBytes = 63;

} // namespace

// userName is read only when signedIn is true, so a caller may leave it empty for a signed-out
// user.
std::string Mivo_LoginItemText(bool signedIn, const std::string& userName)
{
    if (!signedIn)
        return "Login";
    // The fixed part, "Logout (" and ")", takes 9 bytes, so a name of up to 54 bytes fits whole. A
    // longer one loses the closing bracket first. The limit counts bytes, so a name in multi-byte
    // characters is cut after fewer letters.
    return Mivo_CutUtf8(("Logout (" + userName + ")").c_str(), kLoginTextBytes);
}

bool CQV_MivoLibraryPaneArea::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachLibraryArea(this, view);
}

// ---------------------------------------------------------------- the shared base

CQV_MivoMyLibraryViewUI_Projects::CQV_MivoMyLibraryViewUI_Projects(CQV_MivoMyLibraryDialog* pDialog,
                                                                   CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyLibraryViewUI(pDialog, pWorkspace, pTitle)
{
    // An inherited field, so it is set in the body: an initializer list can name only direct bases
    // and the class's own members.
    m_nViewKind = 4;
}

// Returns 1 for a code that belongs to this page, even when no host is there to carry it out, and
// 0 for an unknown one, so the caller can tell the two apart.
int CQV_MivoMyLibraryViewUI_Projects::OnBarMenuCommand(uint64_t code)
{
    switch (code) {
    case kDownloadManagerCode:
        if (m_pHost)
            m_pHost->ShowDownloadManager(0);
        return 1;
    case kLoginCode:
        if (m_pHost) {
            // m_bLoggedIn is the answer ShowBarMenu got when the menu was last opened, so the
            // action agrees with the text the user saw on the item.
            if (m_bLoggedIn)
                m_pHost->Logout();
            else
                m_pHost->Login(2);
        }
        return 1;
    case kMissingDesignsCode:
        if (m_pHost)
            m_pHost->ShowMissingDesigns();
        return 1;
    case kReloadLibraryCode:
        return 1;
    default:
        return 0;
    }
}

void CQV_MivoMyLibraryViewUI_Projects::PlaceEntryOnMat(CQV_MivoFileEntry* pEntry)
{
    // Entries of other kinds are ignored. The call differs from the one in OpenEntry only by its
    // second argument, 4 here and 0 there, so that value alone tells the host which way of opening
    // is wanted.
    if (pEntry && pEntry->m_nKind == FILEENTRY_VESK && m_pHost)
        m_pHost->OpenFile(pEntry->m_Path, 4);
}

// ---------------------------------------------------------------- the folder pane

CQV_MivoMyLibraryTreeView_Projects::CQV_MivoMyLibraryTreeView_Projects(CQV_MivoMyLibraryView_Projects* pOwner)
    : CQV_MivoMyLibraryTreeView_MyLib(pOwner), m_pProjectsOwner(pOwner)
{
}

// Attaches the controls by tag first, because the images and the enabled states are set through
// the attached members.
bool CQV_MivoMyLibraryTreeView_Projects::OnInitDialog()
{
    GetClientRect(&m_rcInit);
    AttachControl(kProjectAddFolderTag, &m_AddFolderButton);
    AttachControl(kProjectDeleteFolderTag, &m_DeleteFolderButton);
    AttachControl(kProjectAddFilesTag, &m_AddFilesButton);
    AttachControl(kProjectReloadTag, &m_ReloadButton);
    m_AddFolderButton.SetImage("layer_folderadd.icns", 0);
    m_DeleteFolderButton.SetImage("layer_trash.icns", 0);
    m_AddFilesButton.SetImage("layer_fileadd.icns", 0);
    m_ReloadButton.SetImage("reload.icns", 0);
    // No folder is chosen yet, so the three buttons that act on a folder start disabled and
    // OnFolderSelected turns on those that suit. Reload needs no folder and is left alone.
    m_AddFolderButton.Enable(false);
    m_DeleteFolderButton.Enable(false);
    m_AddFilesButton.Enable(false);
    AttachControl(kProjectTreeTag, &m_Tree);
    // Set after the buttons are attached, since the handler enables and disables them.
    m_Tree.m_OnFolderSelected = [this](CQV_MivoFileEntry* folder) { OnFolderSelected(folder); };
    return true;
}

int CQV_MivoMyLibraryTreeView_Projects::OnSize(int64_t width, int64_t height)
{
    // The tree grows with the pane; the buttons keep their place.
    return CQV_MivoMyLibraryTreeView::OnSize(width, height);
}

// The buttons name no folder: they pass null, which AddFiles resolves through CommandFolder.
int CQV_MivoMyLibraryTreeView_Projects::OnCommand(uint64_t command, int64_t* pResult)
{
    switch (command) {
    case kProjectAddFilesTag:
        AddFiles(nullptr);
        return 1;
    case kProjectAddFolderTag:
        AddFolder(nullptr);
        return 1;
    case kProjectDeleteFolderTag:
        DeleteFolder(nullptr);
        return 1;
    case kProjectReloadTag:
        ReloadAndReselect();
        return 1;
    default:
        break;
    }
    (void)pResult;
    return 0;
}

// Derives the state of the three buttons from the kind of the chosen folder. Null, or an entry
// that is neither folder nor root, gives kind -1, matches no case and so disables all three.
void CQV_MivoMyLibraryTreeView_Projects::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    CQV_MivoMyLibraryTreeView::OnFolderSelected(pFolder);
    const bool isFolder = pFolder && (pFolder->m_nKind == FILEENTRY_FOLDER || pFolder->m_nKind == FILEENTRY_ROOT);
    const int kind = isFolder ? pFolder->m_nFolderKind : -1;
    bool add = false, remove = false, files = false;
    switch (kind) {
    // Folders of these kinds can take sub-folders and files and can be deleted themselves.
    case FOLDER_PLAIN:
    case 3:
    case FOLDER_SHORTCUT:
        add = remove = files = true;
        break;
    // The user's own root takes folders and files, but stays undeletable.
    case FOLDER_MY_LIBRARY:
        add = files = true;
        break;
    case 5:
        remove = true;
        break;
    // The downloads root takes sub-folders but no added files. A folder inside it can be deleted
    // as well.
    case FOLDER_DOWNLOADS:
        add = true;
        break;
    case FOLDER_DOWNLOADS_CHILD:
        add = remove = true;
        break;
    // Returning here skips the Enable calls, so the buttons keep the state the previously chosen
    // folder gave them.
    case FOLDER_SVGCUTS:
    case FOLDER_TEST:
        return;
    default:
        // Kinds of other libraries leave the buttons as they are.
        if (kind > FOLDER_SHORTCUT)
            return;
        break;
    }
    m_AddFolderButton.Enable(add);
    m_DeleteFolderButton.Enable(remove);
    m_AddFilesButton.Enable(files);
}

bool CQV_MivoMyLibraryTreeView_Projects::AddFolder(CQV_MivoFileEntry* pParent)
{
    return AddChosenFolder(pParent);
}

// Copies the chosen files into the folder through the page. False means that there was no folder
// or host, or that the choice was not made; once files are chosen the result is true, whatever
// became of the single copies.
bool CQV_MivoMyLibraryTreeView_Projects::AddFiles(CQV_MivoFileEntry* pFolder)
{
    pFolder = CommandFolder(pFolder);
    CQV_MivoLibraryHost* host = m_pProjectsOwner ? m_pProjectsOwner->GetHost() : nullptr;
    if (!pFolder || !host)
        return false;
    std::vector<CQV_Path> chosen;
    if (!host->ChooseProjectFiles(&chosen))
        return false;
    // A file that cannot be copied is left out; the others still come in.
    for (const CQV_Path& path : chosen)
        m_pProjectsOwner->CopyFileToFolder(path, pFolder);
    // One reload serves the whole choice. It follows the last use of pFolder, because the page's
    // Reload clears the manager's entries.
    ReloadAndReselect();
    return true;
}

// ---------------------------------------------------------------- the project grid

bool CQV_MivoControlMyLibraryThumbnails_Projects::OnLButtonDown(long x, long y, uint64_t modifiers)
{
    // The base judges the press first, and a press it refuses starts no selection.
    if (!CQV_MivoControlMyLibraryThumbnails::OnLButtonDown(x, y, modifiers))
        return false;
    return OnLButtonDownSelect(x, y);
}

bool CQV_MivoControlMyLibraryThumbnails_Projects::OnLButtonUp(long x, long y, uint64_t modifiers)
{
    // The base gets the release before the mode is tested, so it can finish the press in that mode
    // too. Its result is not used; the answer comes from the selection step.
    CQV_MivoControlMyLibraryThumbnails::OnLButtonUp(x, y, modifiers);
    // Nothing opens while a folder is being set.
    if (m_nMode == 4)
        return false;
    return OnLButtonUpSelect(x, y);
}

// ---------------------------------------------------------------- the project pane

CQV_MivoMyLibraryThumbView_Projects::CQV_MivoMyLibraryThumbView_Projects(CQV_MivoMyLibraryView_Projects* pOwner)
    : CQV_MivoMyLibraryThumbView(pOwner), m_pProjectsOwner(pOwner), m_List(pOwner, this), m_Thumbnails(pOwner)
{
    // The grid knows neither host nor info area, so a chosen entry comes back to the pane through
    // these callbacks. They capture this, and the grid, being a member, does not outlive the pane.
    m_Thumbnails.m_OnOpenEntry = [this](CQV_MivoFileEntry* entry) { OpenEntry(entry); };
    m_Thumbnails.m_OnShowEntryInfo = [this](CQV_MivoFileEntry* entry) { ShowEntryInfo(entry); };
}

// The order matters: controls are attached before they are used, the grid is created inside its
// attached area, and the view mode comes last because it shows and hides both list and area.
bool CQV_MivoMyLibraryThumbView_Projects::OnInitDialog()
{
    if (m_pOwner) {
        m_pOwner->GetItemMenu().LoadMenu(QV_GetAppInstance(), "IDR_CMENU_SVG_THUMB", this);
        m_pOwner->GetFavoritesMenu().LoadMenu(QV_GetAppInstance(), "IDR_CMENU_SVG_THUMB_FAVORITES", this);
        // Tags are written into design files; a project has none to edit.
        m_pOwner->GetItemMenu().RemoveMenu(QV_FourCC("mEtg"), false);
        m_pOwner->GetFavoritesMenu().RemoveMenu(QV_FourCC("mEtg"), false);
    }
    AttachControl(kProjectGridScrollTag, &m_GridScrollView);
    AttachControl(kProjectViewModeTag, &m_ViewMode);
    m_ViewMode.SetSegmentImage(0, "viewlist.icns", false);
    m_ViewMode.SetSegmentImage(1, "viewicons.icns", false);
    AttachControl(kProjectListTag, &m_List);
    m_List.m_OnListEvent.AddHandler(QV_NewDelegate(this, &CQV_MivoMyLibraryThumbView_Projects::OnListEvent));
    CQV_MivoMyLibraryThumbView::OnInitDialog();
    // The grid fills the area its layout keeps for it.
    QV_RECT area;
    m_GridScrollView.GetClientRect(&area);
    // The grid's rectangle starts at 0, 0 because it is placed within the area, not within the
    // pane.
    m_Thumbnails.CreateView(m_GridScrollView.GetNativeView(), QV_RECT(0, 0, area.Width(), area.Height()));
    m_Thumbnails.SetScale(GetScale());
    // List and grid area are anchored to the pane. The grid itself is not, so OnSize has to fit it
    // to the area.
    m_Anchors.Add(&m_List, false, false, true, true);
    m_Anchors.Add(&m_GridScrollView, false, false, true, true);
    // Without a reload this just sets which control shows and which segment is lit; there is no
    // folder to fill in yet.
    SetViewMode(m_nViewMode, false);
    return true;
}

// The base lays out the pane first, so that the area is measured at its new size before the grid
// is fitted to it.
int CQV_MivoMyLibraryThumbView_Projects::OnSize(int64_t width, int64_t height)
{
    CQV_MivoMyLibraryThumbView::OnSize(width, height);
    QV_RECT area;
    m_GridScrollView.GetClientRect(&area);
    m_Thumbnails.MoveWindow(QV_RECT(0, 0, area.Width(), area.Height()));
    return 0;
}

int CQV_MivoMyLibraryThumbView_Projects::OnCommand(uint64_t command, int64_t* pResult)
{
    switch (command) {
    case kProjectListTag:
        OnListEvent(&m_List);
        return 1;
    case kProjectViewModeTag:
        // Segments and modes are numbered the opposite way round: segment 0 means kModeList, which
        // is 1, and segment 1 means kModeIcons, which is 0. The segment number can therefore not
        // be passed on as the mode.
        SetViewMode(m_ViewMode.GetSelectedSegment() == 0 ? kModeList : kModeIcons, true);
        return 1;
    case kProjectIconModeTag:
        SetViewMode(kModeIcons, true);
        return 1;
    case kProjectListModeTag:
        SetViewMode(kModeList, true);
        return 1;
    default:
        break;
    }
    return CQV_MivoMyLibraryThumbView::OnCommand(command, pResult);
}

// The grid keeps a scale of its own, which has to follow the base's. OnInitDialog brings the two
// together once the grid exists.
void CQV_MivoMyLibraryThumbView_Projects::SetScale(double scale)
{
    CQV_MivoMyLibraryThumbView::SetScale(scale);
    m_Thumbnails.SetScale(scale);
}

void CQV_MivoMyLibraryThumbView_Projects::ScrollTo(int64_t y)
{
    m_Thumbnails.ScrollTo(long(y));
}

void CQV_MivoMyLibraryThumbView_Projects::SetViewMode(int64_t mode, bool reload)
{
    // Any value other than kModeList becomes kModeIcons, so m_nViewMode holds one of these two and
    // exactly one of the controls is shown.
    m_nViewMode = mode == kModeList ? kModeList : kModeIcons;
    m_List.Show(m_nViewMode == kModeList);
    m_GridScrollView.Show(m_nViewMode == kModeIcons);
    // Segment 0 is the list, segment 1 the icons.
    m_ViewMode.SetSelectedSegment(m_nViewMode == kModeList ? 0 : 1);
    // Setting the same folder again moves its entries into the control now shown and empties the
    // other.
    if (reload)
        SetFolder(m_pFolder);
}

// Fills the control of the current mode and gives the hidden one null, so that a single control at
// a time holds the folder's entries. OnListEvent ignores what the list reports meanwhile.
void CQV_MivoMyLibraryThumbView_Projects::SetFolder(CQV_MivoFileEntry* pFolder)
{
    CQV_MivoMyLibraryThumbView::SetFolder(pFolder);
    // The rows change here, not by the user: no project opens.
    m_bFilling = true;
    if (m_nViewMode == kModeList) {
        m_List.SetFolder(pFolder);
        m_Thumbnails.SetFolder(nullptr);
    } else {
        m_Thumbnails.SetFolder(pFolder);
        m_List.SetFolder(nullptr);
    }
    m_bFilling = false;
}

void CQV_MivoMyLibraryThumbView_Projects::Refresh()
{
    if (m_pFolder)
        SetFolder(m_pFolder);
}

void CQV_MivoMyLibraryThumbView_Projects::OnListEvent(CQV_ControlListView*)
{
    if (m_bFilling)
        return;
    // A negative row means that nothing is selected. The row is used directly as an index into
    // m_Files, so the list must show the files in the folder's own order; the upper test catches a
    // row beyond a folder that has shrunk.
    const int64_t row = m_List.GetSelectedRow();
    if (!m_pFolder || row < 0 || row >= int64_t(m_pFolder->m_Files.size()))
        return;
    OpenEntry(m_pFolder->m_Files[size_t(row)]);
}

void CQV_MivoMyLibraryThumbView_Projects::OpenEntry(CQV_MivoFileEntry* pEntry)
{
    // The info is shown for whatever was chosen, also for an entry that the test below does not
    // open.
    ShowEntryInfo(pEntry);
    CQV_MivoLibraryHost* host = m_pProjectsOwner ? m_pProjectsOwner->GetHost() : nullptr;
    if (pEntry && pEntry->m_nKind == FILEENTRY_VESK && host)
        host->OpenFile(pEntry->m_Path, 0);
}

void CQV_MivoMyLibraryThumbView_Projects::PlaceObject(CQV_MivoObject* pObject)
{
    CQV_MivoLibraryHost* host = m_pProjectsOwner ? m_pProjectsOwner->GetHost() : nullptr;
    if (pObject && host)
        host->AddObject(pObject, 1);
}

// ---------------------------------------------------------------- the page

CQV_MivoMyLibraryView_Projects::CQV_MivoMyLibraryView_Projects(CQV_MivoMyLibraryDialog* pDialog,
                                                               CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyLibraryViewUI_Projects(pDialog, pWorkspace, pTitle), m_TreeView(this), m_ThumbView(this)
{
    // The base class works with the panes through these pointers. They are set in the body because
    // the base part is built before the pane members.
    m_pTreeView = &m_TreeView;
    m_pThumbView = &m_ThumbView;
}

CQV_MivoMyLibraryView_Projects::~CQV_MivoMyLibraryView_Projects()
{
    // A running search would hand its results to this page.
    if (m_pManager)
        m_pManager->StopSearch();
    // The files this page read are the manager's entries; they go back to it.
    if (m_pLastFolder && !m_pLastFolder->IsVirtualFolder()) {
        // With a manager the files go back through it; without one the folder drops its children
        // itself.
        if (m_pManager)
            m_pManager->ReleaseFolderFiles(m_pLastFolder);
        else
            m_pLastFolder->DeleteChildren(1);
    }
    m_ThumbView.SetFolder(nullptr);
    // Created in OnInitDialog and deleted here. The field is inherited and the base destructor
    // runs after this one, so it must not be left pointing at the deleted object.
    delete m_pSelection;
    m_pSelection = nullptr;
}

CQV_MivoMyLibraryManager* CQV_MivoMyLibraryView_Projects::GetManager()
{
    return m_pManager;
}

bool CQV_MivoMyLibraryView_Projects::OnInitDialog()
{
    // A second call reuses the menu object and just loads it again; the selection below is handled
    // alike.
    if (!m_pBarMenu)
        m_pBarMenu = new CQV_Menu();
    m_pBarMenu->LoadMenu(QV_GetAppInstance(), kBarMenu, this);
    CreatePanes(CQV_MivoMyLibraryTreeView_Projects::kControllerClass, 2185,
                CQV_MivoMyLibraryThumbView_Projects::kControllerClass, 2186, kTreeWidth);
    if (!m_pSelection)
        m_pSelection = new CQV_MivoFileEntrySelection();
    // The panes must exist by now, as the items go into the tree pane's control.
    FillTree();
    return true;
}

// Works depth first: a folder A holding B gives the item A, then B below it, and then A's next
// sibling. pFolder must not be null; FillTree checks its roots before calling.
void CQV_MivoMyLibraryView_Projects::InsertSubFolders(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem)
{
    CQV_MivoControlMyLibraryTree* tree = m_TreeView.GetTreeControl();
    for (CQV_MivoFileEntry* child : pFolder->m_Folders) {
        if (child->m_nKind != FILEENTRY_FOLDER)
            continue;
        QV_TVITEM* item = tree->InsertFolderItem(child, pItem);
        // An installed library shows as one folder.
        if (child->m_nFolderKind != FOLDER_MIVO_LIBRARY)
            InsertSubFolders(child, item);
    }
}

// The index of a root is fixed: 0 favourites, 1 the user's folder, 2 downloads, 3 recent
// downloads. A missing root leaves null in its place instead of moving the later ones up, so
// GetRootItem keeps its meaning.
void CQV_MivoMyLibraryView_Projects::FillTree()
{
    m_TreeView.Clear();
    // Clear has removed the items, so the old pointers go at once, also when there is no manager
    // to fill the tree again.
    std::fill(std::begin(m_RootItems), std::end(m_RootItems), nullptr);
    if (!m_pManager)
        return;
    CQV_MivoFileEntry* roots[4] = {m_pManager->m_pFavoritesFolder, m_pManager->m_pMyFolder,
                                   m_pManager->m_pDownloadsFolder, m_pManager->m_pRecentDownloadsFolder};
    CQV_MivoControlMyLibraryTree* tree = m_TreeView.GetTreeControl();
    for (size_t i = 0; i < 4; ++i) {
        if (!roots[i])
            continue;
        m_RootItems[i] = tree->InsertFolderItem(roots[i], nullptr);
        InsertSubFolders(roots[i], m_RootItems[i]);
    }
}

// A root without an item in the tree is left alone, even when a rebuild is asked for.
void CQV_MivoMyLibraryView_Projects::RefreshRootItem(CQV_MivoFileEntry* pRoot, bool rebuild)
{
    CQV_MivoControlMyLibraryTree* tree = m_TreeView.GetTreeControl();
    QV_TVITEM* item = tree->FindItemByFolder(pRoot);
    if (!item)
        return;
    if (rebuild) {
        // The sub-items are made again from the entries as they are now.
        CQV_MivoFileEntry* shown = tree->GetSelectedFolder();
        // The selection was remembered as a folder and not as an item, because filling the tree
        // replaces the items. The entries stay the same, so the folder can be looked up among the
        // new ones.
        FillTree();
        if (QV_TVITEM* again = shown ? tree->FindItemByFolder(shown) : nullptr)
            tree->SelectFolderItem(again);
        return;
    }
    tree->SetFolderItemText(item, pRoot->m_Name.GetString());
}

void CQV_MivoMyLibraryView_Projects::ShowBarMenu(CQV_Control* pButton)
{
    if (!m_pBarMenu || !m_pBarMenu->IsLoaded())
        return;
    std::string user;
    // Asked at each opening, as the account may have changed since. Without a host the user counts
    // as signed out and the item reads "Login".
    m_bLoggedIn = m_pHost && m_pHost->GetSignedInUser(&user);
    m_strLoginItem = Mivo_LoginItemText(m_bLoggedIn, user);
    m_pBarMenu->SetItemText(m_strLoginItem.c_str(), kLoginCode, false);
    PopUpBarMenu(pButton);
}

bool CQV_MivoMyLibraryView_Projects::Reload()
{
    // Tree, pane and selection must let go of the old entries before the manager reads the library
    // anew.
    Unload();
    if (m_pManager)
        m_pManager->Reload();
    FillTree();
    return true;
}

bool CQV_MivoMyLibraryView_Projects::Unload()
{
    if (m_pManager)
        m_pManager->StopSearch();
    // Not released singly, since the manager drops its entries as a whole below. Left set, the
    // pointer would be used by the next OnFolderSelected after its folder is gone.
    m_pLastFolder = nullptr;
    m_ThumbView.SetFolder(nullptr);
    if (m_pSelection)
        m_pSelection->Clear();
    m_TreeView.Clear();
    // Comes after pane, selection and tree are emptied, because they refer to the entries cleared
    // here.
    if (m_pManager)
        m_pManager->Clear();
    std::fill(std::begin(m_RootItems), std::end(m_RootItems), nullptr);
    return true;
}

// Returns 1 once the file is on disk, and 0 without a folder or manager or when the copy fails.
int CQV_MivoMyLibraryView_Projects::CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder)
{
    if (!pFolder || !m_pManager)
        return 0;
    const fs::path source(path.GetPathString());
    // Keeps the file name and changes the folder: /in/rose.x copied into /lib/set becomes
    // /lib/set/rose.x.
    const fs::path target = fs::path(pFolder->m_Path.GetPathString()) / source.filename();
    std::error_code ec;
    // Never over a file of the same name.
    if (!fs::copy_file(source, target, fs::copy_options::none, ec))
        return 0;
    // The entry made here is not put under pFolder, so it is deleted again; deleting null does
    // nothing, which covers a failed creation. The new file appears when the folder is next read,
    // as after the reload in AddFiles.
    delete m_pManager->CreateFileEntry(CQV_Path(target.string()));
    return 1;
}

void CQV_MivoMyLibraryView_Projects::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    // A search not done yet would show over the folder chosen now.
    if (m_pManager)
        m_pManager->StopSearch();
    // Choosing A and then B releases A's files here, loads B's below and leaves B in
    // m_pLastFolder. Choosing B once more skips the release, since the folder left and the folder
    // chosen are the same.
    if (m_pLastFolder && m_pLastFolder != pFolder && !m_pLastFolder->IsVirtualFolder()) {
        if (m_pManager)
            m_pManager->ReleaseFolderFiles(m_pLastFolder);
        else
            m_pLastFolder->DeleteChildren(1);
    }
    m_pLastFolder = nullptr;
    // The selection may still name entries of the folder just left.
    if (m_pSelection)
        m_pSelection->Clear();
    // Recent downloads and favourites have loaders of their own, used when both the kind and the
    // pointer match the manager's folder. Anything else is read from its path. With null nothing
    // is loaded and the pane is emptied.
    if (pFolder && m_pManager) {
        if (pFolder->m_nFolderKind == FOLDER_RECENT_DOWNLOADS && pFolder == m_pManager->m_pRecentDownloadsFolder)
            m_pManager->LoadRecentDownloads();
        else if (pFolder->m_nFolderKind == FOLDER_FAVORITES && pFolder == m_pManager->m_pFavoritesFolder)
            m_pManager->LoadFavorites();
        else
            m_pManager->LoadFolderFiles(pFolder->m_Path, pFolder);
    }
    m_ThumbView.SetFolder(pFolder);
    m_pLastFolder = pFolder;
}

int CQV_MivoMyLibraryView_Projects::AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh)
{
    CQV_MivoFileEntry* favorites = m_pManager ? m_pManager->m_pFavoritesFolder : nullptr;
    if (!favorites || !pEntry || !favorites->AddChild(pEntry, 1))
        return 0;
    // Reached only when the folder took the entry, so that the shown folder and the kept list stay
    // alike.
    m_pManager->m_Favorites.AddFile(pEntry);
    if (refresh)
        RefreshRootItem(favorites, false);
    return 1;
}

int CQV_MivoMyLibraryView_Projects::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    CQV_MivoFileEntry* favorites = m_pManager ? m_pManager->m_pFavoritesFolder : nullptr;
    if (!favorites || !pEntry)
        return 0;
    favorites->RemoveChild(pEntry, 1);
    m_pManager->m_Favorites.RemoveEntry(pEntry);
    RefreshRootItem(favorites, false);
    // Handing the folder over again takes the removed entry off the display.
    m_ThumbView.SetFolder(favorites);
    return 1;
}

int CQV_MivoMyLibraryView_Projects::Search(const CQV_String& text)
{
    if (!m_pManager)
        return 0;
    // A new search deletes the folder of the last one, even when it finds nothing to
    // read: the pane lets go of it first.
    if (m_pManager->m_pSearchResults && m_ThumbView.GetFolder() == m_pManager->m_pSearchResults)
        m_ThumbView.SetFolder(nullptr);
    // The results are made in short steps and shown once whole; an index that cannot
    // be read at all is known in the call itself.
    const bool started = m_pManager->StartSearch(text, [this](CQV_MivoFileEntryFolder* results) {
        if (!results)
            return;
        // The results list entries of the folder read last, which keeps its files; no
        // folder stays chosen, so that choosing that one again shows it.
        m_TreeView.GetTreeControl()->SelectFolderItem(nullptr);
        m_ThumbView.SetFolder(results);
    });
    // A result of 1 says that the search has begun, not that it found something; the results
    // arrive later through the callback.
    return started ? 1 : 0;
}

// The three texts are not read. UpdateFileInfo is given the entry alone, so new values must be in
// the entry before the call.
int CQV_MivoMyLibraryView_Projects::SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String*, const CQV_String*,
                                                const CQV_String*)
{
    return m_pManager && pEntry && m_pManager->UpdateFileInfo(pEntry) ? 1 : 0;
}

bool CQV_MivoMyLibraryView_Projects::AddFile(const CQV_Path& path, uint64_t flags)
{
    if (!m_pManager)
        return false;
    // Bit 0 alone decides: flags 1 and 3 lead to the user's folder, 0 and 2 to the downloads. The
    // casts give both branches one pointer type.
    CQV_MivoFileEntry* root = (flags & 1) ? static_cast<CQV_MivoFileEntry*>(m_pManager->m_pMyFolder)
                                          : static_cast<CQV_MivoFileEntry*>(m_pManager->m_pDownloadsFolder);
    CQV_MivoFileEntry* entry = FindOrFileEntry(path, root, m_pManager);
    if (!entry)
        return false;
    RefreshRootItem(root, true);
    if (!(flags & 1)) {
        CQV_MivoFileEntry* recent = m_pManager->m_pRecentDownloadsFolder;
        // The test by path keeps the shown folder from listing a project twice when it is
        // downloaded again.
        if (recent && !recent->FindFileByPath(path))
            recent->AddChild(entry, 1);
        m_pManager->m_RecentDownloads.AddFile(entry);
        if (recent)
            RefreshRootItem(recent, false);
    }
    // Shows the current folder again, so that the new project appears if it was filed there.
    m_ThumbView.Refresh();
    return true;
}
