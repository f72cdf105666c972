/*
 * Builds the folder tree of the canvas library and turns canvas files into entries of it. Load
 * opens the index, the favourites and the canvas database, then has BuildTree make the folders;
 * the lambdas passed there lead to the loaders that fill the program and user folders. Reload and
 * Clear both drop the tree through ForgetFolders, and Reload builds it again without opening those
 * stores anew.
 */
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoCanvasDb.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/CQV_MivoMyLibraryManager.h"

namespace {

CQV_Path CanvasInstalledFolder()
{
    CQV_Path folder;
    Mivo_GetMatsFolder(Mivo_GetMainAppContext(), &folder);
    return folder;
}

} // namespace

CQV_MivoMyLibraryManager_Canvas::CQV_MivoMyLibraryManager_Canvas(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoMyLibraryManager(pWorkspace, kCanvas), m_pCanvasDb(new CQV_MivoCanvasDb())
{
}

CQV_MivoMyLibraryManager_Canvas::~CQV_MivoMyLibraryManager_Canvas() { delete m_pCanvasDb; }

bool CQV_MivoMyLibraryManager_Canvas::Load()
{
    OpenIndex(&CQV_MivoFileEntryDatabaseManager::m_Mats);
    m_Favorites.Open();
    m_pCanvasDb->Open();
    return BuildTree(1);
}

// Bits 1 and 2 of flags go to the program and user folders, and bit 8 asks for the favourites.
// With 1, as Load and Reload pass, flags & 8 is 0, so LoadFavorites is not called; with 9 it runs
// only if MakeFolder returned true in this same call.
bool CQV_MivoMyLibraryManager_Canvas::BuildTree(unsigned flags)
{
    m_pDefaultEntry = nullptr;
    const bool favoritesMadeNow = MakeFolder(m_pFavoritesFolder);
    MakeDiskFolder(m_pProgramLibraryFolder, CanvasInstalledFolder(), flags & 1, [this] { LoadProgramLibrary(); },
                   false);
    MakeDiskFolder(m_pMyFolder, AppFolder(kMivo_FolderMyMats), flags & 2, [this] { LoadMyLibrary(); });
    if ((flags & 8) && favoritesMadeNow)
        LoadFavorites();
    return true;
}

void CQV_MivoMyLibraryManager_Canvas::ForgetFolders()
{
    // The children are deleted first and the members that may point at them are reset after, so
    // none keeps a deleted entry; m_pCurrent falls back to the root, which stays.
    m_pRoot->DeleteChildren(3);
    m_pFavoritesFolder = nullptr;
    m_pProgramLibraryFolder = nullptr;
    m_pMyFolder = nullptr;
    m_pDownloadsFolder = nullptr;
    m_pRecentDownloadsFolder = nullptr;
    m_pTestFolder = nullptr;
    m_pDefaultEntry = nullptr;
    m_pCurrent = m_pRoot;
    ForgetSearchEntries();
}

bool CQV_MivoMyLibraryManager_Canvas::Reload()
{
    ForgetFolders();
    return BuildTree(1);
}

bool CQV_MivoMyLibraryManager_Canvas::Clear()
{
    ForgetFolders();
    return true;
}

bool CQV_MivoMyLibraryManager_Canvas::LoadProgramLibrary()
{
    Log("Load MIVO Lib");
    // Set only while the files are being read.
    m_pLoadingFolder = m_pProgramLibraryFolder;
    LoadFolderFiles(CanvasInstalledFolder(), m_pProgramLibraryFolder, nullptr, nullptr);
    m_pLoadingFolder = nullptr;
    Log("Load MIVO Lib Done");
    return true;
}

bool CQV_MivoMyLibraryManager_Canvas::LoadMyLibrary()
{
    return LoadFixedFolder(m_pMyFolder, AppFolder(kMivo_FolderMyMats), "Load My Lib", "Load Lib done", kLogFound);
}

bool CQV_MivoMyLibraryManager_Canvas::LoadFavorites()
{
    return FillReferences(m_pFavoritesFolder, m_Favorites, "Load Lib Favortites", "Load done");
}

bool CQV_MivoMyLibraryManager_Canvas::LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                      const CQV_String* title, CQV_MivoFileEntry** result)
{
    return LoadFilesOf(path, folder, title, result, kLogFound);
}

bool CQV_MivoMyLibraryManager_Canvas::AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive)
{
    return AddSubFoldersOf(path, folder, recursive, true);
}

// Tries the file as a bundle first; if that load fails, the same path is read again as a single
// canvas. Null means another extension or that both loads failed. An entry is returned even when
// m_pDatabase is null, just not recorded.
CQV_MivoFileEntry* CQV_MivoMyLibraryManager_Canvas::CreateFileEntry(const CQV_Path& path)
{
    if (LowerExtension(path) != "mivomat")
        return nullptr;
    auto* bundle = new CQV_MivoFileEntryFolderMivoBundleCanvas();
    if (bundle->LoadPackage(path, 1, m_pReaderContext)) {
        // The bundle itself has no row; each part is a library item under "<mat>".
        for (CQV_MivoFileEntry* file : bundle->m_Files) {
            if (m_pDatabase)
                m_pDatabase->AddFile(file, 9);
            if (auto* part = dynamic_cast<CQV_MivoFileEntryMivoCanvas*>(file))
                part->FillMatNames();
        }
        return bundle;
    }
    delete bundle;
    auto* mat = new CQV_MivoFileEntryMivoCanvas();
    if (!mat->LoadPackage(path, 1, m_pReaderContext)) {
        delete mat;
        return nullptr;
    }
    mat->FillMatNames();
    if (m_pDatabase)
        m_pDatabase->AddFile(mat, 0);
    return mat;
}
