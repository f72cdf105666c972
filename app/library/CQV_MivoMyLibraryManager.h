#pragma once
// The five local libraries of the library window: designs, fonts, projects,
// patterns and mats. Each owns the tree of entries its browser shows, is
// constructed with the workspace and loads at start-up; a view fills the folders
// it opens, so start-up reads only the collections installed with the program.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase_Favorites.h"

class CQV_LogFile;
class CQV_MivoCanvasDb;
class CQV_MivoWorkspaceHost;
class CQV_MivoFileEntryDatabase;
class CQV_MivoFileEntryFolder;
class CQV_MivoFileEntryFolderFavorites;
class CQV_MivoFileEntryFolderMivoLibrary;
class CQV_MivoFileEntryFolderMyLibrary;
class CQV_MivoFileEntryFolderMyPatterns;
class CQV_MivoFileEntryFolderMyCanvas;
class CQV_MivoFileEntryFolderSvgCuts;
class CQV_MivoFileEntryFolderDownloads;
class CQV_MivoFileEntryFolderRecentDownloads;
class CQV_MivoFileEntryFolderTest;
class CQV_MivoFileEntryDatabaseManager;
class CQV_MivoLibraryContext;

// What GetLibraryType answers.
enum {
    LIBRARY_DESIGNS = 0,
    LIBRARY_FONTS = 1,
    LIBRARY_PROJECTS = 2,
    LIBRARY_PATTERNS = 3,
    LIBRARY_MATS = 4,
};

class CQV_MivoMyLibraryManager : public CQV_MivoFileEntryMaker {
public:
    enum Kind : int64_t { kMyLibrary = 0, kFonts = 1, kProjects = 2, kPatterns = 3, kCanvas = 4 };

    CQV_MivoMyLibraryManager(CQV_MivoWorkspaceHost* pWorkspace, Kind kind);
    CQV_MivoMyLibraryManager(const CQV_MivoMyLibraryManager&) = delete;
    CQV_MivoMyLibraryManager& operator=(const CQV_MivoMyLibraryManager&) = delete;
    // Deletes the tree, then the last search folder (whose entries the tree owned).
    ~CQV_MivoMyLibraryManager() override;

    virtual int GetLibraryType() const = 0;
    virtual bool Load() { return true; }
    virtual bool IndexProgramLibrary() { return true; }
    // Records every file of the folder (and of its sub-folders with recursive) in the
    // index; false when the folder does not exist.
    virtual bool IndexFolder(const CQV_Path& folder, bool recursive);
    // The entry of a file this library shows, recorded in the index; null otherwise.
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override;
    virtual bool RemoveFromIndex(CQV_MivoFileEntry* entry);
    CQV_MivoFileEntry* GetTreeRoot() override { return m_pRoot; }
    Kind GetKind() const { return m_nKind; }

    // The folder holding the entry, searched from the root; null without one.
    CQV_MivoFileEntry* FindParent(const CQV_MivoFileEntry* entry) const;
    // The entry a view showed last while it is still in the tree, else the root.
    CQV_MivoFileEntry* GetCurrentEntry() const;
    void SetCurrentEntry(CQV_MivoFileEntry* entry) { m_pCurrent = entry; }
    // Frees the file entries read into a folder when a view leaves it; the folders that
    // only list entries of others (favourites, recent downloads, search results) drop
    // them first, so none of them is left holding a freed entry.
    void ReleaseFolderFiles(CQV_MivoFileEntry* folder);
    // The package ids of the index's design rows.
    bool GetFileIds(std::vector<long>& ids);
    bool UpdateFileInfo(CQV_MivoFileEntry* entry);
    // A folder listing the entries whose title, then keywords, hold the text; it
    // replaces the previous result and stays owned by the manager. Null when the
    // index cannot be read.
    CQV_MivoFileEntryFolder* Search(const CQV_String& text);
    // The same search made in steps of the main loop, each short: done gets the folder
    // Search would return (null when the index cannot be read) once it is whole. The
    // last results are deleted at once and a running search is stopped first. Without
    // a main loop the search is made at once. False when the search ended in the call
    // itself without results (the index cannot be read); done has then been called.
    bool StartSearch(const CQV_String& text, std::function<void(CQV_MivoFileEntryFolder*)> done);
    // Drops the running search, if any: its done is never called.
    void StopSearch();
    bool IsSearching() const { return m_pSearch != nullptr; }
    static constexpr std::chrono::milliseconds kSearchStepBudget{8};

