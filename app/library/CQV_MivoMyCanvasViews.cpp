/*
 * Implements the template page: a folder tree, a thumbnail pane and the page that joins them. A
 * folder chosen in the tree goes to the page's OnFolderSelected, which releases the files of the
 * folder shown before, loads those of the new one and passes it to the thumbnail pane. An entry
 * opened there travels on to the window's OnTemplateChosen. The views work with plain pointers to
 * the manager's entries, and m_pLastFolder records the folder whose files are to be released at
 * the next change. Searches, reloads and the destructor therefore have to deal with that folder as
 * well.
 */
#include "app/library/CQV_MivoMyCanvasViews.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyCanvasDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryView_Projects.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kCanvasTreePaneTag = QV_FourCC("uTre");
constexpr uint64_t kCanvasThumbPaneTag = QV_FourCC("vThm");
constexpr uint64_t kCanvasTreeTag = QV_FourCC("lFvl");
// The order counts: the image at the same index belongs to each button, the columns of kTable in
// OnFolderSelected follow the first three, and index 3 is the reload button, which is enabled from
// the start.
constexpr uint64_t kCanvasButtonTags[4] = {QV_FourCC("bFad"), QV_FourCC("bFdl"), QV_FourCC("bAdd"), QV_FourCC("bRel")};
constexpr const char* kCanvasButtonImages[4] = {"layer_folderadd.icns", "layer_trash.icns", "layer_fileadd.icns",
                                          "reload.icns"};
constexpr uint64_t kCanvasLoginItem = QV_FourCC("mLgI");
constexpr uint64_t kCanvasImportPatternsItem = QV_FourCC("mLIm");
constexpr uint64_t kCanvasSearchCommand = QV_FourCC("bSch");
constexpr uint64_t kCanvasSizeCommand = QV_FourCC("sTsz");
constexpr uint64_t kCanvasListCommand = QV_FourCC("lvTh");
constexpr uint64_t kCanvasViewSwitch = QV_FourCC("rViw");
constexpr uint64_t kCanvasIconsCommand = QV_FourCC("rVwI");
constexpr uint64_t kCanvasListModeCommand = QV_FourCC("rVwL");
// The template bit of the index's kinds.
constexpr int kCanvasMatKindBit = 8;

// The installed library and template bundles are read once, when the library loads:
// their files are never dropped, or choosing them again would show them empty.
bool KeepsFilesLoaded(CQV_MivoFileEntry* pFolder)
{
    return pFolder->IsVirtualFolder() || pFolder->m_nFolderKind == FOLDER_MIVO_LIBRARY ||
           pFolder->m_nFolderKind == FOLDER_MIVO_BUNDLE_CANVAS;
}

// Through the manager, so that the favourites and the search results drop them too
// (and the results, which own none of their entries, free nothing).
void FreeFolderFiles(CQV_MivoMyLibraryManager* pManager, CQV_MivoFileEntry* pFolder)
{
    if (pManager)
        pManager->ReleaseFolderFiles(pFolder);
    else
        pFolder->DeleteChildren(1);
}

} // namespace

// ---- page base

CQV_MivoMyCanvasViewUI::CQV_MivoMyCanvasViewUI(CQV_MivoMyCanvasUI* pWindow, CQV_MivoWorkspaceHost* pWorkspace,
                                               const char* pTitle)
    : CQV_MivoMyLibraryViewUI(nullptr, pWorkspace, pTitle), m_pWindow(pWindow)
{
}

int CQV_MivoMyCanvasViewUI::OnSize(int64_t width, int64_t height)
{
    // The panes keep the split; only their heights and the pane's right side follow.
    (void)width;
    (void)height;
    // A shift of 0 lays the panes out again at the present split.
    SetSplitPosition(0);
    return 0;
}

