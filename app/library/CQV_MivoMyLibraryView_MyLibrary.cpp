#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"

#include <algorithm>
#include <string>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_Menu.h"

namespace {

constexpr uint64_t kTreePaneTag = QV_FourCC("uTre");
constexpr uint64_t kThumbPaneTag = QV_FourCC("vThm");
constexpr uint64_t kReloadLibrary = QV_FourCC("mLRl");
constexpr uint64_t kSignInItem = QV_FourCC("mLgI");

} // namespace

bool CQV_MivoMyLibraryViewUI_MyLibrary::GetDesignFileIds(std::vector<long>& ids)
{
    CQV_MivoMyLibraryManager* manager = GetManager();
    return manager && manager->GetFileIds(ids);
}

CQV_MivoMyLibraryView_MyLibrary::CQV_MivoMyLibraryView_MyLibrary(CQV_MivoMyLibraryDialog* pDialog,
                                                                 CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle)
    : CQV_MivoMyLibraryViewUI_MyLibrary(pDialog, pWorkspace, pTitle), m_TreePane(this), m_ThumbPane(this)
{
    m_nViewKind = 1;
    m_pTreeView = &m_TreePane;
    m_pThumbView = &m_ThumbPane;
}

CQV_MivoMyLibraryView_MyLibrary::~CQV_MivoMyLibraryView_MyLibrary()
{
    if (m_pManager)
        m_pManager->SetIndexingListener(this, nullptr);
    if (m_pManager)
        m_pManager->SetRefreshListener(this, nullptr);
    if (m_pManager)
        m_pManager->SetReferencesListener(this, nullptr);
    if (m_pManager)
        m_pManager->StopFolderReading();
    // The files this page read are the manager's entries; they go back to it.
    if (m_pLastFolder && !m_pLastFolder->IsVirtualFolder() &&
        !(m_pManager && m_pLastFolder == m_pManager->m_pSearchResults)) {
        if (m_pManager)
            m_pManager->ReleaseFolderFiles(m_pLastFolder);
        else
            m_pLastFolder->DeleteChildren(1);
    }
    delete m_pSelection;
    m_pSelection = nullptr;
}

void CQV_MivoMyLibraryView_MyLibrary::SetManager(CQV_MivoMyLibraryManager_MyLibrary* pManager)
{
    if (m_pManager && m_pManager != pManager) {
        m_pManager->SetIndexingListener(this, nullptr);
        m_pManager->SetRefreshListener(this, nullptr);
        m_pManager->SetReferencesListener(this, nullptr);
    }
    m_pManager = pManager;
    if (m_pManager) {
        m_pManager->SetRefreshListener(this, [this](const std::vector<CQV_MivoFileEntry*>& entries) {
            m_ThumbPane.EntriesChanged(entries);
        });
        // The favourites or recent downloads a worker made the entries of come later.
        m_pManager->SetReferencesListener(this, [this](CQV_MivoFileEntry* folder) {
            if (m_pLastFolder == folder)
                m_ThumbPane.SetFolder(folder);
        });
    }
}

CQV_MivoMyLibraryManager* CQV_MivoMyLibraryView_MyLibrary::GetManager()
{
    return m_pManager;
}

CQV_MivoFileEntryDatabase* CQV_MivoMyLibraryView_MyLibrary::GetTagsFileIndex()
{
    return m_pManager ? m_pManager->m_pDatabase : nullptr;
}

bool CQV_MivoMyLibraryView_MyLibrary::OnInitDialog()
{
    if (!m_pBarMenu)
        m_pBarMenu = new CQV_Menu();
    m_pBarMenu->LoadMenu(QV_GetAppInstance(), kBarMenu, this);
    QV_RECT client;
    GetClientRect(&client);
    m_rcInit = client;
    const int64_t height = client.Height();
    const QV_RECT treeRect(0, 0, kTreeWidth, height);
    m_TreePane.CreateChild(QV_GetAppInstance(), CQV_MivoMyLibraryTreeView_MyLib::kControllerClass,
                           int64_t(kTreePaneTag), &treeRect, this, 2166, false);
    QV_EmbedLibraryPane(this, &m_TreePane);
    m_Splitter.Create(kTreeWidth, 0, height);
    const int64_t left = kTreeWidth + kSplitGap;
    const QV_RECT thumbRect(left, 0, std::max<int64_t>(client.right, left + 10), height);
    m_ThumbPane.CreateChild(QV_GetAppInstance(), CQV_MivoMyLibraryThumbView_MyLibrary::kControllerClass,
                            int64_t(kThumbPaneTag), &thumbRect, this, 2167, false);
    QV_EmbedLibraryPane(this, &m_ThumbPane);
    if (!m_pSelection)
        m_pSelection = new CQV_MivoFileEntrySelection();
    FillTree();
    if (CQV_MivoFileEntry* last = m_pManager ? m_pManager->GetCurrentEntry() : nullptr) {
        if (QV_TVITEM* item = m_TreePane.GetTreeControl()->FindItemByFolder(last)) {
            m_TreePane.GetTreeControl()->SelectFolderItem(item);
            OnFolderSelected(last);
        }
    }
    return true;
}