    // The detached maker (touching neither the manager nor the tree) and the main
    // thread's part that records what it made in the index.
    DetachedMaker GetDetachedMaker() const override { return nullptr; }
    CQV_MivoFileEntry* FileMadeEntry(const CQV_Path& path, CQV_MivoFileEntry* made) override;
    // Reads the folder's files on a worker and files them by title as they arrive, in
    // batches; arrived runs on the main thread after each batch is filed. Any reading
    // still running is stopped first. Without a detached maker or a main loop the folder
    // is read at once, as LoadFilesOf does, and arrived is not called.
    bool ReadFolderFilesInBackground(const CQV_Path& path, CQV_MivoFileEntry* folder, std::function<void()> arrived);
    // Drops what the running reading has not filed yet; its worker ends within one file.
    // The folder stays partly read, so that showing it again reads the rest.
    void StopFolderReading();
    // The folder a worker is reading now; null when none is.
    CQV_MivoFileEntry* GetFolderBeingRead() const;
    // Keeps the index whole, so that a search finds the designs of folders never opened:
    // a worker walks the library's folders (GetIndexedFolders), the most recently changed
    // first, and makes the rows of every file the index does not hold yet or that
    // changed since (its time or size), and drops those of files gone; the main thread
    // writes them in short turns. Started at start-up and again by a search, so that
    // files changed outside the program are found; a running indexing is stopped first.
    // False (nothing started) without an index, folders or main loop.
    // beforeEachFolder, when given, runs on the worker before each folder.
    bool StartLibraryIndexing(std::function<void()> beforeEachFolder = {});
    // Drops the running indexing; what it wrote stays. Its worker ends within one file
    // and is never waited for.
    void StopLibraryIndexing();
    bool IsIndexingLibrary() const { return m_pIndexing != nullptr; }
    // The folders the running indexing has finished and found (both 0 when none runs).
    void GetIndexingProgress(long* done, long* total) const;
    // ended runs on the main thread when an indexing has written its last rows; one
    // listener per owner, a null function removes it.
    void SetIndexingListener(const void* owner, std::function<void()> ended);
    // refreshed runs on the main thread with the tree's entries of files an indexing
    // found changed on the disk, once they show the files as they are now (their pictures
    // are to be drawn again); one listener per owner, a null function removes it.
    void SetRefreshListener(const void* owner,
                            std::function<void(const std::vector<CQV_MivoFileEntry*>& entries)> refreshed);
    // filled runs on the main thread when a favourites or recent-downloads folder is
    // filled again with the entries a worker made; one listener per owner, a null
    // function removes it.
    void SetReferencesListener(const void* owner, std::function<void(CQV_MivoFileEntry* folder)> filled);
    // Whether a folder's references wait for a worker.
    bool IsFillingReferences() const { return !m_ReferenceFills.empty(); }
    // Whether the last indexing that ended wrote or dropped any row.
    bool DidIndexingChangeRows() const { return m_bIndexingChanged; }
    // The disk folders whose files the index holds; none in the base.
    virtual std::vector<CQV_Path> GetIndexedFolders() const { return {}; }
    static constexpr std::chrono::milliseconds kIndexStepBudget{6};

