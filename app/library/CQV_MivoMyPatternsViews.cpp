/*
 * Runs the pattern window with its two pages: one browses pattern folders through the library
 * manager, the other gathers picture files into a folder held in memory. An entry chosen in a
 * thumbnail pane passes through its page to the window, which keeps it as the selected one. The
 * image page reads picture folders on a worker thread that makes entries from the files alone and
 * queues them in batches; the main thread files one batch per call and shows them. Worker and page
 * share nothing but a Reading object, kept alive by shared pointers, so the page can go while the
 * worker is still held in a read.
 */
#include "app/library/CQV_MivoMyPatternsViews.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryView_Projects.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace fs = std::filesystem;

namespace {

// Both pages use the same tag and id for their thumbnail pane; the tree pane's belong to the
// library page.
constexpr uint64_t kPatternTreePaneTag = QV_FourCC("uTre");
constexpr uint64_t kPatternThumbPaneTag = QV_FourCC("vThm");
constexpr int64_t kPatternTreePaneId = 2924, kPatternThumbPaneId = 2925;
constexpr uint64_t kPatternLoginCode = QV_FourCC("mLgI");
constexpr uint64_t kPatternImportCode = QV_FourCC("mLIm");
// The switch reports its own tag and its segment is then read, while the other two commands name
// the display outright.
constexpr uint64_t kPatternViewSwitch = QV_FourCC("rViw");
constexpr uint64_t kPatternGridCommand = QV_FourCC("rVwI");
constexpr uint64_t kPatternListCommand = QV_FourCC("rVwL");

// The words of the pictures the tree could not add.
constexpr unsigned long kPatternsNotAddedTitle = 3971, kPatternsNotAddedIntro = 3972,
                        kPatternsNoWorkspace = 3979, kPatternsNotWritten = 3980;
// Indexed by the status that WritePatternPackages reports for a picture, so the order must follow
// the status values. Two statuses share text 3974. The 0 in front is not looked up, because a
// written picture is not reported.
constexpr unsigned long kPatternStatusTexts[] = {
    0,     // written
    3973,  // unreadable
    3974,  // no title
    3974,  // title too long
    3975,  // title not a file name
    3976,  // same title as another picture
    3977,  // a package of that title is there already
    3978,  // not written
};

// Judges by the extension alone, in either case: ROSE.JPG passes as .jpg, while a name without an
// extension gives an empty string and fails.
bool QV_MivoIsPatternPicture(const fs::path& file)
{
    std::string ext = file.extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes beyond ASCII.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp";
}

void QV_MivoShowPatternMessage(unsigned long titleId, const char* pText)
{
    CQV_String title(titleId);
    CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
    box.Show(title.GetString(), pText);
}

void QV_MivoShowPatternError(unsigned long titleId, unsigned long textId)
{
    // A named string, so that the text behind GetString lives until the message box has closed.
    CQV_String text(textId);
    QV_MivoShowPatternMessage(titleId, text.GetString());
}

} // namespace

// ---- the window's half

CQV_MivoMyPatternsUI::CQV_MivoMyPatternsUI(CQV_MivoWorkspaceHost* pWorkspace) : CQV_MivoMyCanvasUI(pWorkspace)
{
    // The native view classes must be registered before a page creates panes from their names.
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
}

// The lists and current pointers refer to the pages without owning them, so they are emptied
// before the pages are deleted. The base destructor runs afterwards and must not find pointers to
// pages that are gone.
CQV_MivoMyPatternsUI::~CQV_MivoMyPatternsUI()
{
    m_Views.clear();
    m_Pages.clear();
    m_pCurView = nullptr;
    m_pCurPage = nullptr;
    m_pTemplate = nullptr;
    m_pImageView.reset();
    m_pLibraryView.reset();
}

// The two unique pointers own the pages; both lists take them in the same order, library page
// first. The library page gets the manager that the window holds at this moment.
void CQV_MivoMyPatternsUI::CreateViews(const char* pLibraryTitle, const char* pImageTitle)
{
    m_pLibraryView = std::make_unique<CQV_MivoMyPatternsView_MyLibrary>(this, m_pWorkspace, pLibraryTitle);
    m_pLibraryView->SetManager(m_pManager);
    m_pImageView = std::make_unique<CQV_MivoMyPatternsView_Image>(this, m_pWorkspace, pImageTitle);
    m_Views = {m_pLibraryView.get(), m_pImageView.get()};
    m_Pages = {m_pLibraryView.get(), m_pImageView.get()};
}

// ---- the pages' base

CQV_MivoMyPatternsViewUI::CQV_MivoMyPatternsViewUI(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace,
                                                   const char* pTitle)
    : CQV_MivoMyCanvasViewUI(pWindow, pWorkspace, pTitle), m_pPatternsWindow(pWindow)
{
}

// A null entry leaves the window's earlier selection in place.
void CQV_MivoMyPatternsViewUI::OnEntryChosen(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && m_pPatternsWindow)
        m_pPatternsWindow->SetSelectedEntry(pEntry);
}

void CQV_MivoMyPatternsViewUI::RefreshHover() {}

