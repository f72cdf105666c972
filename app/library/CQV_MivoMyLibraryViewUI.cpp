/*
 * Lays out a library page as a tree pane, a split bar and a thumbnail pane, routes the bar menu's
 * choices, and maps file paths onto the folder entries below a root. CreatePanes builds the three
 * parts; afterwards OnSize and SetSplitPosition move the panes through PlacePane. The tree pane's
 * own rectangle is the record of where the split stands, so both read it back before placing
 * anything. FindOrFileEntry builds on MakeFolderPath, which also shows new folders in the tree
 * pane.
 */
#include "app/library/CQV_MivoMyLibraryViewUI.h"

#include <algorithm>
#include <string>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"

CQV_MivoMyLibraryViewUI::CQV_MivoMyLibraryViewUI(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace,
                                                 const char* pTitle)
    : m_Splitter(this), m_pWorkspace(pWorkspace), m_pDialog(pDialog), m_strTitle(pTitle ? pTitle : "")
{
}

CQV_MivoMyLibraryViewUI::~CQV_MivoMyLibraryViewUI()
{
    // The page owns the bar menu. GetBarMenuSlot hands out the address of this pointer, so a menu
    // stored there has to come from new.
    delete m_pBarMenu;
    m_pBarMenu = nullptr;
}

void CQV_MivoMyLibraryViewUI::PlacePane(CQV_Dialog* pPane, const QV_RECT& rect)
{
    if (!pPane)
        return;
    pPane->SetWindowRect(rect);
    // The pane is told its size directly, so its controls are laid out before PlacePane returns.
    pPane->OnSize(rect.Width(), rect.Height());
}

void CQV_MivoMyLibraryViewUI::CreatePanes(const char* pTreeController, int64_t treeId, const char* pThumbController,
                                          int64_t thumbId, int64_t treeWidth)
{
    QV_RECT client;
    GetClientRect(&client);
    m_rcInit = client;
    const int64_t height = client.Height();
    // Both panes must exist here; unlike OnSize, the code below uses them without a null test.
    CQV_MivoMyLibraryTreeView* tree = GetTreeView();
    CQV_MivoMyLibraryThumbView* thumbs = GetThumbView();
    const QV_RECT treeRect(0, 0, treeWidth, height);
    tree->CreateChild(QV_GetAppInstance(), pTreeController, int64_t(QV_FourCC("uTre")), &treeRect, this, treeId,
                      false);
    QV_EmbedLibraryPane(this, tree);
    m_Splitter.Create(treeWidth, 0, height);
    const int64_t left = treeWidth + kSplitGap;
    // With a tree width of 212 the pane starts at 219. If the page is only 200 wide, the right
    // edge becomes 229, so the pane still gets 10.
    const QV_RECT thumbRect(left, 0, std::max<int64_t>(client.right, left + 10), height);
    thumbs->CreateChild(QV_GetAppInstance(), pThumbController, int64_t(QV_FourCC("vThm")), &thumbRect, this, thumbId,
                        false);
    QV_EmbedLibraryPane(this, thumbs);
}

void CQV_MivoMyLibraryViewUI::PopUpBarMenu(CQV_Control* pButton)
{
    if (!m_pBarMenu)
        return;
    // Without a button the menu opens at 0, 0 and has no native view to belong to.
    int64_t x = 0, y = 0;
    if (pButton) {
        QV_RECT rect;
        pButton->GetWindowRect(&rect);
        x = rect.left;
        y = rect.bottom;
    }
    m_pBarMenu->TrackPopupMenu(x, y, nullptr, 0, pButton ? pButton->GetNativeView() : nullptr,
                               QV_NewDelegate(this, &CQV_MivoMyLibraryViewUI::OnBarMenuChoice));
}

void CQV_MivoMyLibraryViewUI::OnBarMenuChoice(unsigned long code)
{
    if (m_pDialog)
        m_pDialog->OnMenuCommand(code);
    else
        OnBarMenuCommand(code);
}

int CQV_MivoMyLibraryViewUI::OnSize(int64_t width, int64_t height)
{
    const int64_t paneHeight = std::max<int64_t>(height - m_nTopOffset, 10);
    // Stays 0 without a tree pane, and the thumbnails then start at kSplitGap.
    int64_t treeWidth = 0;
    if (CQV_MivoMyLibraryTreeView* tree = GetTreeView()) {
        QV_RECT rect;
        tree->GetWindowRect(&rect);
        // The tree keeps its width, so a change in the page's width goes to the thumbnails: at 600
        // wide with a 212 tree they get 381, starting at 219.
        treeWidth = rect.Width();
        PlacePane(tree, QV_RECT(rect.left, m_nTopOffset, rect.left + treeWidth, m_nTopOffset + paneHeight));
    }
    if (CQV_MivoMyLibraryThumbView* thumbs = GetThumbView()) {
        const int64_t thumbWidth = std::max<int64_t>(width - treeWidth - kSplitGap, 10);
        const int64_t left = treeWidth + kSplitGap;
        PlacePane(thumbs, QV_RECT(left, m_nTopOffset, left + thumbWidth, m_nTopOffset + paneHeight));
    }
    m_Splitter.ResizeBar(paneHeight);
    return 0;
}