    // How long one turn of the loop files entries, and how often the index rows of a
    // fill are written (and at its end or stop).
    static constexpr std::chrono::milliseconds kFillStepBudget{8};
    static constexpr std::chrono::milliseconds kFillCommitEvery{150};

    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoFileEntryRoot* m_pRoot = nullptr;            // owned
    CQV_MivoFileEntryDatabase* m_pDatabase = nullptr;    // the library's file index; null until Load
    CQV_MivoFileEntryFolder* m_pSearchResults = nullptr; // owned; its files belong to the tree
    CQV_MivoFileEntry* m_pCurrent = nullptr;             // not owned
    // Whose index databases the manager uses: the application's (the null owner).
    const void* m_pDatabasesOwner = nullptr;
    // The workspace's start-up log while it loads with diagnostics on; no lines without it.
    CQV_LogFile* m_pLog = nullptr;
    // When set, IndexFolder stops between files once it turns true (a worker's Cancel).
    const std::atomic<bool>* m_pIndexCancel = nullptr;
    // Handed on unchanged to the package readers.
    CQV_MivoLibraryContext* m_pReaderContext = nullptr;

protected:
    // The index databases of m_pDatabasesOwner; null when none are registered.
    CQV_MivoFileEntryDatabaseManager* FindDatabases() const;
    // Points m_pDatabase at the named index of the databases and opens it.
    bool OpenIndex(CQV_MivoFileEntryDatabase CQV_MivoFileEntryDatabaseManager::*which);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Points a fixed folder of the tree at its disk folder; it keeps its own name.
    static void SetFixedFolderPath(CQV_MivoFileEntry* folder, const CQV_Path& path);
    // A folder of the application folders record; empty while it is not known.
    static CQV_Path AppFolder(int role);
    // The file's extension with ASCII capitals made small.
    static std::string LowerExtension(const CQV_Path& path);

    // How the folder loaders write their lines.
    enum LogStyle { kLogDesigns, kLogFound, kLogNone };
    // The entries of the folder's files (never of its sub-folders), filed by title. A
    // bundle whose title equals `title` is stored through result; the last one wins.
    bool LoadFilesOf(const CQV_Path& path, CQV_MivoFileEntry* folder, const CQV_String* title,
                     CQV_MivoFileEntry** result, LogStyle style);
    // The folder structure below path without reading a file. With dropUnbound a link
    // that leads nowhere is left out.
    bool AddSubFoldersOf(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive, bool dropUnbound);
    // Empties the folder and fills it with the list's entries as references; the two
    // lines (either may be null) are logged before and after. With a detached maker and
    // a main loop the entries the tree holds come at once, and a worker makes those it
    // lacks (asking the disk about the files): the folder is filled again with all of
    // them once it is done, and the references listeners are told.
    bool FillReferences(CQV_MivoFileEntry* folder, CQV_MivoFileEntryDatabase_References& list,
                        const char* before = nullptr, const char* after = nullptr);
    // Drops the filling of that folder (of every folder for null); its worker is never
    // waited for.
    void StopReferenceFill(CQV_MivoFileEntry* folder);
    // A fixed folder's files read again from its disk folder, between the two log lines.
    bool LoadFixedFolder(CQV_MivoFileEntry* folder, const CQV_Path& path, const char* before, const char* after,
                         LogStyle style);
    // Makes the fixed folder when it is missing and adds it to the root; true when it
    // was made now.
    template <class Folder>
    bool MakeFolder(Folder*& slot)
    {
        if (slot)
            return false;
        slot = new Folder();
        m_pRoot->AddChild(slot, 0);
        return true;
    }
    // The same for a folder over a disk folder (keeping `name` when given): with
    // readFiles `load` reads its files, else its sub-folders are outlined when outline
    // is set.
    template <class Folder, class Load>
    void MakeDiskFolder(Folder*& slot, const CQV_Path& path, bool readFiles, Load load, bool outline = true,
                        const char* name = nullptr)
    {
        if (!MakeFolder(slot))
            return;
        if (name)
            slot->m_Name.SetString(name);
        SetFixedFolderPath(slot, path);
        if (readFiles)
            load();
        else if (outline)
            AddSubFoldersOf(path, slot, true, m_nKind == kCanvas);
    }
    // The last search folder keeps no entry of a tree being emptied (a running search
    // is stopped).
    void ForgetSearchEntries();
    // Stops a running search and deletes the last results.
    void DropSearchResults();
    // A package of an id the tree shows already at another entry takes that entry's
    // place: in the tree, the index, the favourites and the recent downloads. No file
    // is deleted or moved: loading never changes the user's files.
    void ReplaceSameId(CQV_MivoFileEntry* entry, CQV_MivoFileEntryFolder* favoritesFolder,
                       CQV_MivoFileEntryDatabase_Favorites* favorites, CQV_MivoFileEntryFolder* recentFolder,
                       CQV_MivoFileEntryDatabase_RecentDownloads* recent);