// Asked of the window at each call and not stored in the page, so a host that is set later is
// found too.
CQV_MivoLibraryHost* CQV_MivoMyPatternsViewUI::GetLibraryHost() const
{
    return m_pPatternsWindow ? m_pPatternsWindow->GetLibraryHost() : nullptr;
}

// ---- the pattern tree pane

bool CQV_MivoMyPatternsTreeView_MyPatterns::AddFiles(CQV_MivoFileEntry* pFolder)
{
    // Null stands for the folder the command applies to. What follows runs in a fixed order: write
    // the packages, copy the pictures that got one, reload, tell the window, and last report the
    // refused ones.
    pFolder = CommandFolder(pFolder);
    if (!pFolder)
        return false;
    // An owner of another type gives null here and so no host. Past the next test owner is
    // therefore known to be set, and the later uses need no check.
    auto* owner = dynamic_cast<CQV_MivoMyPatternsViewUI*>(m_pOwner);
    CQV_MivoLibraryHost* host = owner ? owner->GetLibraryHost() : nullptr;
    if (!host) {
        Mivo_TellLibraryError(kPatternsNoWorkspace);
        return false;
    }
    std::vector<CQV_Path> pictures;
    // A cancelled or empty choice ends without a message.
    if (!host->ChoosePictureFiles(&pictures) || pictures.empty())
        return false;
    std::vector<int> status;
    // False means that the writing failed as a whole. What became of the single pictures is told
    // by status.
    if (!host->WritePatternPackages(pictures, pFolder->m_Path, &status)) {
        Mivo_TellLibraryError(kPatternsNotWritten);
        return false;
    }
    // Makes status as long as pictures, so that the loop can index both. With three pictures and
    // two answers, the third counts as not written.
    status.resize(pictures.size(), kMivo_PatternNotWritten);
    std::string refused;
    std::vector<CQV_Path> copies;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // A picture whose package was not written is not copied either: it is added
        // whole or not at all.
        if (status[i] == kMivo_PatternWritten) {
            // Only pictures that reached the folder are named to the window, and by the path of
            // the copy, not of the file chosen.
            if (owner->CopyFileToFolder(pictures[i], pFolder)) {
                CQV_Path copy;
                copy.SetPathInFolder(pFolder->m_Path, pictures[i].GetFilenameString(false).c_str());
                copies.push_back(copy);
            }
            continue;
        }
        // A negative status turns into a huge size_t, so a single comparison covers both ends:
        // with eight texts, 2 is used as it is, while 8 and -1 become kMivo_PatternNotWritten.
        const size_t reason = size_t(status[i]) < std::size(kPatternStatusTexts) ? size_t(status[i])
                                                                                  : size_t(kMivo_PatternNotWritten);
        const CQV_String why(kPatternStatusTexts[reason]);
        // A refused picture adds an empty line, its name and the reason. The test for null is
        // needed because a null char pointer must not be appended to a std::string.
        refused += "\n\n" + pictures[i].GetFilenameString(false) + ": " + (why.GetString() ? why.GetString() : "");
    }
    // Follows the last use of pFolder, because the page's Reload clears the manager's entries. The
    // copies are kept as paths and stay usable afterwards.
    ReloadAndReselect();
    if (!copies.empty() && owner->GetPatternsWindow())
        owner->GetPatternsWindow()->OnPicturesCopied(copies);
    // Reported last, when the tree already shows the pictures that were added. The result is true
    // even if some or all were refused.
    if (!refused.empty()) {
        const CQV_String intro(kPatternsNotAddedIntro);
        QV_MivoShowPatternMessage(kPatternsNotAddedTitle,
                                  ((intro.GetString() ? intro.GetString() : "") + refused).c_str());
    }
    return true;
}

// ---- the pattern thumbnail pane

CQV_MivoMyPatternsThumbView::CQV_MivoMyPatternsThumbView(CQV_MivoMyPatternsViewUI* pOwner,
                                                         std::unique_ptr<CQV_MivoControlMyCanvasThumbnails> pGrid)
    : CQV_MivoMyCanvasThumbView_MyCanvas(pOwner, std::move(pGrid),
                                         std::make_unique<CQV_MivoControlMyPatternsThumbListView>(pOwner))
{
}

// This pane and the next differ only in the grid they hand to the base; the list control is of the
// same type.
CQV_MivoMyPatternsThumbView_MyPatterns::CQV_MivoMyPatternsThumbView_MyPatterns(CQV_MivoMyPatternsViewUI* pOwner)
    : CQV_MivoMyPatternsThumbView(pOwner, std::make_unique<CQV_MivoControlMyPatternsThumbnails_MyPatterns>(pOwner))
{
}

CQV_MivoMyPatternsThumbView_Image::CQV_MivoMyPatternsThumbView_Image(CQV_MivoMyPatternsViewUI* pOwner)
    : CQV_MivoMyPatternsThumbView(pOwner, std::make_unique<CQV_MivoControlMyPatternsThumbnails_Image>(pOwner))
{
}