// Takes a change of the split, not a position. With a tree from 0 to 200 and dx 30, the tree then
// ends at 230, the bar stands at 230, and the thumbnails run from 230 plus kCanvasSplitGap to the
// right side of the window. The tree's present rectangle is the only record of the split.
void CQV_MivoMyCanvasViewUI::SetSplitPosition(int64_t dx)
{
    CQV_MivoMyLibraryTreeView* tree = GetTreeView();
    if (!tree)
        return;
    QV_RECT page;
    GetClientRect(&page);
    QV_RECT rect;
    tree->GetWindowRect(&rect);
    const int64_t treeWidth = rect.Width() + dx;
    PlacePane(tree, QV_RECT(rect.left, 0, rect.left + treeWidth, page.Height()));
    m_Splitter.MoveBar(rect.left + treeWidth, 0);
    m_Splitter.ResizeBar(page.Height());
    if (CQV_MivoMyCanvasThumbView* thumbs = GetCanvasThumbView()) {
        QV_RECT window;
        if (m_pWindow)
            m_pWindow->GetWindowClientRect(&window);
        else
            window = page;
        const int64_t left = rect.left + treeWidth + kCanvasSplitGap;
        // A window narrower than the tree would give a negative width; the pane then gets 0.
        const int64_t width = std::max<int64_t>(window.Width() - treeWidth - kCanvasSplitGap, 0);
        PlacePane(thumbs, QV_RECT(left, 0, left + width, page.Height()));
    }
}

void CQV_MivoMyCanvasViewUI::ShowLoginBarMenu(CQV_Control* pButton, const std::string& user)
{
    if (!m_pBarMenu || !m_pBarMenu->IsLoaded())
        return;
    // The text is set anew each time the menu opens, so it matches the user name passed in; an
    // empty name stands for nobody signed in.
    m_pBarMenu->SetItemText(Mivo_LoginItemText(!user.empty(), user).c_str(), kCanvasLoginItem, false);
    // With a button the menu opens at its lower left corner, without one at 0, 0.
    int64_t x = 0, y = 0;
    if (pButton) {
        QV_RECT rect;
        pButton->GetWindowRect(&rect);
        x = rect.left;
        y = rect.bottom;
    }
    // The chosen item's code comes back to the page's OnBarMenuCommand.
    m_pBarMenu->TrackPopupMenu(x, y, nullptr, 0, pButton ? pButton->GetNativeView() : nullptr,
                               QV_NewDelegate(static_cast<CQV_MivoMyLibraryViewUI*>(this),
                                              &CQV_MivoMyLibraryViewUI::OnBarMenuChoice));
}

// Copies the file under its own name into the folder on disk. Answers 1 when the copy was made,
// and 0 without a folder or when copying fails.
int CQV_MivoMyCanvasViewUI::CopyIntoFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder,
                                           CQV_MivoMyLibraryManager* pManager)
{
    if (!pFolder)
        return 0;
    const fs::path source(path.GetPathString());
    const fs::path target = fs::path(pFolder->m_Path.GetPathString()) / source.filename();
    std::error_code ec;
    // With copy_options::none a file of that name already in the folder is an error, so the
    // existing file is kept and the answer is 0. The error_code overload reports file system
    // failures without throwing.
    if (!fs::copy_file(source, target, fs::copy_options::none, ec))
        return 0;
    // CreateFileEntry hands back an entry that is not needed here, so it is deleted at once;
    // pFolder's own lists are not touched by this method.
    if (pManager)
        delete pManager->CreateFileEntry(CQV_Path(target.string()));
    return 1;
}

// Works depth first, each subfolder becoming an item under its parent's item. A null pItem would
// put the children at the top level, as FillTree does with its roots.
void CQV_MivoMyCanvasViewUI::InsertSubFolderItems(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem)
{
    CQV_MivoMyLibraryTreeView* tree = GetTreeView();
    if (!tree || !pFolder)
        return;
    for (CQV_MivoFileEntry* child : pFolder->m_Folders) {
        if (child->m_nKind != FILEENTRY_FOLDER)
            continue;
        QV_TVITEM* item = tree->GetTreeControl()->InsertFolderItem(child, pItem);
        // A library folder is shown as a single item, without the folders inside it.
        if (child->m_nFolderKind != FOLDER_MIVO_LIBRARY)
            InsertSubFolderItems(child, item);
    }
}

