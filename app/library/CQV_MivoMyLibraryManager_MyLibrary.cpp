/*
 * Builds and maintains the folder tree for designs: favourites, the installed library, the user's
 * own designs, two partner download folders, downloads and recent downloads. Load opens the index
 * and both reference lists, then BuildTree makes the folders and passes a loader along with each
 * disk folder. An entry is first made from its path, by CreateFileEntry or by the detached maker,
 * and FileMadeEntry then logs it and records it in the index. ForgetFolders is the full teardown
 * shared by Reload and Clear, and it ends background work before any entry is freed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoMyLibraryManager.h"

namespace {

CQV_Path MyLibraryInstalledFolder()
{
    CQV_Path folder;
    Mivo_GetLibraryFolder(Mivo_GetMainAppContext(), &folder);
    return folder;
}

} // namespace

CQV_MivoMyLibraryManager_MyLibrary::CQV_MivoMyLibraryManager_MyLibrary(CQV_MivoWorkspaceHost* pWorkspace)
    : CQV_MivoMyLibraryManager(pWorkspace, kMyLibrary)
{
}

// LoadTestFolder keeps the test folder in this member and does not add it to m_pRoot, so it has to
// be deleted separately from the tree.
CQV_MivoMyLibraryManager_MyLibrary::~CQV_MivoMyLibraryManager_MyLibrary() { delete m_pTestFolder; }

bool CQV_MivoMyLibraryManager_MyLibrary::Load()
{
    // The index and both lists are opened before the tree is built, because the loaders that
    // BuildTree passes on work with them.
    OpenIndex(&CQV_MivoFileEntryDatabaseManager::m_Designs);
    m_Favorites.Open();
    m_RecentDownloads.Open();
    // A value of 1 sets the bit for the installed library alone. Both 1 & 8 and 1 & 0x40 are 0, so
    // this call leaves favourites and recent downloads unfilled.
    return BuildTree(1);
}

// The make calls run whatever flags holds; its bits choose what is read. Bit 1 goes with the
// installed library, 2 with the user's designs, 4 with downloads, 8 with favourites, 0x20 with
// both partner folders and 0x40 with recent downloads. For example, 0x28 is 0x20 + 8 and covers
// the partner folders and favourites.
bool CQV_MivoMyLibraryManager_MyLibrary::BuildTree(unsigned flags)
{
    // Cleared before the folders are made, because LoadProgramLibrary fills it in; clearing it
    // afterwards would lose the entry just found.
    m_pDefaultEntry = nullptr;
    const bool favoritesMadeNow = MakeFolder(m_pFavoritesFolder);
    MakeDiskFolder(m_pProgramLibraryFolder, MyLibraryInstalledFolder(), flags & 1, [this] { LoadProgramLibrary(); },
                   false);
    MakeDiskFolder(m_pMyFolder, AppFolder(kMivo_FolderMyDesigns), flags & 2, [this] { LoadMyLibrary(); });
    // The two design sites' folders are told apart by the names of their own disk folders.
    const CQV_Path site1 = AppFolder(kMivo_FolderPartnerDownloads1), site2 = AppFolder(kMivo_FolderPartnerDownloads2);
    const std::string name1 = site1.GetFilenameString(false), name2 = site2.GetFilenameString(false);
    // An empty folder name is passed as null instead of an empty string. The c_str() pointers stay
    // valid during the calls because name1 and name2 live until the function returns.
    MakeDiskFolder(m_pSvgCutsFolder, site1, flags & 0x20, [this] { LoadSvgCuts(); }, true,
                   name1.empty() ? nullptr : name1.c_str());
    MakeDiskFolder(m_pSvgCuts3DFolder, site2, flags & 0x20, [this] { LoadSvgCuts3D(); }, true,
                   name2.empty() ? nullptr : name2.c_str());
    MakeDiskFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderDesignDownloads), flags & 4, [this] { LoadDownloads(); },
                   true, "My Downloads");
    const bool recentMadeNow = MakeFolder(m_pRecentDownloadsFolder);
    // The bit alone is not enough: the folder must also be new, or a folder that already stood
    // would be filled a second time.
    if ((flags & 8) && favoritesMadeNow)
        LoadFavorites();
    if ((flags & 0x40) && recentMadeNow)
        LoadRecentDownloads();
    return true;
}

// Brings the tree back to a bare root. Workers are stopped first, then the entries are freed, then
// the pointers that led to them are cleared, so that the next BuildTree starts from null folder
// pointers.
void CQV_MivoMyLibraryManager_MyLibrary::ForgetFolders()
{
    // A worker's entries have no folder left to go to.
    StopFolderReading();
    // Null names no single folder, as the whole tree is going; DeleteDownloadFolders passes the
    // one reference folder it is about to free.
    StopReferenceFill(nullptr);
    m_pRoot->DeleteChildren(3);
    m_pFavoritesFolder = nullptr;
    m_pProgramLibraryFolder = nullptr;
    m_pMyFolder = nullptr;
    m_pSvgCutsFolder = nullptr;
    m_pSvgCuts3DFolder = nullptr;
    m_pDownloadsFolder = nullptr;
    m_pRecentDownloadsFolder = nullptr;
    delete m_pTestFolder;
    m_pTestFolder = nullptr;
    m_pDefaultEntry = nullptr;
    // The current folder may have been one of the freed children, so it falls back to the root,
    // which survives.
    m_pCurrent = m_pRoot;
    ForgetSearchEntries();
}

// Rebuilds the tree with the same flags as Load, but leaves the index and the two lists open as
// they are.
bool CQV_MivoMyLibraryManager_MyLibrary::Reload()
{
    ForgetFolders();
    return BuildTree(1);
}

bool CQV_MivoMyLibraryManager_MyLibrary::Clear()
{
    ForgetFolders();
    return true;
}

// Frees the two download folders and leaves the rest of the tree standing. Both pointers end as
// null, so a later BuildTree can make the folders again and a second call here skips them.
bool CQV_MivoMyLibraryManager_MyLibrary::DeleteDownloadFolders()
{
    StopFolderReading();
    StopReferenceFill(m_pRecentDownloadsFolder);
    // The casts give both pointers one base type, which the braced list needs to deduce its
    // element type.
    for (CQV_MivoFileEntry* folder : {static_cast<CQV_MivoFileEntry*>(m_pDownloadsFolder),
                                      static_cast<CQV_MivoFileEntry*>(m_pRecentDownloadsFolder)}) {
        if (!folder)
            continue;
        // Detached from the root before it is deleted, so that the root does not keep a pointer to
        // a freed child.
        m_pRoot->RemoveChild(folder, 0);
        delete folder;
    }
    m_pDownloadsFolder = nullptr;
    m_pRecentDownloadsFolder = nullptr;
    return true;
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadProgramLibrary()
{
    Log("Load MIVO Lib");
    const CQV_Path folder = MyLibraryInstalledFolder();
    if (m_pLog) {
        // Listed by the program itself: no shell ever sees the folder's name.
        std::string listing;
        std::error_code error;
        // The error_code forms keep a missing or unreadable folder from throwing. The first error
        // ends the loop, and the lines gathered until then are still logged.
        for (std::filesystem::directory_iterator it(folder.GetPathString(), error), end; !error && it != end;
             it.increment(error)) {
            std::error_code sizeError;
            const bool isFolder = it->is_directory(sizeError);
            // Folders are listed with size 0, and so is a file whose size cannot be read, because
            // file_size then returns a huge error value. A 512-byte a.mivo gives the line "- 512
            // a.mivo".
            const uintmax_t size = isFolder ? 0 : it->file_size(sizeError);
            listing += (isFolder ? "d " : "- ") + std::to_string(sizeError ? 0 : size) + " " +
                       it->path().filename().string() + "\n";
        }
        Log("Library: %s", listing.c_str());
    }
    const CQV_String defaultTitle("Basic Shapes");
    // This call hands out the address of m_pDefaultEntry together with the title, so the default
    // entry comes from the installed library.
    LoadFolderFiles(folder, m_pProgramLibraryFolder, &defaultTitle, &m_pDefaultEntry);
    Log("Load MIVO Lib Done");
    return true;
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadMyLibrary()
{
    return LoadFixedFolder(m_pMyFolder, AppFolder(kMivo_FolderMyDesigns), "Load My Lib", "Load Lib done", kLogDesigns);
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadSvgCuts()
{
    return LoadFixedFolder(m_pSvgCutsFolder, AppFolder(kMivo_FolderPartnerDownloads1), nullptr, nullptr, kLogDesigns);
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadSvgCuts3D()
{
    return LoadFixedFolder(m_pSvgCuts3DFolder, AppFolder(kMivo_FolderPartnerDownloads2), nullptr, nullptr,
                           kLogDesigns);
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadDownloads()
{
    return LoadFixedFolder(m_pDownloadsFolder, AppFolder(kMivo_FolderDesignDownloads), "Load MIVO Download",
                           "Load done", kLogDesigns);
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadFavorites()
{
    return FillReferences(m_pFavoritesFolder, m_Favorites, "Load Lib Favortites", "Load done");
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadRecentDownloads()
{
    return FillReferences(m_pRecentDownloadsFolder, m_RecentDownloads, "Load Lib Recent Downloads", "Load done");
}

bool CQV_MivoMyLibraryManager_MyLibrary::LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                         const CQV_String* title, CQV_MivoFileEntry** result)
{
    return LoadFilesOf(path, folder, title, result, kLogDesigns);
}

bool CQV_MivoMyLibraryManager_MyLibrary::AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder,
                                                       bool recursive)
{
    return AddSubFoldersOf(path, folder, recursive, false);
}

// Each call starts over with a new folder. The previous one is deleted first, so pointers to it
// must not be kept across a call.
bool CQV_MivoMyLibraryManager_MyLibrary::LoadTestFolder()
{
    delete m_pTestFolder;
    m_pTestFolder = new CQV_MivoFileEntryFolderTest();
    return LoadFixedFolder(m_pTestFolder, AppFolder(kMivo_FolderDeviceTest), nullptr, nullptr, kLogDesigns);
}

// Covers the installed patterns as well as the installed designs, and returns true whatever the
// two IndexFolder calls report.
bool CQV_MivoMyLibraryManager_MyLibrary::IndexProgramLibrary()
{
    CQV_Path patterns;
    Mivo_GetPatternsFolder(Mivo_GetMainAppContext(), &patterns);
    IndexFolder(MyLibraryInstalledFolder(), true);
    IndexFolder(patterns, true);
    return true;
}

// Takes the entry out of both reference lists before the base class removes it from the index. The
// result is that of the base class alone.
bool CQV_MivoMyLibraryManager_MyLibrary::RemoveFromIndex(CQV_MivoFileEntry* entry)
{
    m_Favorites.RemoveEntry(entry);
    m_RecentDownloads.RemoveFile(entry);
    return CQV_MivoMyLibraryManager::RemoveFromIndex(entry);
}

std::vector<CQV_Path> CQV_MivoMyLibraryManager_MyLibrary::GetIndexedFolders() const
{
    std::vector<CQV_Path> folders{MyLibraryInstalledFolder()};
    for (int role : {kMivo_FolderMyDesigns, kMivo_FolderPartnerDownloads1, kMivo_FolderPartnerDownloads2,
                     kMivo_FolderDesignDownloads})
        folders.push_back(AppFolder(role));
    return folders;
}

// The returned function captures nothing and so touches no manager state. It only makes the entry,
// without logging or indexing it, which is the work of FileMadeEntry. The caller takes over the
// entry; null means an extension not handled here or a file that could not be read.
CQV_MivoMyLibraryManager::DetachedMaker CQV_MivoMyLibraryManager_MyLibrary::GetDetachedMaker() const
{
    // The package readers never look at their context, so none is needed off the main thread.
    return [](const CQV_Path& path) -> CQV_MivoFileEntry* {
        const std::string extension = LowerExtension(path);
        if (extension == "mivo") {
            // A package is tried as a single design first and as a bundle only when that fails, so
            // one that reads as a design never becomes a bundle. The failed object is deleted and
            // a new one made for the second try.
            auto* design = new CQV_MivoFileEntryMivo();
            if (design->LoadPackage(path, 1, nullptr))
                return design;
            delete design;
            auto* bundle = new CQV_MivoFileEntryFolderMivoBundle();
            if (bundle->LoadPackage(path, 1, nullptr))
                return bundle;
            delete bundle;
            return nullptr;
        }
        if (extension == "svg" || extension == "svgz") {
            auto* drawing = new CQV_MivoFileEntrySvg();
            // With its information, so that the drawing shows and is found by its own title;
            // a file that does not read as a drawing is no design and is left out.
            drawing->SetPath(path, 0);
            if (drawing->ReadInfo())
                return drawing;
            delete drawing;
        }
        return nullptr;
    };
}

// Makes and files an entry in one go. Packages are tried in the same order as in the detached
// maker, but with m_pReaderContext. A failed read still goes on to FileMadeEntry as null, so that
// the attempt is logged.
CQV_MivoFileEntry* CQV_MivoMyLibraryManager_MyLibrary::CreateFileEntry(const CQV_Path& path)
{
    const std::string extension = LowerExtension(path);
    CQV_MivoFileEntry* made = nullptr;
    if (extension == "mivo") {
        auto* design = new CQV_MivoFileEntryMivo();
        if (design->LoadPackage(path, 1, m_pReaderContext)) {
            made = design;
        } else {
            delete design;
            auto* bundle = new CQV_MivoFileEntryFolderMivoBundle();
            if (bundle->LoadPackage(path, 1, m_pReaderContext))
                made = bundle;
            else
                delete bundle;
        }
    } else if (extension == "svg" || extension == "svgz") {
        made = GetDetachedMaker()(path);
    }
    return FileMadeEntry(path, made);
}

// Takes an entry that is already made, or null after a failed read, and returns that same pointer.
// Without a database the entry is still returned, only unrecorded.
CQV_MivoFileEntry* CQV_MivoMyLibraryManager_MyLibrary::FileMadeEntry(const CQV_Path& path, CQV_MivoFileEntry* made)
{
    Log("Load File Begin: %s", path.GetPathText());
    const std::string extension = LowerExtension(path);
    if (extension == "mivo") {
        auto* design = made && !made->IsBundleFolder() ? made : nullptr;
        if (!design) {
            Log("Init Mivo File Entry");
            Log("Init Mivo File Entry 2");
        }
        // The number is 1 for a single design only. A bundle that was read logs 0 just as a failed
        // read does, and is told apart by the "InitBundle" line that follows.
        Log("Load .mivo %d %s", design ? 1 : 0, path.GetPathText());
        if (design) {
            // The favourites and recent folders refer to designs, so they and their lists are
            // brought in line with the new design before it is recorded.
            ReplaceSameId(design, m_pFavoritesFolder, &m_Favorites, m_pRecentDownloadsFolder, &m_RecentDownloads);
            if (m_pDatabase)
                m_pDatabase->AddFile(design, 0);
            return design;
        }
        if (!made)
            return nullptr;
        Log("InitBundle");
        // A bundle is not recorded as a whole: its own record is removed, and its parts are then
        // added one by one with the value 3, where a single design gets 0.
        if (m_pDatabase)
            m_pDatabase->RemoveFile(made);
        Log("ClearEntry");
        for (CQV_MivoFileEntry* part : made->m_Files) {
            if (m_pDatabase)
                m_pDatabase->AddFile(part, 3);
            Log("AddPart");
        }
        return made;
    }
    if (!made)
        return nullptr;
    if (m_pDatabase)
        m_pDatabase->AddFile(made, 0);
    return made;
}