void CQV_MivoMyLibraryViewUI::SetSplitPosition(int64_t dx)
{
    CQV_MivoMyLibraryTreeView* tree = GetTreeView();
    if (!tree)
        return;
    QV_RECT rect;
    tree->GetWindowRect(&rect);
    // Only the right edge moves. With a tree from 0 to 212 and dx 30 the border is 242, and in a
    // client 600 wide the thumbnails run from 249 to 600.
    rect.right += dx;
    PlacePane(tree, rect);
    const int64_t border = rect.right;
    m_Splitter.MoveBar(border, rect.top);
    if (CQV_MivoMyLibraryThumbView* thumbs = GetThumbView()) {
        QV_RECT thumbRect;
        thumbs->GetWindowRect(&thumbRect);
        QV_RECT client;
        GetClientRect(&client);
        thumbRect.left = border + kSplitGap;
        thumbRect.right = thumbRect.left + (client.Width() - border - kSplitGap);
        PlacePane(thumbs, thumbRect);
    }
}

CQV_MivoFileEntry* CQV_MivoMyLibraryViewUI::MakeFolderPath(const CQV_Path& path, CQV_MivoFileEntry* pRoot)
{
    if (!pRoot)
        return nullptr;
    std::string root = pRoot->m_Path.GetPathString();
    // Trailing slashes would upset the prefix test below; a root of just "/" is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string folder = path.GetDirectoryString(false);
    // The character after the prefix must be a slash, so for the root "/lib" the folder "/library"
    // is refused while "/lib/a" passes.
    if (root.empty() || folder.compare(0, root.size(), root) != 0 ||
        (folder.size() > root.size() && folder[root.size()] != '/'))
        return nullptr;
    CQV_MivoFileEntry* current = pRoot;
    std::string walked = root;
    // Starts behind the slash after the root. For "/lib/a/b" below "/lib" the names taken are "a"
    // and "b"; when the folder is the root itself the loop does not run and the root is returned.
    size_t start = root.size() + 1;
    while (start < folder.size() + 1 && start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        const std::string name = folder.substr(start, end - start);
        start = end + 1;
        // Doubled slashes give empty names, which are passed over.
        if (name.empty())
            continue;
        walked += "/" + name;
        const CQV_Path step(walked);
        auto found = std::find_if(current->m_Folders.begin(), current->m_Folders.end(),
                                  [&step](CQV_MivoFileEntry* f) { return f->m_Path.ComparePaths(step); });
        if (found != current->m_Folders.end()) {
            current = *found;
            continue;
        }
        auto* made = new CQV_MivoFileEntryFolder();
        made->SetPath(step, 255);
        // A refused folder is still ours to delete. Folders added on earlier rounds stay in place.
        if (!current->AddChild(made, 2)) {
            delete made;
            return nullptr;
        }
        // Runs before current moves on, because the tree needs the parent of the new folder.
        if (CQV_MivoMyLibraryTreeView* tree = GetTreeView())
            tree->InsertFolderUnder(made, current);
        current = made;
    }
    return current;
}

CQV_MivoFileEntry* CQV_MivoMyLibraryViewUI::FindOrFileEntry(const CQV_Path& path, CQV_MivoFileEntry* pRoot,
                                                            CQV_MivoMyLibraryManager* pManager,
                                                            CQV_MivoFileEntry** ppFolder)
{
    if (ppFolder)
        *ppFolder = nullptr;
    // Without a manager no entry could be made, so no folders are created either.
    CQV_MivoFileEntry* folder = pManager ? MakeFolderPath(path, pRoot) : nullptr;
    if (!folder)
        return nullptr;
    // Set before the entry is looked up, so a caller can receive the folder even when the result
    // is null.
    if (ppFolder)
        *ppFolder = folder;
    if (CQV_MivoFileEntry* entry = folder->FindFileByPath(path))
        return entry;
    CQV_MivoFileEntry* entry = pManager->CreateFileEntry(path);
    if (!entry)
        return nullptr;
    // An entry the folder does not take has no owner, so it is deleted here.
    if (!folder->AddChild(entry, 2)) {
        delete entry;
        return nullptr;
    }
    return entry;
}
