/*
 * Builds the folder tree for projects and makes index entries for project files. Load opens the
 * index and the reference lists, then BuildTree makes the favourites, own projects, downloads and
 * recent folders. There is no installed library here, and so no default entry to track.
 * CreateFileEntry filters by extension before it makes anything, and Reload and Clear share
 * ForgetFolders.
 */
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryVesk.h"
#include "app/library/CQV_MivoMyLibraryManager.h"

CQV_MivoMyLibraryManager_Projects::CQV_MivoMyLibraryManager_Projects(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoMyLibraryManager(pWorkspace, kProjects)
{
}

bool CQV_MivoMyLibraryManager_Projects::Load()
{
    OpenIndex(&CQV_MivoFileEntryDatabaseManager::m_Projects);
    m_Favorites.Open();
    m_RecentDownloads.Open();
    // Only the folder structure at start-up: a view reads the files it opens.
    return BuildTree(0);
}

// Bit 2 goes with the user's projects, 4 with downloads, 8 with favourites and 0x10 with recent
// downloads. Bit 1 is not tested. The two reference folders are filled only when their bit is set
// and this call made them, so a standing folder is not filled twice.
bool CQV_MivoMyLibraryManager_Projects::BuildTree(unsigned flags)
{
    const bool favoritesMadeNow = MakeFolder(m_pFavoritesFolder);
    MakeDiskFolder(m_pMyFolder, AppFolder(kMivo_FolderMyProjects), flags & 2, [this] { LoadMyLibrary(); });
    MakeDiskFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderProjectDownloads), flags & 4, [this] { LoadDownloads(); },
                   true, "My Downloads");
    const bool recentMadeNow = MakeFolder(m_pRecentDownloadsFolder);
    if ((flags & 8) && favoritesMadeNow)
        LoadFavorites();
    if ((flags & 0x10) && recentMadeNow)
        LoadRecentDownloads();
    return true;
}

// The pointers must be cleared together with the children they led to, and the current folder goes
// back to the root because it may have been one of them.
void CQV_MivoMyLibraryManager_Projects::ForgetFolders()
{
    m_pRoot->DeleteChildren(3);
    m_pFavoritesFolder = nullptr;
    m_pMyFolder = nullptr;
    m_pDownloadsFolder = nullptr;
    m_pRecentDownloadsFolder = nullptr;
    m_pCurrent = m_pRoot;
    ForgetSearchEntries();
}

bool CQV_MivoMyLibraryManager_Projects::Reload()
{
    ForgetFolders();
    // Since bit 1 is not tested in BuildTree, this sets off no more reading than the 0 passed by
    // Load.
    return BuildTree(1);
}

bool CQV_MivoMyLibraryManager_Projects::Clear()
{
    ForgetFolders();
    return true;
}

bool CQV_MivoMyLibraryManager_Projects::LoadMyLibrary()
{
    return LoadFixedFolder(m_pMyFolder, AppFolder(kMivo_FolderMyProjects), nullptr, nullptr, kLogNone);
}

bool CQV_MivoMyLibraryManager_Projects::LoadDownloads()
{
    return LoadFixedFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderProjectDownloads), nullptr, nullptr, kLogNone);
}

bool CQV_MivoMyLibraryManager_Projects::LoadFavorites() { return FillReferences(m_pFavoritesFolder, m_Favorites); }

bool CQV_MivoMyLibraryManager_Projects::LoadRecentDownloads()
{
    return FillReferences(m_pRecentDownloadsFolder, m_RecentDownloads);
}

bool CQV_MivoMyLibraryManager_Projects::LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder)
{
    return LoadFilesOf(path, folder, nullptr, nullptr, kLogNone);
}

bool CQV_MivoMyLibraryManager_Projects::AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                      bool recursive)
{
    return AddSubFoldersOf(path, folder, recursive, false);
}

// Returns null for an unlisted extension or when SetPath fails. Without a database the project is
// still returned, only unrecorded.
CQV_MivoFileEntry* CQV_MivoMyLibraryManager_Projects::CreateFileEntry(const CQV_Path& path)
{
    static const char* const kProjectExtensions[] = {"vesk",  "lumo4", "tarn4", "ruvo4", "lumo5", "tarn5",
                                                     "ruvo5", "vesk5", "vesk4", "vesk3", "vesk2"};
    // The comparison is exact against the lower-case extension, so vesk2 to vesk5 pass while vesk1
    // does not. Once one name has matched, accepted stays true for the rest of the loop.
    const std::string extension = LowerExtension(path);
    bool accepted = false;
    for (const char* known : kProjectExtensions)
        accepted = accepted || extension == known;
    if (!accepted)
        return nullptr;
    auto* project = new CQV_MivoFileEntryVesk();
    // The project is not yet in the index at this point, so after a failure deleting it is all the
    // cleanup needed.
    if (!project->SetPath(path, 1)) {
        delete project;
        return nullptr;
    }
    if (m_pDatabase)
        m_pDatabase->AddFile(project, 0);
    return project;
}