void CQV_MivoMyLibraryView_MyLibrary::FillTree()
{
    m_TreePane.FillFromManager(m_pManager);
}

void CQV_MivoMyLibraryView_MyLibrary::ShowBarMenu(CQV_Control* pButton)
{
    if (!m_pBarMenu || !m_pBarMenu->IsLoaded())
        return;
    // The account lives with the workspace; until it tells, the item offers to sign in.
    m_pBarMenu->SetItemText("Login", kSignInItem, false);
    PopUpBarMenu(pButton);
}

int CQV_MivoMyLibraryView_MyLibrary::OnBarMenuCommand(uint64_t code)
{
    if (code == kReloadLibrary)
        return Reload() ? 1 : 0;
    if (m_WorkspaceCommand && m_WorkspaceCommand(code))
        return 1;
    return 0;
}

bool CQV_MivoMyLibraryView_MyLibrary::AddFile(const CQV_Path& path, uint64_t)
{
    ++m_nAddedFiles;
    if (!m_pManager || !m_pManager->m_pDownloadsFolder)
        return false;
    CQV_MivoFileEntry* folder = nullptr;
    CQV_MivoFileEntry* entry = FindOrFileEntry(path, m_pManager->m_pDownloadsFolder, m_pManager, &folder);
    if (!entry)
        return false;
    m_pManager->m_RecentDownloads.AddFile(entry);
    m_pManager->LoadRecentDownloads();
    if (m_pLastFolder == folder)
        m_ThumbPane.SetFolder(folder);
    return true;
}

bool CQV_MivoMyLibraryView_MyLibrary::RefreshDownloads()
{
    if (!m_pManager || !m_pManager->m_pDownloadsFolder)
        return false;
    OnFolderSelected(nullptr);
    m_pManager->m_pDownloadsFolder->DeleteChildren(3);
    m_pManager->AddSubFolders(m_pManager->m_pDownloadsFolder->m_Path, m_pManager->m_pDownloadsFolder, true);
    FillTree();
    CQV_MivoFileEntry* downloads = m_pManager->m_pDownloadsFolder;
    m_TreePane.GetTreeControl()->SelectFolderItem(m_TreePane.GetTreeControl()->FindItemByFolder(downloads));
    OnFolderSelected(downloads);
    return true;
}

bool CQV_MivoMyLibraryView_MyLibrary::Reload()
{
    Unload();
    if (!m_pManager)
        return false;
    const bool loaded = m_pManager->Reload();
    FillTree();
    return loaded;
}

bool CQV_MivoMyLibraryView_MyLibrary::ReloadFavorites()
{
    if (!m_pManager)
        return false;
    const bool favorites = m_pManager->LoadFavorites();
    const bool recent = m_pManager->LoadRecentDownloads();
    if (m_pLastFolder && m_pLastFolder->IsVirtualFolder())
        m_ThumbPane.SetFolder(m_pLastFolder);
    return favorites && recent;
}

bool CQV_MivoMyLibraryView_MyLibrary::Unload()
{
    OnFolderSelected(nullptr);
    m_ThumbPane.Clear();
    if (m_pSelection)
        m_pSelection->Clear();
    m_TreePane.Clear();
    if (m_pManager)
        m_pManager->Clear();
    return true;
}