CQV_MivoMyCanvasViewUI_MyLibrary::CQV_MivoMyCanvasViewUI_MyLibrary(CQV_MivoMyCanvasUI* pWindow,
                                                                   CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyCanvasViewUI(pWindow, pWorkspace, pTitle)
{
}

bool CQV_MivoMyCanvasViewUI_MyLibrary::GetMatFileIds(std::vector<long>& ids)
{
    return m_pIndex && m_pIndex->GetDesignFileIds(ids, kCanvasMatKindBit);
}

// Needs both the index, which knows the titles, and the manager, which is handed along for the
// search; with either missing the answer is null.
CQV_MivoFileEntry* CQV_MivoMyCanvasViewUI_MyLibrary::FindEntryByTitle(const CQV_String& title,
                                                                       const CQV_String* pFileName)
{
    CQV_MivoMyLibraryManager* manager = GetManager();
    return m_pIndex && manager ? m_pIndex->FindByTitle(&title, pFileName, manager, true) : nullptr;
}

CQV_MivoFileEntry* CQV_MivoMyCanvasViewUI_MyLibrary::FindEntryByPath(const CQV_Path& path)
{
    CQV_MivoMyLibraryManager* manager = GetManager();
    return m_pIndex && manager ? m_pIndex->FindByPath(path, nullptr, manager, true) : nullptr;
}

// ---- tree pane

bool CQV_MivoMyCanvasTreeView::OnInitDialog()
{
    GetClientRect(&m_rcInit);
    for (int i = 0; i < 4; ++i) {
        AttachControl(kCanvasButtonTags[i], &m_Buttons[i]);
        m_Buttons[i].SetImage(kCanvasButtonImages[i], 0);
        // Only the reload button works before a folder is chosen; OnFolderSelected switches the
        // other three.
        m_Buttons[i].Enable(i == 3);
    }
    AttachControl(kCanvasTreeTag, &m_Tree);
    m_Tree.m_OnFolderSelected = [this](CQV_MivoFileEntry* folder) { OnFolderSelected(folder); };
    return true;
}

int CQV_MivoMyCanvasTreeView::OnSize(int64_t width, int64_t height)
{
    // The tree grows with the pane; the buttons keep their place below it.
    if (!m_Tree.IsNotAttached()) {
        QV_RECT rect;
        m_Tree.GetWindowRect(&rect);
        const int64_t below = std::max<int64_t>(m_rcInit.Height() - rect.bottom, 0);
        m_Tree.MoveWindow(QV_RECT(rect.left, rect.top, std::max<int64_t>(width, rect.left + 1),
                                  std::max<int64_t>(height - below, rect.top + 1)));
    }
    for (CQV_ControlButton& button : m_Buttons) {
        if (button.IsNotAttached())
            continue;
        QV_RECT rect;
        button.GetWindowRect(&rect);
        const int64_t fromBottom = m_rcInit.Height() - rect.top;
        button.MoveWindow(QV_RECT(rect.left, height - fromBottom, rect.right, height - fromBottom + rect.Height()));
    }
    return 0;
}

int CQV_MivoMyCanvasTreeView::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kCanvasButtonTags[0]) {
        AddChosenFolder(nullptr);
        return 1;
    }
    if (command == kCanvasButtonTags[1]) {
        DeleteFolder(nullptr);
        return 1;
    }
    if (command == kCanvasButtonTags[2]) {
        AddFiles(nullptr);
        return 1;
    }
    if (command == kCanvasButtonTags[3]) {
        ReloadAndReselect();
        return 1;
    }
    return CQV_Dialog::OnCommand(command, pResult);
}

void CQV_MivoMyCanvasTreeView::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    // The page is told first and for any entry, null included, so the thumbnails follow the tree
    // even when the buttons below stay unchanged.
    if (m_pOwner)
        m_pOwner->OnFolderSelected(pFolder);
    int state = -1;  // 0 off/off/off, 1 on/on/on, 2 on/off/on, 3 off/on/off
    if (!pFolder || pFolder->m_nKind != FILEENTRY_FOLDER) {
        state = 0;
    } else {
        switch (pFolder->m_nFolderKind) {
        case FOLDER_PLAIN: case 3: case FOLDER_SHORTCUT: state = 1; break;
        case FOLDER_MY_LIBRARY: case FOLDER_MY_PATTERNS: case FOLDER_MY_CANVAS: state = 2; break;
        case 5: state = 3; break;
        case FOLDER_MIVO_LIBRARY: case FOLDER_FAVORITES: case FOLDER_DOWNLOADS: case FOLDER_DOWNLOADS_CHILD:
        case FOLDER_RECENT_DOWNLOADS: state = 0; break;
        default: break;
        }
    }
    // A folder kind not listed in the switch leaves the state at -1, and the buttons stay as they
    // were.
    if (state < 0)
        return;
    // The columns are add folder, delete folder and add files. FOLDER_MY_CANVAS gives state 2, so
    // folders and files can be added to it but it cannot be deleted.
    static constexpr bool kTable[4][3] = {{false, false, false}, {true, true, true}, {true, false, true},
                                          {false, true, false}};
    for (int i = 0; i < 3; ++i)
        m_Buttons[i].Enable(kTable[state][i]);
}