// The base sets up its controls first. The closing call then lights the switch segment for the
// mode in force, without showing the folder anew.
bool CQV_MivoMyPatternsThumbView::OnInitDialog()
{
    CQV_MivoMyCanvasThumbView_MyCanvas::OnInitDialog();
    AttachControl(kPatternViewSwitch, &m_ViewSwitch);
    m_ViewSwitch.SetSegmentImage(0, "viewlist.icns", false);
    m_ViewSwitch.SetSegmentImage(1, "viewicons.icns", false);
    SetDisplayMode(GetViewMode(), false);
    return true;
}

int CQV_MivoMyPatternsThumbView::OnCommand(uint64_t command, int64_t* pResult)
{
    switch (command) {
    case kPatternViewSwitch:
        // Segment 0 is the list, and any other value falls to the grid.
        SetDisplayMode(m_ViewSwitch.GetSelectedSegment() == 0 ? kDisplayList : kDisplayGrid, true);
        return 1;
    case kPatternGridCommand:
        SetDisplayMode(kDisplayGrid, true);
        return 1;
    case kPatternListCommand:
        SetDisplayMode(kDisplayList, true);
        return 1;
    default:
        return CQV_MivoMyCanvasThumbView_MyCanvas::OnCommand(command, pResult);
    }
}

// On a pattern page the entry goes to the page, which passes it to the window as the selected
// entry. With another owner the window is told of a chosen template. The cast also gives null for
// a missing owner, hence the test in the second branch.
void CQV_MivoMyPatternsThumbView::ChooseEntry(CQV_MivoFileEntry* pEntry)
{
    ShowEntryInfo(pEntry);
    if (auto* view = dynamic_cast<CQV_MivoMyPatternsViewUI*>(m_pOwner))
        view->OnEntryChosen(pEntry);
    else if (m_pOwner && m_pOwner->GetWindow())
        m_pOwner->GetWindow()->OnTemplateChosen(pEntry);
}

void CQV_MivoMyPatternsThumbView::SetDisplayMode(int mode, bool refresh)
{
    // Anything but kDisplayList becomes kDisplayGrid. The segment is set from the mode read back,
    // so the switch shows what is really in force.
    SetViewMode(mode == kDisplayList ? kDisplayList : kDisplayGrid);
    m_ViewSwitch.SetSelectedSegment(GetViewMode() == kDisplayList ? 0 : 1);
    // Setting the same folder again fills the display just switched to.
    if (refresh)
        SetFolder(m_pFolder);
}

// ---- the pattern library page

CQV_MivoMyPatternsView_MyLibrary::CQV_MivoMyPatternsView_MyLibrary(CQV_MivoMyPatternsUI* pWindow,
                                                                   CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI_MyLibrary(pWindow, pWorkspace, pTitle), m_TreeView(this), m_ThumbView(this)
{
    m_nViewKind = 1;
    m_pTreeView = &m_TreeView;
}

CQV_MivoMyPatternsView_MyLibrary::~CQV_MivoMyPatternsView_MyLibrary()
{
    // A running search would hand its results to this page.
    if (m_pManager)
        m_pManager->StopSearch();
}

CQV_MivoMyLibraryManager* CQV_MivoMyPatternsView_MyLibrary::GetManager()
{
    return m_pManager;
}

// Builds the page from left to right: tree pane, splitter bar, thumbnail pane. The splitter is
// created before the thumbnail pane because its bar width decides where that pane begins, and it
// is finished once both stand.
bool CQV_MivoMyPatternsView_MyLibrary::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    QV_RECT client;
    GetClientRect(&client);
    const int64_t h = client.Height();
    if (!m_pBarMenu)
        m_pBarMenu = new CQV_Menu();
    m_pBarMenu->LoadMenu(QV_GetAppInstance(), kBarMenu, this);
    const QV_RECT treeRect(0, 0, kTreeWidth, h);
    m_TreeView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsTreeView_MyPatterns::kControllerClass,
                           int64_t(kPatternTreePaneTag), &treeRect, this, kPatternTreePaneId, false);
    QV_EmbedLibraryPane(this, &m_TreeView);
    m_Splitter.Create(kTreeWidth, 0, h);
    const int64_t left = kTreeWidth + m_Splitter.GetBarWidth();
    // The pane is at least 10 wide, even in a very narrow window: if tree and bar took 208 and the
    // client area were 150, the right edge would be 218.
    const QV_RECT thumbRect(left, 0, std::max<int64_t>(client.Width(), left + 10), h);
    m_ThumbView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsThumbView_MyPatterns::kControllerClass,
                            int64_t(kPatternThumbPaneTag), &thumbRect, this, kPatternThumbPaneId, false);
    QV_EmbedLibraryPane(this, &m_ThumbView);
    m_Splitter.Finish();
    m_rcInit = client;
    // Both panes must exist by now: the tree takes the items, and choosing the library folder
    // leads on to the thumbnails.
    BuildTree();
    if (m_pManager && m_pManager->m_pProgramLibraryFolder)
        SelectLibraryFolder();
    return true;
}