void CQV_MivoMyLibraryView_MyLibrary::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    // The results of a search list entries of the tree, among them those of the folder
    // shown before: neither is freed for them.
    // What a worker has not filed yet of the folder left is dropped with it, and a
    // search not done yet would show over the folder chosen now.
    if (m_pManager) {
        m_pManager->StopFolderReading();
        m_pManager->StopSearch();
    }
    const bool results = m_pManager && (m_pLastFolder == m_pManager->m_pSearchResults ||
                                        (pFolder && pFolder == m_pManager->m_pSearchResults));
    if (m_pLastFolder && m_pLastFolder != pFolder && !m_pLastFolder->IsVirtualFolder() && !results) {
        if (m_pManager)
            m_pManager->ReleaseFolderFiles(m_pLastFolder);
        else
            m_pLastFolder->DeleteChildren(1);
    }
    if (m_pSelection)
        m_pSelection->Clear();
    m_pLastFolder = pFolder;
    if (pFolder && m_pManager) {
        if (pFolder == m_pManager->m_pFavoritesFolder)
            m_pManager->LoadFavorites();
        else if (pFolder == m_pManager->m_pRecentDownloadsFolder)
            m_pManager->LoadRecentDownloads();
        else if (pFolder->IsBundleFolder() && !pFolder->m_Path.FileExists()) {
            // A bundle whose file is gone holds no designs: its parts could not be opened,
            // and its row goes.
            m_pManager->ReleaseFolderFiles(pFolder);
            DropGoneBundleLater(pFolder);
        } else if (!pFolder->IsBundleFolder()) {
            DropGoneBundles(pFolder);
            if (pFolder->m_Files.empty() || pFolder->m_bPartlyRead)
                ReadShownFolder(pFolder);
        }
        m_pManager->SetCurrentEntry(pFolder);
    }
    m_ThumbPane.SetRestingInfo("");
    m_ThumbPane.SetFolder(pFolder);
}

void CQV_MivoMyLibraryView_MyLibrary::ReadShownFolder(CQV_MivoFileEntry* pFolder)
{
    // The files arrive in batches; the page shows each as it is filed.
    m_pManager->ReadFolderFilesInBackground(pFolder->m_Path, pFolder, [this, pFolder] {
        if (m_pLastFolder != pFolder)
            return;
        // Bundles are read with the files and are folders of the tree: each gets its
        // row as it arrives, not only when the tree is filled again.
        CQV_MivoControlMyLibraryTree* tree = m_TreePane.GetTreeControl();
        if (tree->FindItemByFolder(pFolder))
            for (CQV_MivoFileEntry* child : pFolder->m_Folders)
                if (child->IsBundleFolder() && !tree->FindItemByFolder(child))
                    m_TreePane.InsertFolderUnder(child, pFolder);
        m_ThumbPane.FolderGrew(m_pManager->GetFolderBeingRead() != pFolder);
    });
}

void CQV_MivoMyLibraryView_MyLibrary::DropGoneBundles(CQV_MivoFileEntry* pFolder)
{
    // The results and the lists of favourites hold entries of the tree: not theirs to drop.
    if (pFolder->IsVirtualFolder() || pFolder == m_pManager->m_pSearchResults)
        return;
    std::vector<CQV_MivoFileEntry*> gone;
    for (CQV_MivoFileEntry* child : pFolder->m_Folders)
        if (child->IsBundleFolder() && !child->m_Path.FileExists())
            gone.push_back(child);
    for (CQV_MivoFileEntry* bundle : gone) {
        // Its parts may be favourites or results: the manager lets go of them first.
        m_pManager->ReleaseFolderFiles(bundle);
        if (m_pManager->GetCurrentEntry() == bundle)
            m_pManager->SetCurrentEntry(pFolder);
        m_TreePane.ForgetGoneBundle(bundle);
    }
}

void CQV_MivoMyLibraryView_MyLibrary::DropGoneBundleLater(CQV_MivoFileEntry* pBundle)
{
    // The tree is inside its choice of the row: the row goes once that is over.
    QV_PostToMainThread([this, life = std::weak_ptr<char>(m_pAlive), pBundle] {
        CQV_MivoControlMyLibraryTree* tree = m_TreePane.GetTreeControl();
        // Found by its row, the entry is still there (pointers compared, not followed).
        if (life.expired() || !m_pManager || !tree->FindItemByFolder(pBundle) || pBundle->m_Path.FileExists())
            return;
        CQV_MivoFileEntry* parent = pBundle->m_pParent;
        const bool shown = m_pLastFolder == pBundle;
        if (m_pManager->GetCurrentEntry() == pBundle)
            m_pManager->SetCurrentEntry(parent);
        m_TreePane.ForgetGoneBundle(pBundle);
        // The folder that held it is shown in its place.
        if (shown && parent && tree->FindItemByFolder(parent)) {
            tree->SelectFolderItem(tree->FindItemByFolder(parent));
            OnFolderSelected(parent);
        }
    });
}