bool CQV_MivoMyCanvasTreeView::IsButtonEnabled(int which)
{
    return which >= 0 && which < 4 && m_Buttons[which].IsEnabled();
}

void CQV_MivoMyCanvasTreeView::SelectEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return;
    // The tree may have no item for the entry; the call after this one still shows it in the
    // thumbnail pane and sets the buttons.
    m_Tree.SelectFolderItem(m_Tree.FindItemByFolder(pEntry));
    OnFolderSelected(pEntry);
}

// ---- thumbnail pane base

bool CQV_MivoMyCanvasThumbView::OnInitDialog()
{
    AttachControl(QV_FourCC("sInf"), &m_Info);
    m_Info.SetText("", false);
    AttachControl(QV_FourCC("eSch"), &m_Search);
    m_Search.SetNotifyDialog(this, int64_t(kCanvasSearchCommand));
    AttachControl(kCanvasSearchCommand, &m_SearchButton);
    m_SearchButton.SetImage("search.icns", 0);
    AttachControl(kCanvasSizeCommand, &m_Size);
    // The slider counts in tenths: its range of 4 to 9 means scales from 0.4 to 0.9, and the
    // starting position 5 means 0.5.
    m_Size.SetRange(4, 9, false);
    m_Size.SetPos(5, false);
    if (CQV_MivoControlMyCanvasThumbnails* grid = GetThumbnails())
        grid->m_dScale = m_Size.GetPos() / 10.0;
    return true;
}

int CQV_MivoMyCanvasThumbView::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kCanvasSizeCommand) {
        if (CQV_MivoControlMyCanvasThumbnails* grid = GetThumbnails())
            grid->SetScale(m_Size.GetPos() / 10.0);
        return 1;
    }
    if (command == kCanvasSearchCommand) {
        RunSearch();
        return 1;
    }
    return CQV_Dialog::OnCommand(command, pResult);
}

int CQV_MivoMyCanvasThumbView::OnSize(int64_t, int64_t)
{
    // A size that arrives before the grid is attached is ignored, as there is nothing to lay out
    // yet.
    if (CQV_MivoControlMyCanvasThumbnails* grid = GetThumbnails(); grid && !grid->IsNotAttached())
        grid->Layout(false, false);
    return 0;
}

void CQV_MivoMyCanvasThumbView::ShowEntryInfo(CQV_MivoFileEntry* pEntry)
{
    m_Info.SetText(pEntry && pEntry->m_Title.GetString() ? pEntry->m_Title.GetString() : "", false);
}

void CQV_MivoMyCanvasThumbView::RunSearch()
{
    const std::string text = m_Search.GetTextStdString();
    // An empty text starts no search, so the folder shown stays as it is.
    if (!text.empty() && m_pOwner)
        m_pOwner->Search(CQV_String(text.c_str()));
}

// ---- the page's thumbnail pane

CQV_MivoMyCanvasThumbView_MyCanvas::CQV_MivoMyCanvasThumbView_MyCanvas(CQV_MivoMyCanvasViewUI* pOwner)
    : CQV_MivoMyCanvasThumbView_MyCanvas(pOwner, std::make_unique<CQV_MivoControlMyCanvasThumbnails_MyCanvas>(pOwner),
                                         std::make_unique<CQV_MivoControlMyCanvasThumbListView>(pOwner))
{
}

// Takes over ownership of both views. The shorter constructor passes the standard pair through
// here, and a different pair can be given instead. Neither may be null, because OnInitDialog and
// the view switching use them untested.
CQV_MivoMyCanvasThumbView_MyCanvas::CQV_MivoMyCanvasThumbView_MyCanvas(
    CQV_MivoMyCanvasViewUI* pOwner, std::unique_ptr<CQV_MivoControlMyCanvasThumbnails> pGrid,
    std::unique_ptr<CQV_MivoControlMyCanvasThumbListView> pList)
    : CQV_MivoMyCanvasThumbView(pOwner), m_pList(std::move(pList)), m_pThumbnails(std::move(pGrid))
{
}

CQV_MivoMyCanvasThumbView_MyCanvas::~CQV_MivoMyCanvasThumbView_MyCanvas() = default;