    // Set while IndexFolder runs.
    bool m_bIndexing = false;

private:
    struct LibraryIndexing;
    static void IndexingStep(const std::shared_ptr<LibraryIndexing>& indexing);
    // The tree's entry of a file changed on the disk takes what the file says of itself
    // now, made (and left empty of parts) by the indexing's worker: a design its package,
    // a bundle its parts, and it lets go of the picture drawn before. False when the two
    // are not of one kind.
    bool RefreshEntry(CQV_MivoFileEntry* entry, CQV_MivoFileEntry* made);
    // Stops the indexing, letting its worker end within grace before it is let go.
    void EndLibraryIndexing(std::chrono::milliseconds grace);
    std::shared_ptr<LibraryIndexing> m_pIndexing;
    bool m_bIndexingChanged = false;
    std::vector<std::pair<const void*, std::function<void()>>> m_IndexingListeners;
    std::vector<std::pair<const void*, std::function<void(const std::vector<CQV_MivoFileEntry*>&)>>>
        m_RefreshListeners;

    struct ReferenceFill;
    void StartReferenceFill(CQV_MivoFileEntry* folder, CQV_MivoFileEntryDatabase_References& list,
                            std::unordered_set<std::string> asked, std::unordered_set<std::string> wanted);
    void EndReferenceFill(const std::shared_ptr<ReferenceFill>& fill);
    std::vector<std::shared_ptr<ReferenceFill>> m_ReferenceFills;
    std::vector<std::pair<const void*, std::function<void(CQV_MivoFileEntry*)>>> m_ReferencesListeners;

    struct FolderReading;
    struct MadeBatch;
    struct SearchState;
    static void SearchStep(const std::shared_ptr<SearchState>& search, std::chrono::milliseconds budget = kSearchStepBudget);
    // Hands the search's files to a worker that asks the disk about them and makes the
    // entries the tree lacks; the resolving goes on when it is done.
    static void PrepareSearch(const std::shared_ptr<SearchState>& search);
    // Main thread: files the oldest batch waiting, and asks again while more wait.
    static void FileNextBatch(const std::shared_ptr<FolderReading>& reading);
    // Main thread: files what the worker made until the deadline passes (at least one
    // entry), the batches in order; true when it must come back even with no batch waiting.
    bool FileUntil(const std::shared_ptr<FolderReading>& reading, std::chrono::steady_clock::time_point deadline);
    // Forgets an entry made earlier in the same batch when this one has its id.
    void DropEarlierSameId(std::vector<CQV_MivoFileEntry*>& made, std::unordered_map<long, size_t>& madeById,
                           CQV_MivoFileEntry* entry);

    // The reading's worker is detached, never joined on the main thread.
    void LetReadingWorkerGo();

    Kind m_nKind;
    std::shared_ptr<FolderReading> m_pReading;
    std::thread m_ReadingThread;
    std::shared_ptr<SearchState> m_pSearch;
};