int CQV_MivoMyLibraryView_MyLibrary::AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh)
{
    if (!m_pManager || !pEntry || !m_pManager->m_Favorites.AddFile(pEntry))
        return 0;
    if (refresh)
        m_pManager->LoadFavorites();
    return 1;
}

int CQV_MivoMyLibraryView_MyLibrary::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    if (!m_pManager || !pEntry || !m_pManager->m_Favorites.RemoveEntry(pEntry))
        return 0;
    m_pManager->LoadFavorites();
    return 1;
}

int CQV_MivoMyLibraryView_MyLibrary::Search(const CQV_String& text) { return RunSearch(text, true); }

int CQV_MivoMyLibraryView_MyLibrary::RunSearch(const CQV_String& text, bool refresh)
{
    // A new search deletes the folder of the last one: the page lets go of it first.
    if (m_pManager && m_pLastFolder && m_pLastFolder == m_pManager->m_pSearchResults)
        OnFolderSelected(nullptr);
    if (!m_pManager || !m_pManager->m_pDatabase)
        return 0;
    // The results are made in short steps; the page shows them once they are whole.
    m_pManager->StartSearch(text, [this](CQV_MivoFileEntryFolder* results) {
        if (!results)
            return;
        m_TreePane.GetTreeControl()->SelectFolderItem(nullptr);
        OnFolderSelected(results);
        ShowSearchInfo();
    });
    // A design edited, added or removed outside the program since the index was made is
    // found by looking the library over (on the indexing's worker: only what changed is
    // read again); the search is made again when that changed the index.
    if (!m_pManager->IsIndexingLibrary())
        m_bRefreshing = false;  // a look-over stopped before its end
    if (refresh && !m_pManager->IsIndexingLibrary())
        m_bRefreshing = m_pManager->StartLibraryIndexing();
    const bool lookedOver = m_bRefreshing;
    // Results shown while the index was filling say so; once it is whole they say that.
    const CQV_String searched = text;
    m_pManager->SetIndexingListener(this, [this, lookedOver, searched] {
        m_bRefreshing = false;
        if (!m_pManager || !m_pLastFolder || m_pLastFolder != m_pManager->m_pSearchResults)
            return;
        if (lookedOver && m_pManager->DidIndexingChangeRows())
            RunSearch(searched, false);
        else
            ShowSearchInfo(!lookedOver);
    });
    return 1;
}

void CQV_MivoMyLibraryView_MyLibrary::ShowSearchInfo(bool indexedSince)
{
    const CQV_MivoFileEntry* results = m_pManager ? m_pManager->m_pSearchResults : nullptr;
    if (!results)
        return;
    const size_t found = results->m_Files.size() + results->m_Folders.size();
    std::string text = found == 1 ? "1 design found." : std::to_string(found) + " designs found.";
    if (m_pManager->IsIndexingLibrary() && !m_bRefreshing) {
        long done = 0, total = 0;
        m_pManager->GetIndexingProgress(&done, &total);
        text += " The library is still being indexed";
        if (total > 0)
            text += " (" + std::to_string(done) + " of " + std::to_string(total) + " folders)";
        text += ": search again later to find more.";
    } else if (indexedSince) {
        text += " The library is indexed now: search again to find every match.";
    }
    m_ThumbPane.SetRestingInfo(text);
}

int CQV_MivoMyLibraryView_MyLibrary::SetFileInfo(CQV_MivoFileEntry* pEntry, const CQV_String* pTitle,
                                                 const CQV_String* pCategory, const CQV_String* pKeywords)
{
    if (!m_pManager || !pEntry)
        return 0;
    if (pTitle)
        pEntry->SetTitle(*pTitle);
    if (pCategory)
        pEntry->SetCategory(*pCategory);
    (void)pKeywords;
    return m_pManager->UpdateFileInfo(pEntry) ? 1 : 0;
}

void CQV_MivoMyLibraryView_MyLibrary::PlaceEntryOnMat(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && m_PlaceEntry && (pEntry->m_nKind == FILEENTRY_MIVO || pEntry->m_nKind == FILEENTRY_SVG))
        m_PlaceEntry(pEntry);
}

void CQV_MivoMyLibraryView_MyLibrary::AddObjectToMat(CQV_MivoObject* pObject)
{
    CQV_MivoLibraryHost* host = GetDialog() ? GetDialog()->GetLibraryHost() : nullptr;
    if (pObject && host)
        host->AddObject(pObject, 65);
}