bool CQV_MivoMyCanvasThumbView_MyCanvas::OnInitDialog()
{
    QV_RegisterMyCanvasViews();
    if (m_pOwner) {
        m_pOwner->GetItemMenu().LoadMenu(QV_GetAppInstance(), "IDR_CMENU_SVG_THUMB", this);
        m_pOwner->GetFavoritesMenu().LoadMenu(QV_GetAppInstance(), "IDR_CMENU_SVG_THUMB_FAVORITES", this);
    }
    AttachControl(QV_FourCC("uThm"), m_pThumbnails.get());
    m_pThumbnails->OnCreate(QV_FourCC("uThm"), 0, 0);
    // The base sets up the info line, the search box and the size slider, and writes the slider's
    // first scale into the grid that was created just above.
    CQV_MivoMyCanvasThumbView::OnInitDialog();
    AttachControl(kCanvasIconsCommand, &m_IconsButton);
    m_IconsButton.SetImage("viewicons.icns", 0);
    AttachControl(kCanvasListModeCommand, &m_ListButton);
    m_ListButton.SetImage("viewlist.icns", 0);
    AttachControl(kCanvasListCommand, m_pList.get());
    m_pList->OnCreate(kCanvasListCommand, 0, 0);
    SetViewMode(m_nViewMode);
    return true;
}

int CQV_MivoMyCanvasThumbView_MyCanvas::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == kCanvasListCommand) {
        OpenEntry(m_pList->GetEntry(m_pList->GetSelectedRow()));
        return 1;
    }
    if (command == kCanvasIconsCommand || command == kCanvasListModeCommand || command == kCanvasViewSwitch) {
        SetViewMode(command == kCanvasListModeCommand ? 1 : 0);
        // SetFolder fills only the view in use, so the view that has just come up still lacks the
        // present folder and is given it here.
        SetFolder(m_pFolder);
        return 1;
    }
    return CQV_MivoMyCanvasThumbView::OnCommand(command, pResult);
}

int CQV_MivoMyCanvasThumbView_MyCanvas::OnSize(int64_t width, int64_t height)
{
    // The views take their new size before the base call, which lays the grid out again.
    QV_ResizeMyCanvasPaneViews(this, width, height);
    return CQV_MivoMyCanvasThumbView::OnSize(width, height);
}

int64_t CQV_MivoMyCanvasThumbView_MyCanvas::GetScrollPos()
{
    return QV_GetMyCanvasGridScroll(m_pThumbnails.get());
}

void CQV_MivoMyCanvasThumbView_MyCanvas::ScrollTo(int64_t y)
{
    // The offset goes to the grid and to its native view, so that the two agree, and only then are
    // the cells laid out and redrawn.
    m_pThumbnails->SetScrollOffset(y);
    QV_SetMyCanvasGridContent(m_pThumbnails.get(), m_pThumbnails->m_nContentPixels, y);
    m_pThumbnails->Layout(false, false);
    m_pThumbnails->Redraw();
}

void CQV_MivoMyCanvasThumbView_MyCanvas::SetFolder(CQV_MivoFileEntry* pFolder)
{
    m_pFolder = pFolder;
    if (m_nViewMode == 1)
        m_pList->SetFolder(pFolder);
    else
        m_pThumbnails->SetFolder(pFolder);
}

void CQV_MivoMyCanvasThumbView_MyCanvas::SetViewMode(int mode)
{
    // Any mode other than 1 counts as the icon view, so one of the two views is shown and the
    // other hidden.
    m_nViewMode = mode == 1 ? 1 : 0;
    QV_ShowMyCanvasPaneView(m_pList.get(), m_nViewMode == 1);
    QV_ShowMyCanvasPaneView(m_pThumbnails.get(), m_nViewMode == 0);
}

void CQV_MivoMyCanvasThumbView_MyCanvas::OpenEntry(CQV_MivoFileEntry* pEntry)
{
    // A null entry empties the info line and reaches the window as no template chosen.
    ShowEntryInfo(pEntry);
    if (m_pOwner && m_pOwner->GetWindow())
        m_pOwner->GetWindow()->OnTemplateChosen(pEntry);
}