void CQV_MivoMyPatternsView_MyLibrary::BuildTree()
{
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    m_RootItems.clear();
    // The test folder's item was deleted with the others, so RebuildTestFolder must not try to
    // delete it again.
    m_pTestItem = nullptr;
    if (!m_pManager)
        return;
    CQV_MivoFileEntry* roots[5] = {m_pManager->m_pFavoritesFolder, m_pManager->m_pProgramLibraryFolder,
                                   m_pManager->m_pMyFolder, m_pManager->m_pDownloadsFolder,
                                   m_pManager->m_pRecentDownloadsFolder};
    for (CQV_MivoFileEntry* root : roots) {
        if (!root)
            continue;
        QV_TVITEM* item = m_TreeView.GetTreeControl()->InsertFolderItem(root, nullptr);
        // Missing roots are skipped and the later ones move up, so an index does not stand for a
        // fixed root: without a favourites folder, the program library, if present, is at 0.
        m_RootItems.push_back(item);
        InsertSubFolderItems(root, item);
    }
}

// Rewrites a folder's row from its name and the files it holds now: Roses with 12 files becomes
// "Roses (12)", and with none just "Roses". A null folder, or one without a row, changes nothing.
void CQV_MivoMyPatternsView_MyLibrary::RenewItemText(CQV_MivoFileEntry* pFolder)
{
    QV_TVITEM* item = pFolder ? m_TreeView.GetTreeControl()->FindItemByFolder(pFolder) : nullptr;
    if (!item)
        return;
    const std::string name = pFolder->m_Name.GetString() ? pFolder->m_Name.GetString() : "";
    const std::string text =
        pFolder->m_Files.empty() ? name : name + " (" + std::to_string(pFolder->m_Files.size()) + ")";
    // The limit is in bytes and applies to name and count together, so a very long name can push
    // the count out.
    m_TreeView.SetItemText(item, Mivo_CutUtf8(text.c_str(), 511).c_str());
}

void CQV_MivoMyPatternsView_MyLibrary::ShowBarMenu(CQV_Control* pButton)
{
    if (!m_pBarMenu || !m_pBarMenu->IsLoaded())
        return;
    std::string user;
    CQV_MivoLibraryHost* host = GetLibraryHost();
    // Asked at each opening, so the text follows the account. Without a host the item reads
    // "Login".
    m_bLoggedIn = host && host->GetSignedInUser(&user);
    m_strLoginItem = Mivo_LoginItemText(m_bLoggedIn, user);
    m_pBarMenu->SetItemText(m_strLoginItem.c_str(), kPatternLoginCode, false);
    PopUpBarMenu(pButton);
}

// Returns 1 for the two codes this page knows, with or without a host, and 0 for others.
int CQV_MivoMyPatternsView_MyLibrary::OnBarMenuCommand(uint64_t code)
{
    CQV_MivoLibraryHost* host = GetLibraryHost();
    if (code == kPatternLoginCode) {
        if (!host)
            return 1;
        // Asked again: the account may have changed since the menu opened.
        if (host->GetSignedInUser(nullptr)) {
            host->Logout();
            // Done after the logout, so that the pages load again for the account as it is then.
            if (m_pPatternsWindow)
                m_pPatternsWindow->ReloadAll();
        } else {
            host->Login(2);
        }
        return 1;
    }
    if (code == kPatternImportCode) {
        if (host)
            host->RunImportPatterns(this);
        return 1;
    }
    return 0;
}

bool CQV_MivoMyPatternsView_MyLibrary::Unload()
{
    if (m_pManager)
        m_pManager->StopSearch();
    m_ThumbView.SetFolder(nullptr);
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    // Comes after pane and tree are emptied, because both refer to the manager's entries.
    if (m_pManager)
        m_pManager->Clear();
    m_RootItems.clear();
    m_pTestItem = nullptr;
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::Reload()
{
    // The views let go of the old entries first; then the manager reads again and the tree is
    // built from what it finds.
    Unload();
    if (m_pManager)
        m_pManager->Reload();
    BuildTree();
    return true;
}

void CQV_MivoMyPatternsView_MyLibrary::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    // A search not done yet would show over the folder chosen now.
    if (m_pManager)
        m_pManager->StopSearch();
    // Loading is for folder entries. Another kind of entry, or null, goes straight to the pane as
    // it is.
    if (pFolder && m_pManager && pFolder->m_nKind == FILEENTRY_FOLDER) {
        switch (pFolder->m_nFolderKind) {
        // Nothing is read for this kind: the folder is shown with the files it already holds, and
        // its row is renewed all the same.
        case FOLDER_MIVO_LIBRARY:
            break;
        case FOLDER_RECENT_DOWNLOADS:
            m_pManager->LoadRecentDownloads();
            break;
        case FOLDER_FAVORITES:
            m_pManager->LoadFavorites();
            break;
        default:
            if (!pFolder->IsVirtualFolder()) {
                // Released first, so that the folder is read afresh and not added to. A folder the
                // user leaves keeps its files here until it is chosen again or the library is
                // unloaded.
                m_pManager->ReleaseFolderFiles(pFolder);
                m_pManager->LoadFolderFiles(pFolder->m_Path, pFolder, nullptr, nullptr);
            }
            break;
        }
        // The row counts the files just read.
        RenewItemText(pFolder);
    }
    m_ThumbView.SetFolder(pFolder);
}

