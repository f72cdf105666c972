/*
 * Builds the folder tree for fill patterns and turns .mivopat files into index entries. Load opens
 * the index and both reference lists before BuildTree makes the folders and passes on their
 * loaders. LoadProgramLibrary and CreateFileEntry are tied together through m_pLoadingFolder:
 * while it points to the installed folder, new patterns are recorded with a different flag. Reload
 * and Clear both go through ForgetFolders, so no folder pointer outlives the tree.
 */
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "app/library/CQV_MivoMyLibraryManager.h"

namespace {

CQV_Path PatternsInstalledFolder()
{
    CQV_Path folder;
    Mivo_GetPatternsFolder(Mivo_GetMainAppContext(), &folder);
    return folder;
}

} // namespace

CQV_MivoMyLibraryManager_Patterns::CQV_MivoMyLibraryManager_Patterns(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoMyLibraryManager(pWorkspace, kPatterns)
{
}

CQV_MivoMyLibraryManager_Patterns::~CQV_MivoMyLibraryManager_Patterns() { delete m_pTestFolder; }

bool CQV_MivoMyLibraryManager_Patterns::Load()
{
    OpenIndex(&CQV_MivoFileEntryDatabaseManager::m_Patterns);
    m_Favorites.Open();
    m_RecentDownloads.Open();
    // With flags of 1 only the installed patterns' bit is set; favourites and recent downloads are
    // made as folders but not filled by this call.
    return BuildTree(1);
}

// Bit 1 goes with the installed patterns, 2 with the user's patterns, 4 with downloads, 8 with
// favourites and 0x10 with recent downloads. For example, 0x18 is 0x10 + 8 and fills the two
// reference folders, provided this call has just made them. Recent downloads use 0x40 in the
// design manager, so a mask cannot be carried over from there.
bool CQV_MivoMyLibraryManager_Patterns::BuildTree(unsigned flags)
{
    // Reset before the loaders can run, so that no default from an earlier tree is kept.
    m_pDefaultEntry = nullptr;
    const bool favoritesMadeNow = MakeFolder(m_pFavoritesFolder);
    MakeDiskFolder(m_pProgramLibraryFolder, PatternsInstalledFolder(), flags & 1, [this] { LoadProgramLibrary(); },
                   false);
    MakeDiskFolder(m_pMyFolder, AppFolder(kMivo_FolderMyPatterns), flags & 2, [this] { LoadMyLibrary(); });
    MakeDiskFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderPatternDownloads), flags & 4, [this] { LoadDownloads(); },
                   true, "My Downloads");
    const bool recentMadeNow = MakeFolder(m_pRecentDownloadsFolder);
    if ((flags & 8) && favoritesMadeNow)
        LoadFavorites();
    if ((flags & 0x10) && recentMadeNow)
        LoadRecentDownloads();
    return true;
}

// The folder pointers are cleared right after the children are freed. BuildTree depends on this,
// because it hands the same members to the make calls, which have to find them null to start
// afresh.
void CQV_MivoMyLibraryManager_Patterns::ForgetFolders()
{
    m_pRoot->DeleteChildren(3);
    m_pFavoritesFolder = nullptr;
    m_pProgramLibraryFolder = nullptr;
    m_pMyFolder = nullptr;
    m_pDownloadsFolder = nullptr;
    m_pRecentDownloadsFolder = nullptr;
    // The test folder is held by this member and not added to the root, so DeleteChildren does not
    // free it.
    delete m_pTestFolder;
    m_pTestFolder = nullptr;
    m_pDefaultEntry = nullptr;
    m_pCurrent = m_pRoot;
    ForgetSearchEntries();
}

bool CQV_MivoMyLibraryManager_Patterns::Reload()
{
    ForgetFolders();
    return BuildTree(1);
}

bool CQV_MivoMyLibraryManager_Patterns::Clear()
{
    ForgetFolders();
    return true;
}

bool CQV_MivoMyLibraryManager_Patterns::LoadProgramLibrary()
{
    Log("Load MIVO Lib");
    // Marks the installed folder as the one being read for the length of the LoadFolderFiles call.
    // It must go back to null afterwards, or patterns made later from other folders would also be
    // recorded as installed.
    m_pLoadingFolder = m_pProgramLibraryFolder;
    LoadFolderFiles(PatternsInstalledFolder(), m_pProgramLibraryFolder, nullptr, nullptr);
    m_pLoadingFolder = nullptr;
    Log("Load MIVO Lib Done");
    return true;
}

bool CQV_MivoMyLibraryManager_Patterns::LoadMyLibrary()
{
    return LoadFixedFolder(m_pMyFolder, AppFolder(kMivo_FolderMyPatterns), "Load My Lib", "Load Lib done", kLogFound);
}

bool CQV_MivoMyLibraryManager_Patterns::LoadDownloads()
{
    return LoadFixedFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderPatternDownloads), "Load MIVO Download",
                           "Load done", kLogFound);
}

bool CQV_MivoMyLibraryManager_Patterns::LoadFavorites()
{
    return FillReferences(m_pFavoritesFolder, m_Favorites, "Load Lib Favortites", "Load done");
}

bool CQV_MivoMyLibraryManager_Patterns::LoadRecentDownloads()
{
    return FillReferences(m_pRecentDownloadsFolder, m_RecentDownloads, "Load Lib Recent Downloads", "Load done");
}

bool CQV_MivoMyLibraryManager_Patterns::LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                        const CQV_String* title, CQV_MivoFileEntry** result)
{
    return LoadFilesOf(path, folder, title, result, kLogFound);
}

bool CQV_MivoMyLibraryManager_Patterns::AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                      bool recursive)
{
    return AddSubFoldersOf(path, folder, recursive, false);
}

bool CQV_MivoMyLibraryManager_Patterns::LoadTestFolder()
{
    // The earlier test folder is freed before its pointer is overwritten, so repeated calls hold
    // one folder at a time.
    delete m_pTestFolder;
    m_pTestFolder = new CQV_MivoFileEntryFolderTest();
    return LoadFixedFolder(m_pTestFolder, AppFolder(kMivo_FolderDeviceTest), nullptr, nullptr, kLogFound);
}

// Returns null for any extension but mivopat and for a package that does not read; the unread
// object is deleted here. On success the caller gets the entry, even when there is no database to
// record it in.
CQV_MivoFileEntry* CQV_MivoMyLibraryManager_Patterns::CreateFileEntry(const CQV_Path& path)
{
    if (LowerExtension(path) != "mivopat")
        return nullptr;
    auto* pattern = new CQV_MivoFileEntryMivoPattern();
    const bool read = pattern->LoadPackage(path, 1, m_pReaderContext);
    Log("Load .mivo %d %s", read ? 1 : 0, path.GetPathText());
    if (!read) {
        delete pattern;
        return nullptr;
    }
    // Installed patterns are recorded under their kind marker.
    const int64_t flags = m_pLoadingFolder && m_pLoadingFolder == m_pProgramLibraryFolder ? 4 : 0;
    // The flag is 4 for an installed pattern and 0 otherwise. The first half of its test keeps a
    // null m_pLoadingFolder from matching a null m_pProgramLibraryFolder. References to the same
    // id are handled before the new record is added.
    ReplaceSameId(pattern, m_pFavoritesFolder, &m_Favorites, m_pRecentDownloadsFolder, &m_RecentDownloads);
    if (m_pDatabase)
        m_pDatabase->AddFile(pattern, flags);
    return pattern;
}