void CQV_MivoMyCanvasThumbView_MyCanvas::RefreshHover()
{
    int64_t w = 0, h = 0;
    m_pThumbnails->GetVisibleSize(&w, &h);
    // Replays the last known mouse position, so that the cell now under a resting mouse is found
    // although the mouse did not move. Negative coordinates or a point beyond the visible area
    // mean that the mouse is not over the grid.
    if (m_pThumbnails->m_nLastMouseX >= 0 && m_pThumbnails->m_nLastMouseY >= 0 && m_pThumbnails->m_nLastMouseX < w &&
        m_pThumbnails->m_nLastMouseY < h)
        m_pThumbnails->OnMouseMoved(m_pThumbnails->m_nLastMouseX, m_pThumbnails->m_nLastMouseY);
}

// ---- the page

CQV_MivoMyCanvasView_MyLibrary::CQV_MivoMyCanvasView_MyLibrary(CQV_MivoMyCanvasUI* pWindow,
                                                               CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyCanvasViewUI_MyLibrary(pWindow, pWorkspace, pTitle), m_TreeView(this), m_ThumbView(this)
{
    m_nViewKind = 5;
    m_pTreeView = &m_TreeView;
}

CQV_MivoMyCanvasView_MyLibrary::~CQV_MivoMyCanvasView_MyLibrary()
{
    // A running search would hand its results to this page.
    if (m_pManager)
        m_pManager->StopSearch();
    // No later selection will release the last folder's files, so the page does it on its way out.
    // Folders whose files are read once are left alone, since the manager outlives the page.
    if (m_pLastFolder && !KeepsFilesLoaded(m_pLastFolder))
        FreeFolderFiles(m_pManager, m_pLastFolder);
    m_pLastFolder = nullptr;
}

void CQV_MivoMyCanvasView_MyLibrary::SetManager(CQV_MivoMyLibraryManager_Canvas* pManager)
{
    // The index is taken from the manager and changes with it; a null manager clears both, after
    // which the page's find methods answer null.
    m_pManager = pManager;
    m_pIndex = pManager ? pManager->m_pDatabase : nullptr;
}

CQV_MivoMyLibraryManager* CQV_MivoMyCanvasView_MyLibrary::GetManager()
{
    return m_pManager;
}

bool CQV_MivoMyCanvasView_MyLibrary::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    QV_RECT window, client;
    // The thumbnail pane reaches to the width of the window around the page. Without a window the
    // page's own client area takes its place.
    if (m_pWindow)
        m_pWindow->GetWindowClientRect(&window);
    GetClientRect(&client);
    if (!m_pWindow)
        window = client;
    const int64_t h = client.Height();
    if (!m_pBarMenu)
        m_pBarMenu = new CQV_Menu();
    m_pBarMenu->LoadMenu(QV_GetAppInstance(), kBarMenu, this);
    // Signing in needs the store's login window, which this system does not have yet.
    m_pBarMenu->EnableMenuItem(kCanvasLoginItem, false, false);
    m_rcInit = window;
    const QV_RECT treeRect(0, 0, kCanvasTreeWidth, h);
    m_TreeView.CreateChild(QV_GetAppInstance(), CQV_MivoMyCanvasTreeView_MyCanvas::kControllerClass,
                           int64_t(kCanvasTreePaneTag), &treeRect, this, 2223, false);
    QV_EmbedLibraryPane(this, &m_TreeView);
    m_Splitter.Create(kCanvasTreeWidth, 0, h);
    const int64_t left = kCanvasTreeWidth + m_Splitter.GetBarWidth();
    // The pane is at least 10 wide, even in a window narrower than the tree and the bar.
    const QV_RECT thumbRect(left, 0, std::max<int64_t>(window.Width(), left + 10), h);
    m_ThumbView.CreateChild(QV_GetAppInstance(), CQV_MivoMyCanvasThumbView_MyCanvas::kControllerClass,
                            int64_t(kCanvasThumbPaneTag), &thumbRect, this, 2224, false);
    QV_EmbedLibraryPane(this, &m_ThumbView);
    m_Splitter.Finish();
    m_rcInit = client;
    // Both panes have to exist by now: the selection that follows looks its folder up among the
    // items made here and then shows the folder's files in the thumbnail pane.
    FillTree();
    if (m_pManager && m_pManager->m_pProgramLibraryFolder)
        SelectMatLibraryFolder();
    return true;
}

void CQV_MivoMyCanvasView_MyLibrary::InsertSubFolders(CQV_MivoFileEntry* pFolder, QV_TVITEM* pItem)
{
    InsertSubFolderItems(pFolder, pItem);
}