int CQV_MivoMyPatternsView_MyLibrary::CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder)
{
    return CopyIntoFolder(path, pFolder, m_pManager);
}

int CQV_MivoMyPatternsView_MyLibrary::AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh)
{
    // The tests run from left to right, so AddChild is tried only when entry, manager and folder
    // are there, and its refusal ends the call before the kept list changes.
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder ||
        !m_pManager->m_pFavoritesFolder->AddChild(pEntry, 1))
        return 0;
    m_pManager->m_Favorites.AddFile(pEntry);
    if (refresh)
        RenewItemText(m_pManager->m_pFavoritesFolder);
    return 1;
}

// Returns 0 when the folder does not give up the entry, and the kept list then stays as it was.
int CQV_MivoMyPatternsView_MyLibrary::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder ||
        !m_pManager->m_pFavoritesFolder->RemoveChild(pEntry, 1))
        return 0;
    m_pManager->m_Favorites.RemoveEntry(pEntry);
    RenewItemText(m_pManager->m_pFavoritesFolder);
    // Loads the favourites again and shows them. It must follow the change to m_Favorites, so that
    // the load works from the list without the entry.
    OnFolderSelected(m_pManager->m_pFavoritesFolder);
    return 1;
}

int CQV_MivoMyPatternsView_MyLibrary::Search(const CQV_String& text)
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
        // No folder stays chosen, so that choosing the one shown before shows it again.
        m_TreeView.GetTreeControl()->SelectFolderItem(nullptr);
        m_ThumbView.SetFolder(results);
    });
    // Says that the search has begun; whether it found something shows later in the callback.
    return started ? 1 : 0;
}

bool CQV_MivoMyPatternsView_MyLibrary::AddDownloadedPattern(const CQV_Path& path)
{
    if (!m_pManager || !m_pManager->m_pDownloadsFolder)
        return false;
    CQV_MivoFileEntry* entry = m_pManager->CreateFileEntry(path);
    if (!entry)
        return false;
    // Until the downloads folder takes the entry, it belongs to this method and is deleted on
    // refusal. Once taken, it must not be deleted here.
    if (!m_pManager->m_pDownloadsFolder->AddChild(entry, 2)) {
        delete entry;
        return false;
    }
    // The same entry is listed among the recent downloads. A refusal there does not undo the
    // filing, so the result is not looked at.
    AddRecentDownload(entry, true);
    RenewItemText(m_pManager->m_pDownloadsFolder);
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::AddRecentDownload(CQV_MivoFileEntry* pEntry, bool refresh)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pRecentDownloadsFolder ||
        !m_pManager->m_pRecentDownloadsFolder->AddChild(pEntry, 1))
        return false;
    // Kept only after the folder took the entry, so that folder and list stay alike.
    m_pManager->m_RecentDownloads.AddFile(pEntry);
    if (refresh)
        RenewItemText(m_pManager->m_pRecentDownloadsFolder);
    return true;
}