// The design library: installed designs, the user's designs, the two design-site
// folders, the downloads, favourites and recent downloads.
class CQV_MivoMyLibraryManager_MyLibrary : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_MyLibrary(CQV_MivoWorkspaceHost* pWorkspace);

    int GetLibraryType() const override { return LIBRARY_DESIGNS; }
    bool Load() override;
    bool IndexProgramLibrary() override;
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override;
    DetachedMaker GetDetachedMaker() const override;
    CQV_MivoFileEntry* FileMadeEntry(const CQV_Path& path, CQV_MivoFileEntry* made) override;
    bool RemoveFromIndex(CQV_MivoFileEntry* entry) override;
    // The installed designs, the user's, the two design sites' and the downloads.
    std::vector<CQV_Path> GetIndexedFolders() const override;

    // Bits: 1 installed files, 2 user's files, 4 downloads' files, 8 favourites,
    // 0x20 design sites' files, 0x40 recent downloads.
    bool BuildTree(unsigned flags);
    bool Reload();
    bool Clear();
    bool DeleteDownloadFolders();
    bool LoadProgramLibrary();
    bool LoadMyLibrary();
    bool LoadSvgCuts();
    bool LoadSvgCuts3D();
    bool LoadDownloads();
    bool LoadFavorites();
    bool LoadRecentDownloads();
    bool LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder, const CQV_String* title,
                         CQV_MivoFileEntry** result);
    bool AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive);
    bool LoadTestFolder();

    CQV_MivoFileEntry* m_pDefaultEntry = nullptr;
    CQV_MivoFileEntryFolderFavorites* m_pFavoritesFolder = nullptr;
    CQV_MivoFileEntryFolderMivoLibrary* m_pProgramLibraryFolder = nullptr;
    CQV_MivoFileEntryFolderMyLibrary* m_pMyFolder = nullptr;
    CQV_MivoFileEntryFolderSvgCuts* m_pSvgCutsFolder = nullptr;
    CQV_MivoFileEntryFolderSvgCuts* m_pSvgCuts3DFolder = nullptr;
    CQV_MivoFileEntryFolderDownloads* m_pDownloadsFolder = nullptr;
    CQV_MivoFileEntryFolderRecentDownloads* m_pRecentDownloadsFolder = nullptr;
    CQV_MivoFileEntryFolderTest* m_pTestFolder = nullptr;  // owned; never in the tree
    CQV_MivoFileEntryDatabase_Favorites m_Favorites{"Library"};
    CQV_MivoFileEntryDatabase_RecentDownloads m_RecentDownloads{"Library"};

    ~CQV_MivoMyLibraryManager_MyLibrary() override;

private:
    void ForgetFolders();
};

// The font library: one folder "System Fonts" showing every font of the workspace's
// font list. Its index holds the library fonts (font packages) of that list.
class CQV_MivoMyLibraryManager_Fonts : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Fonts(CQV_MivoWorkspaceHost* pWorkspace)
        : CQV_MivoMyLibraryManager(pWorkspace, kFonts)
    {
    }

    int GetLibraryType() const override { return LIBRARY_FONTS; }
    // Opens the "Fonts" index and builds the tree.
    bool Load() override;
    bool BuildTree();
    // Rebuilds the tree and the index from the font list as it is now.
    bool Reload();
    bool Clear();
    bool AddFonts();
    // Appends the package ids of the library fonts in the index.
    bool GetFileIds(std::vector<long>& ids);

    CQV_MivoFileEntryFolder* m_pSystemFontsFolder = nullptr;  // a child of the root

private:
    // Every call of the font index is one of these.
    bool OpenFontIndex();
    bool RecordLibraryFont(CQV_MivoFileEntry& entry);
    bool ForgetAllFonts();
};

// The project library: "My Projects" and the project downloads; no installed projects.
class CQV_MivoMyLibraryManager_Projects : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Projects(CQV_MivoWorkspaceHost* pWorkspace);

    int GetLibraryType() const override { return LIBRARY_PROJECTS; }
    bool Load() override;
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override;

    // Bits: 2 user's files, 4 downloads' files, 8 favourites, 0x10 recent downloads.
    bool BuildTree(unsigned flags);
    bool Reload();
    bool Clear();
    bool LoadMyLibrary();
    bool LoadDownloads();
    bool LoadFavorites();
    bool LoadRecentDownloads();
    bool LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder);
    bool AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive);

    CQV_MivoFileEntryFolderFavorites* m_pFavoritesFolder = nullptr;
    CQV_MivoFileEntryFolderMyLibrary* m_pMyFolder = nullptr;
    CQV_MivoFileEntryFolderDownloads* m_pDownloadsFolder = nullptr;
    CQV_MivoFileEntryFolderRecentDownloads* m_pRecentDownloadsFolder = nullptr;
    CQV_MivoFileEntryDatabase_Favorites m_Favorites{"Projects"};
    CQV_MivoFileEntryDatabase_RecentDownloads m_RecentDownloads{"Projects"};