void CQV_MivoMyCanvasView_MyLibrary::FillTree()
{
    // The old items go even when there is no manager, so none is left pointing at the entries of
    // an earlier one.
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    m_RootItems.clear();
    if (!m_pManager)
        return;
    CQV_MivoFileEntry* roots[3] = {m_pManager->m_pFavoritesFolder, m_pManager->m_pProgramLibraryFolder,
                                   m_pManager->m_pMyFolder};
    // The order of the array is the order in the tree; a root the manager does not have is
    // skipped.
    for (CQV_MivoFileEntry* root : roots) {
        if (!root)
            continue;
        QV_TVITEM* item = m_TreeView.GetTreeControl()->InsertFolderItem(root, nullptr);
        m_RootItems.push_back(item);
        if (root->m_nFolderKind != FOLDER_MIVO_LIBRARY)
            InsertSubFolders(root, item);
    }
}

void CQV_MivoMyCanvasView_MyLibrary::OpenMatTemplate(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && m_pWindow)
        m_pWindow->OnTemplateChosen(pEntry);
}

void CQV_MivoMyCanvasView_MyLibrary::ShowBarMenu(CQV_Control* pButton)
{
    // Without the m_AccountUser callback the name is empty, and the menu shows the text for a user
    // who is not signed in.
    ShowLoginBarMenu(pButton, m_AccountUser ? m_AccountUser() : std::string());
}

int CQV_MivoMyCanvasView_MyLibrary::OnBarMenuCommand(uint64_t code)
{
    // Answers 1 only when the import callback is set and itself reports true; a page without the
    // callback answers 0.
    if (code == kCanvasImportPatternsItem)
        return m_ImportPatterns && m_ImportPatterns() ? 1 : 0;
    return 0;
}

bool CQV_MivoMyCanvasView_MyLibrary::Unload()
{
    // Stops a running search and releases the files of the folder shown. The thumbnails and the
    // tree let go of their entries next, and only then is the manager cleared; in the other order
    // they could still hold entries that are gone.
    OnFolderSelected(nullptr);
    m_ThumbView.SetFolder(nullptr);
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    if (m_pManager)
        m_pManager->Clear();
    m_RootItems.clear();
    return true;
}

void CQV_MivoMyCanvasView_MyLibrary::OnFolderSelected(CQV_MivoFileEntry* pEntry)
{
    // A search not done yet would show over the folder chosen now.
    if (m_pManager)
        m_pManager->StopSearch();
    // The same folder chosen again is not released here, because the loading branch below does
    // that itself before it reads the files anew.
    if (m_pLastFolder && m_pLastFolder != pEntry && !KeepsFilesLoaded(m_pLastFolder))
        FreeFolderFiles(m_pManager, m_pLastFolder);
    // Cleared until the new folder is in place, so that the early return for null leaves no folder
    // recorded.
    m_pLastFolder = nullptr;
    if (!pEntry) {
        m_ThumbView.SetFolder(nullptr);
        return;
    }
    if (m_pManager) {
        if (pEntry->m_nFolderKind == FOLDER_MIVO_LIBRARY || pEntry->m_nFolderKind == FOLDER_MIVO_BUNDLE_CANVAS) {
            // Read once when the library loaded.
        } else if (pEntry->m_nFolderKind == FOLDER_FAVORITES) {
            m_pManager->LoadFavorites();
        } else {
            // Releasing first lets a folder that is chosen again start from an empty list instead
            // of adding to the files it already has.
            m_pManager->ReleaseFolderFiles(pEntry);
            m_pManager->LoadFolderFiles(pEntry->m_Path, pEntry, nullptr, nullptr);
        }
    }
    // The files are loaded by now, so the pane can lay out the folder's full content at once.
    m_ThumbView.SetFolder(pEntry);
    m_pLastFolder = pEntry;
}

bool CQV_MivoMyCanvasView_MyLibrary::Reload()
{
    // The views are emptied before the manager reads its folders again, and the tree is built
    // afterwards from the new ones. No folder is selected at the end; that is left to the caller.
    Unload();
    if (m_pManager)
        m_pManager->Reload();
    FillTree();
    return true;
}

int CQV_MivoMyCanvasView_MyLibrary::CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder)
{
    return CopyIntoFolder(path, pFolder, m_pManager);
}