// Replaces the test folder and its row with a fresh load. If no test folder comes of it, the
// result is false, and the old row is gone by then.
bool CQV_MivoMyPatternsView_MyLibrary::RebuildTestFolder()
{
    if (!m_pManager)
        return false;
    CQV_MivoControlMyLibraryTree* tree = m_TreeView.GetTreeControl();
    if (m_pTestItem) {
        tree->DeleteFolderItem(m_pTestItem);
        m_pTestItem = nullptr;
    }
    // The pane may be showing the old test folder, so it lets go before the manager loads a new
    // one.
    m_ThumbView.SetFolder(nullptr);
    m_pManager->LoadTestFolder();
    if (!m_pManager->m_pTestFolder)
        return false;
    m_pTestItem = tree->InsertFolderItem(m_pManager->m_pTestFolder, nullptr);
    // Clears the old selection first, so that choosing the new item counts as a change whatever
    // was selected before.
    tree->SelectFolderItem(nullptr);
    tree->SelectFolderItem(m_pTestItem);
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::GetPatternFileIds(std::vector<long>& ids)
{
    return m_pManager && m_pManager->m_pDatabase &&
           m_pManager->m_pDatabase->GetDesignFileIds(ids, kMivo_FileKindPattern);
}

CQV_MivoFileEntry* CQV_MivoMyPatternsView_MyLibrary::FindEntryByPath(const CQV_Path& path)
{
    return m_pManager && m_pManager->m_pDatabase ? m_pManager->m_pDatabase->FindByPath(path, nullptr, m_pManager, true)
                                                 : nullptr;
}

void CQV_MivoMyPatternsView_MyLibrary::SelectFolder(CQV_MivoFileEntry* pFolder)
{
    m_TreeView.SelectEntry(pFolder);
}

void CQV_MivoMyPatternsView_MyLibrary::SelectLibraryFolder()
{
    if (m_pManager)
        SelectFolder(m_pManager->m_pProgramLibraryFolder);
}

// ---- the image patterns

CQV_MivoMyPatternsViewUI_Image::CQV_MivoMyPatternsViewUI_Image(CQV_MivoMyPatternsUI* pWindow,
                                                               CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI(pWindow, pWorkspace, pTitle), m_pImages(std::make_unique<CQV_MivoFileEntryFolder>())
{
    m_nViewKind = 3;
    // This folder is given a name but no path: it exists in memory to collect pictures from
    // different places.
    m_pImages->m_Name = CQV_String("Patterns");
    m_pImages->m_Title = m_pImages->m_Name;
}

CQV_MivoMyPatternsViewUI_Image::~CQV_MivoMyPatternsViewUI_Image() = default;

// Takes over the entry: the folder keeps it, or it is deleted when the folder refuses it. Null is
// ignored.
void CQV_MivoMyPatternsViewUI_Image::AddImage(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && !m_pImages->AddChild(pEntry, 0))
        delete pEntry;
}

// Looks for a picture already held with the same path as the fill's source. A fill without a
// source, or with an unknown one, gives null.
CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::FindImage(const CQV_MivoPatternFill& fill)
{
    const char* source = fill.m_Source.GetPathText();
    if (!source || !*source)
        return nullptr;
    for (CQV_MivoFileEntry* entry : m_pImages->m_Files)
        if (entry->m_Path.ComparePaths(fill.m_Source))
            return entry;
    return nullptr;
}

CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::LoadImageFile(const CQV_Path& path)
{
    auto* entry = new CQV_MivoFileEntryPattern();
    // A file that is missing or no picture makes no entry.
    if (!path.FileExists() || !entry->SetPath(path, 0) || !entry->GetThumbImage(false)) {
        // Told to the user in a message box, so this method belongs on the main thread, unlike
        // MakePatternPicture, which fails silently.
        QV_MivoShowPatternError(3022, 3023);
        delete entry;
        return nullptr;
    }
    AddImage(entry);
    return entry;
}

// A fill that names no source file gives null without a message; one whose file does not load is
// reported by LoadImageFile.
CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::ImportFillImage(const CQV_MivoPatternFill& fill)
{
    const char* source = fill.m_Source.GetPathText();
    if (!source || !*source)
        return nullptr;
    return LoadImageFile(fill.m_Source);
}

namespace {

// The picture files of a folder itself, by name.
std::vector<fs::path> ListPatternPictures(const CQV_Path& folder)
{
    std::vector<fs::path> files;
    const char* text = folder.GetPathText();
    if (!text || !*text)
        return files;
    std::error_code error;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and
    // an error while stepping ends it with the files found so far. increment sets error anew, so
    // an entry whose type cannot be read is just passed over. Sub-folders are not entered.
    for (fs::directory_iterator it(fs::path(text), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && QV_MivoIsPatternPicture(it->path()))
            files.push_back(it->path());
    // A directory is walked in no promised order. The comparison is by bytes, so B.png comes
    // before a.png.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the picture, writes its small JPEG and reads that back: from the file alone, so
// on any thread. Null when either does not read. The JPEG read back is not kept: the
// cells draw from the file, and a large folder would hold every picture otherwise.
std::unique_ptr<CQV_MivoFileEntry> MakePatternPicture(const CQV_Path& path)
{
    auto entry = std::make_unique<CQV_MivoFileEntryPattern>();
    if (!entry->SetPath(path, 0))
        return nullptr;
    // With true the image is the caller's to free, which the unique pointer does on return; it
    // serves here only as proof that the picture reads. LoadImageFile passes false and frees
    // nothing.
    std::unique_ptr<CQV_Image> small(entry->GetThumbImage(true));
    if (!small)
        return nullptr;
    return entry;
}

// Paths as both sides spell them alike.
std::string SamePathKey(const CQV_Path& path) { return fs::path(path.GetPathString()).lexically_normal().string(); }

} // namespace

// What the worker shares with the main thread. The worker reads stop and takes folders;
// owner is used on the main thread only, and only while stop is false.
struct CQV_MivoMyPatternsView_Image::Reading {
    using Batch = std::vector<std::unique_ptr<CQV_MivoFileEntry>>;
    // Atomic because StopLoading sets it without taking the mutex while the worker tests it
    // between pictures.
    std::atomic<bool> stop{false};
    // A bare pointer. The page's destructor sets stop on the same thread that runs FileNextBatch,
    // so the page cannot go between the test of stop and the use of owner.
    CQV_MivoMyPatternsView_Image* owner = nullptr;
    // Guards folders, ended, ready and posted, which both threads touch.
    std::mutex mutex;
    std::deque<CQV_Path> folders;  // waiting to be read
    bool ended = false;            // the worker has posted its last batch
    std::deque<Batch> ready;       // made, not filed yet; freed with the reading
    bool posted = false;           // a call to file them is queued
};

CQV_MivoMyPatternsView_Image::CQV_MivoMyPatternsView_Image(CQV_MivoMyPatternsUI* pWindow,
                                                           CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI_Image(pWindow, pWorkspace, pTitle), m_ThumbView(this)
{
}

// Sets stop while the page still exists, so calls left in the main loop's queue find it and keep
// away from the page.
CQV_MivoMyPatternsView_Image::~CQV_MivoMyPatternsView_Image() { StopLoading(); }

// Adds the folder to the worker's queue and starts a worker if none is running. Without a main
// loop the pictures are read and added before the call returns. An empty path does nothing.
void CQV_MivoMyPatternsView_Image::LoadFolder(const CQV_Path& folder)
{
    const char* text = folder.GetPathText();
    if (!text || !*text)
        return;
    // Without a main loop nothing would file what a worker made.
    if (!QV_HasMainLoop()) {
        for (const fs::path& file : ListPatternPictures(folder))
            AddPictureFile(CQV_Path(file.string()));
        return;
    }
    if (!m_pReading) {
        m_pReading = std::make_shared<Reading>();
        m_pReading->owner = this;
        // A new reading counts as ended, since no worker runs yet; that makes the test below start
        // one.
        m_pReading->ended = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_pReading->mutex);
        m_pReading->folders.push_back(folder);
        if (!m_pReading->ended)
            return;  // the running worker takes it after the folders before it
        // Set before the thread starts, so IsLoading answers true from this call on.
        m_pReading->ended = false;
    }
    // A worker that has ended has posted everything; joining it waits for nothing.
    if (m_ReadingThread.joinable())
        m_ReadingThread.join();
    // The thread holds its own share of the reading and does not capture the page, so what it uses
    // stays alive after StopLoading.
    m_ReadingThread = std::thread([reading = m_pReading] {
        using Clock = std::chrono::steady_clock;
        // Small batches keep each filing step short; a slow disk still shows its first
        // pictures soon.
        constexpr size_t kBatch = 25;
        constexpr auto kWait = std::chrono::milliseconds(100);
        // Queues a batch and makes sure a call to file it is on its way. While posted is true a
        // call is pending, so a fast worker does not flood the main loop. An empty batch adds
        // nothing but can still bring about the call.
        auto post = [&reading](Reading::Batch batch) {
            bool call = false;
            {
                std::lock_guard<std::mutex> lock(reading->mutex);
                if (!batch.empty())
                    reading->ready.push_back(std::move(batch));
                call = !reading->posted;
                reading->posted = true;
            }
            // Outside the lock, so the mutex is not held while the main loop's queue is used.
            if (call)
                QV_PostToMainThread([reading] { FileNextBatch(reading); });
        };
        for (;;) {
            CQV_Path folder;
            {
                std::lock_guard<std::mutex> lock(reading->mutex);
                if (reading->folders.empty() || reading->stop) {
                    // Ended under the same lock as the last look at the folders: a folder
                    // asked for after it finds no worker and starts one.
                    reading->ended = true;
                    break;
                }
                // The path is taken under the lock, but the folder is read without it, so a slow
                // disk does not hold up the main thread.
                folder = reading->folders.front();
                reading->folders.pop_front();
            }
            Reading::Batch batch;
            Clock::time_point since = Clock::now();
            for (const fs::path& file : ListPatternPictures(folder)) {
                // Leaves without a last post: once stop is set the page has let go of this reading
                // and waits for nothing from it.
                if (reading->stop)
                    return;
                if (std::unique_ptr<CQV_MivoFileEntry> entry = MakePatternPicture(CQV_Path(file.string())))
                    batch.push_back(std::move(entry));
                // A batch goes out by count or by time, whichever comes first. At 40 ms a picture
                // the third one passes 100 ms and three are sent; at 2 ms a picture, 25 are ready
                // after 50 ms.
                if (batch.size() >= kBatch || (!batch.empty() && Clock::now() - since >= kWait)) {
                    post(std::move(batch));
                    // Assigned anew, so that the next batch starts empty without relying on what
                    // the move left behind.
                    batch = Reading::Batch();
                    since = Clock::now();
                }
            }
            if (!batch.empty())
                post(std::move(batch));
        }
        // The earlier calls may have run before ended was set. This empty batch brings one more,
        // so that the page does learn which batch is the last.
        post(Reading::Batch());
    });
}

// Runs on the main thread, one call at a time for a reading, and passes the page the oldest
// waiting batch.
void CQV_MivoMyPatternsView_Image::FileNextBatch(const std::shared_ptr<Reading>& reading)
{
    // One batch a turn of the loop: a worker that runs ahead never holds the GUI thread
    // for more than one batch.
    Reading::Batch batch;
    bool more = false, last = false;
    {
        std::lock_guard<std::mutex> lock(reading->mutex);
        // The page has let go, so the waiting entries are freed here and owner is not touched.
        if (reading->stop) {
            reading->ready.clear();
            reading->posted = false;
            return;
        }
        if (!reading->ready.empty()) {
            batch = std::move(reading->ready.front());
            reading->ready.pop_front();
        }
        more = !reading->ready.empty();
        // With two batches waiting and the worker ended, the first call has more true and last
        // false, the second the reverse. So last comes with the batch that empties the queue, or
        // with an empty one.
        last = reading->ended && !more;
        // Stays true while batches remain, because this method then queues the next call itself
        // and the worker must not queue a second.
        reading->posted = more;
    }
    // Called after the lock is released: filing and layout do not hold up the worker, and
    // IsLoading, which takes the same non-recursive mutex, can be used meanwhile.
    reading->owner->FileBatch(batch, last);
    if (more)
        QV_PostToMainThread([reading] { FileNextBatch(reading); });
}

// Moves the worker's entries into the page's folder, on the main thread. A picture that was added
// by hand during the loading is not listed twice.
void CQV_MivoMyPatternsView_Image::FileBatch(std::vector<std::unique_ptr<CQV_MivoFileEntry>>& batch, bool last)
{
    std::vector<CQV_MivoFileEntry*>& files = m_pImages->m_Files;
    for (std::unique_ptr<CQV_MivoFileEntry>& made : batch) {
        // The keys are normalized paths, so /a/./b.png and /a/b.png match. erase tells whether the
        // key was there and removes it in one step; the test for empty spares making keys when
        // nothing was added early.
        if (!m_EarlyPaths.empty() && m_EarlyPaths.erase(SamePathKey(made->m_Path))) {
            const std::string path = SamePathKey(made->m_Path);
            auto early = std::find_if(files.begin(), files.end(), [&path](const CQV_MivoFileEntry* entry) {
                return SamePathKey(entry->m_Path) == path;
            });
            if (early != files.end()) {
                // The entry shown stays (it may be the chosen one); it takes the worker's place.
                CQV_MivoFileEntry* kept = *early;
                // Moving it to the end puts it where the worker's entry would go. With c added
                // early and a and b filed since, the list c, a, b becomes a, b, c. The worker's
                // own entry stays in the batch and is freed with it.
                files.erase(early);
                files.push_back(kept);
                continue;
            }
        }
        // New entries of this view only: no need to look for them in the list first.
        made->m_pParent = m_pImages.get();
        // From here on the folder holds the entry, and the batch keeps an empty pointer.
        files.push_back(made.release());
    }
    // The requested folders are read and their pictures filed, so no later entry can match an
    // early one.
    if (last)
        m_EarlyPaths.clear();
    // Laid out a few times a second while the pictures come, and once at the end.
    const auto now = std::chrono::steady_clock::now();
    // If batches come at 0, 100, 200 and 300 ms, the pane is laid out at 0 and at 300. The test of
    // last makes sure that pictures filed within the 250 ms before the end are shown too.
    if (last || now - m_LastShown >= std::chrono::milliseconds(250)) {
        m_LastShown = now;
        ShowImages();
    }
}

// Ends the loading and forgets pictures not filed yet; those already filed stay. A later
// LoadFolder starts with a new Reading.
void CQV_MivoMyPatternsView_Image::StopLoading()
{
    if (m_pReading) {
        // Set before the page gives up its share, as the worker and the queued calls learn of the
        // end through this flag alone.
        m_pReading->stop = true;
        m_pReading.reset();
    }
    // Let go, not waited for: the worker may be held in a read of a slow file. It owns
    // what it uses and ends within one picture of running again.
    if (m_ReadingThread.joinable())
        m_ReadingThread.detach();
    m_EarlyPaths.clear();
}

// True from the request for a folder until the last batch is taken up: while the worker runs,
// while batches wait, or while a call to file them is queued.
bool CQV_MivoMyPatternsView_Image::IsLoading() const
{
    if (!m_pReading)
        return false;
    std::lock_guard<std::mutex> lock(m_pReading->mutex);
    return !m_pReading->ended || !m_pReading->ready.empty() || m_pReading->posted;
}

// Reads one picture at once, on the calling thread. A file that does not read gives false and no
// message.
bool CQV_MivoMyPatternsView_Image::AddPictureFile(const CQV_Path& path)
{
    std::unique_ptr<CQV_MivoFileEntry> entry = MakePatternPicture(path);
    if (!entry)
        return false;
    AddImage(entry.release());
    return true;
}

bool CQV_MivoMyPatternsView_Image::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    QV_RECT client;
    GetClientRect(&client);
    m_ThumbView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsThumbView_Image::kControllerClass,
                            int64_t(kPatternThumbPaneTag), &client, this, kPatternThumbPaneId, false);
    QV_EmbedLibraryPane(this, &m_ThumbView);
    m_rcInit = client;
    // Marks that the pane exists. Pictures added before were just collected in m_pImages, and the
    // next line shows them.
    m_bLoaded = true;
    m_ThumbView.SetFolder(m_pImages.get());
    return true;
}

int CQV_MivoMyPatternsView_Image::OnSize(int64_t width, int64_t height)
{
    if (m_bLoaded)
        PlacePane(&m_ThumbView, QV_RECT(0, 0, width, height));
    return 0;
}

void CQV_MivoMyPatternsView_Image::AddImage(CQV_MivoFileEntry* pEntry)
{
    // Noted before the base call, which may delete the entry. Outside a loading no worker can
    // bring the same file, so nothing is noted then.
    if (pEntry && IsLoading())
        m_EarlyPaths.insert(SamePathKey(pEntry->m_Path));
    CQV_MivoMyPatternsViewUI_Image::AddImage(pEntry);
    ShowImages();
}

// Hands the pane the same folder again so that it takes up the changed list. Before the pane
// exists there is nothing to show, and OnInitDialog makes up for it.
void CQV_MivoMyPatternsView_Image::ShowImages()
{
    if (m_bLoaded)
        m_ThumbView.SetFolder(m_pImages.get());
}