private:
    void ForgetFolders();
};

// The pattern library: installed patterns, "My Patterns" and the pattern downloads.
class CQV_MivoMyLibraryManager_Patterns : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Patterns(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoMyLibraryManager_Patterns() override;

    int GetLibraryType() const override { return LIBRARY_PATTERNS; }
    bool Load() override;
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override;

    // Bits: 1 installed files, 2 user's files, 4 downloads' files, 8 favourites,
    // 0x10 recent downloads.
    bool BuildTree(unsigned flags);
    bool Reload();
    bool Clear();
    bool LoadProgramLibrary();
    bool LoadMyLibrary();
    bool LoadDownloads();
    bool LoadFavorites();
    bool LoadRecentDownloads();
    bool LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder, const CQV_String* title,
                         CQV_MivoFileEntry** result);
    bool AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive);
    bool LoadTestFolder();

    CQV_MivoFileEntry* m_pDefaultEntry = nullptr;
    CQV_MivoFileEntryFolderFavorites* m_pFavoritesFolder = nullptr;
    CQV_MivoFileEntryFolderMivoLibrary* m_pProgramLibraryFolder = nullptr;
    CQV_MivoFileEntryFolderMyPatterns* m_pMyFolder = nullptr;
    CQV_MivoFileEntryFolderDownloads* m_pDownloadsFolder = nullptr;
    CQV_MivoFileEntryFolderRecentDownloads* m_pRecentDownloadsFolder = nullptr;
    CQV_MivoFileEntryFolderTest* m_pTestFolder = nullptr;  // owned; never in the tree
    CQV_MivoFileEntryDatabase_Favorites m_Favorites{"Patterns"};
    CQV_MivoFileEntryDatabase_RecentDownloads m_RecentDownloads{"Patterns"};
    CQV_MivoFileEntryFolder* m_pLoadingFolder = nullptr;

private:
    void ForgetFolders();
};

// The mat template library: installed templates and "My Mats", with favourites; it
// also reads the named sizes of the templates.
class CQV_MivoMyLibraryManager_Canvas : public CQV_MivoMyLibraryManager {
public:
    explicit CQV_MivoMyLibraryManager_Canvas(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoMyLibraryManager_Canvas() override;

    int GetLibraryType() const override { return LIBRARY_MATS; }
    bool Load() override;
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override;

    // Bits: 1 installed files, 2 user's files, 8 favourites.
    bool BuildTree(unsigned flags);
    bool Reload();
    bool Clear();
    bool LoadProgramLibrary();
    bool LoadMyLibrary();
    bool LoadFavorites();
    bool LoadFolderFiles(const CQV_Path& path, CQV_MivoFileEntry* folder, const CQV_String* title,
                         CQV_MivoFileEntry** result);
    bool AddSubFolders(const CQV_Path& path, CQV_MivoFileEntry* folder, bool recursive);

    CQV_MivoFileEntry* m_pDefaultEntry = nullptr;
    CQV_MivoFileEntryFolderFavorites* m_pFavoritesFolder = nullptr;
    CQV_MivoFileEntryFolderMivoLibrary* m_pProgramLibraryFolder = nullptr;
    CQV_MivoFileEntryFolderMyCanvas* m_pMyFolder = nullptr;
    CQV_MivoFileEntryFolder* m_pDownloadsFolder = nullptr;        // never made here
    CQV_MivoFileEntryFolder* m_pRecentDownloadsFolder = nullptr;  // never made here
    CQV_MivoFileEntryFolder* m_pTestFolder = nullptr;             // never made here
    CQV_MivoFileEntryDatabase_Favorites m_Favorites{"MatTemplate"};
    CQV_MivoFileEntryDatabase_RecentDownloads m_RecentDownloads{"MatTemplate"};  // never opened
    CQV_MivoFileEntryFolder* m_pLoadingFolder = nullptr;
    CQV_MivoCanvasDb* m_pCanvasDb = nullptr;  // owned

private:
    void ForgetFolders();
};