void CQV_MivoMyCanvasView_MyLibrary::RenewFavoritesItem()
{
    CQV_MivoFileEntry* folder = m_pManager ? m_pManager->m_pFavoritesFolder : nullptr;
    QV_TVITEM* item = folder ? m_TreeView.GetTreeControl()->FindItemByFolder(folder) : nullptr;
    if (!item)
        return;
    // The folder may have dropped favourites whose own folder freed them: the count is
    // the database's.
    m_pManager->LoadFavorites();
    const char* name = folder->m_Name.GetString() ? folder->m_Name.GetString() : "";
    // Three favourites in a folder named Mats give "Mats (3)"; an empty folder shows its bare
    // name.
    const std::string text =
        folder->m_Files.empty() ? std::string(name) : std::string(name) + " (" + std::to_string(folder->m_Files.size()) + ")";
    m_TreeView.SetItemText(item, Mivo_CutUtf8(text.c_str(), 511).c_str());
}

int CQV_MivoMyCanvasView_MyLibrary::AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder)
        return 0;
    // When the folder refuses the entry, nothing is added to m_Favorites either, so the two stay
    // in step.
    if (!m_pManager->m_pFavoritesFolder->AddChild(pEntry, 1))
        return 0;
    m_pManager->m_Favorites.AddFile(pEntry);
    // With refresh false the count in the tree stays as it is, which lets a caller that adds
    // several entries renew it once, with the last.
    if (refresh) {
        RenewFavoritesItem();
    }
    return 1;
}

int CQV_MivoMyCanvasView_MyLibrary::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder ||
        !m_pManager->m_pFavoritesFolder->RemoveChild(pEntry, 1))
        return 0;
    // Comes before RenewFavoritesItem, which loads the favourites afresh and would otherwise bring
    // the removed entry back.
    m_pManager->m_Favorites.RemoveEntry(pEntry);
    RenewFavoritesItem();
    // Shows the favourites folder without the entry, whichever folder was shown before.
    OnFolderSelected(m_pManager->m_pFavoritesFolder);
    return 1;
}

int CQV_MivoMyCanvasView_MyLibrary::Search(const CQV_String& text)
{
    if (!m_pManager)
        return 0;
    // The folder shown lets go of its files before the search lists entries of the tree,
    // and the pane lets go of the last results, which the search deletes.
    CQV_MivoFileEntry* last = m_pLastFolder;
    // Worked out before StartSearch, which deletes the old results: afterwards last may point to a
    // deleted folder, and only this flag tells whether it can be shown again.
    const bool lastWasResults = last && last == m_pManager->m_pSearchResults;
    if (last && !lastWasResults && !KeepsFilesLoaded(last))
        m_pManager->ReleaseFolderFiles(last);
    m_pLastFolder = nullptr;
    m_ThumbView.SetFolder(nullptr);
    // The results are made in short steps and shown once whole. An index that cannot be
    // read is known in the call itself: the folder shown before comes back then (later,
    // it might be gone).
    const bool started = m_pManager->StartSearch(text, [this](CQV_MivoFileEntryFolder* results) {
        if (!results)
            return;
        // The results belong to no folder in the tree, so the selection there is cleared.
        m_TreeView.GetTreeControl()->SelectFolderItem(nullptr);
        // Recorded like a chosen folder, so that the next search can tell that the pane shows
        // results.
        m_pLastFolder = results;
        m_ThumbView.SetFolder(results);
    });
    // The answer 1 says that the search has started, not that it has found anything.
    if (started)
        return 1;
    if (!lastWasResults && last)
        OnFolderSelected(last);
    return 0;
}

int CQV_MivoMyCanvasView_MyLibrary::SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String*, const CQV_String*,
                                                const CQV_String*)
{
    return pEntry && m_pIndex && m_pIndex->SetFileInfo(pEntry) ? 1 : 0;
}

void CQV_MivoMyCanvasView_MyLibrary::SelectFolder(CQV_MivoFileEntry* pEntry)
{
    // Goes through the tree pane, so that its item, its buttons and the page's thumbnails change
    // together.
    m_TreeView.SelectEntry(pEntry);
}

void CQV_MivoMyCanvasView_MyLibrary::SelectMatLibraryFolder()
{
    // The program library folder may be null, which SelectEntry ignores.
    if (m_pManager)
        m_TreeView.SelectEntry(m_pManager->m_pProgramLibraryFolder);
}
