#pragma once
// The SQLite index of one library: a row for every file its manager has met, kept in
// "<name>.dat" in the user's data folder.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoFileEntry;
class CQV_MivoFileEntryFolder;
class CQV_MivoFileEntryMaker;
class CQV_String;
struct sqlite3;

// Kind bits of CQV_MivoFileEntryDatabase::GetDesignFileIds.
enum : int {
    kMivo_FileKindDesign = 1,   // type "mivo"
    kMivo_FileKindFont = 2,     // type "mivofont"
    kMivo_FileKindPattern = 4,  // type "mivopat"
};

// One row of the files table, its values already taken from the entry.
struct MIVO_FILE_ROW {
    std::string fname;     // file name with extension; a font's title
    std::string path;      // folder as POSIX text, a kind marker ("<lib>", "<pat>", "<mat>") or empty
    int64_t flags = 0;     // bit 0 bundle part, bits 1-3 library item
    int64_t fileId = 0;    // store package id, 0 when none
    std::string title;
    std::string category;
    std::string keywords;  // joined by single blanks
    std::string type;      // "mivo", "mivofont", "svg", "vesk", "mivopat", "mivomat" or "bin"
};

// What a file was like when its rows were read: its change time (nanoseconds) and size.
struct MIVO_FILE_STAMP {
    int64_t mtime = 0;
    int64_t size = 0;
    bool operator==(const MIVO_FILE_STAMP& other) const { return mtime == other.mtime && size == other.size; }
};

class CQV_MivoFileEntryDatabase {
public:
    explicit CQV_MivoFileEntryDatabase(const char* pName);
    ~CQV_MivoFileEntryDatabase();
    CQV_MivoFileEntryDatabase(const CQV_MivoFileEntryDatabase&) = delete;
    CQV_MivoFileEntryDatabase& operator=(const CQV_MivoFileEntryDatabase&) = delete;

    // The rows a folder's reading adds, written to the file in one transaction rather
    // than one each; nested or without an index it does nothing.
    class Batch {
    public:
        explicit Batch(CQV_MivoFileEntryDatabase* database);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Writes what the transaction holds so far and goes on in a new one; a batch
        // that began none does nothing.
        void Commit();
        // True while this batch holds a transaction of its own.
        bool IsHeld() const { return m_pDb != nullptr; }

    private:
        void End();
        sqlite3* m_pDb = nullptr;
    };

    class SearchRun;

    // Opens the index file, creating it and its table when missing. False when the file
    // cannot be opened or is not an index; nothing is written to such a file. Already
    // open, it stays so while the file is the one the data folder names now and has
    // not been moved or deleted since; otherwise that file is opened instead.
    bool Open();
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& GetName() const { return m_Name; }
    // "<name>.dat" in the data folder of the main application context; false while
    // that folder is not known.
    bool GetFilePath(CQV_Path* pPath) const;

    // The row the index keeps for the entry. A child of a bundle folder gains flag bits
    // 0 and 1; flag bits 1-3 mark the entry as a library item, so that its folder is
    // stored as its kind marker. A bundle's part is kept under its bundle file's folder,
    // written by GetFolderText or, when given, by folderText (a worker's, which knows the
    // installed folders without the application context). False for null.
    using FolderText = std::function<std::string(const std::string& folder)>;
    static bool MakeRow(CQV_MivoFileEntry* entry, int64_t flags, MIVO_FILE_ROW* row,
                        const FolderText& folderText = {});
    // The type column of the entry's kind.
    static const char* GetTypeText(const CQV_MivoFileEntry* entry);

    // Adds the row, replacing one of the same file name, folder and title.
    bool AddRow(const MIVO_FILE_ROW& row);
    // Deletes the row of the same file name, folder and title.
    bool RemoveRow(const MIVO_FILE_ROW& row);
    // The files an index file has rows of, read through a connection of its own (so on
    // any thread, beside the one writing): "<path column>\n<file name>" for each row, the
    // path column being the folder or a kind marker. False when the file cannot be read.
    // With `stamps`, also the stamp of each file the library's indexing read, under
    // "<folder>\n<file name>" (kept in "<name>.stamps" beside the index file).
    static bool ReadIndexedFiles(const CQV_Path& file, std::unordered_set<std::string>* keys,
                                 std::unordered_map<std::string, MIVO_FILE_STAMP>* stamps = nullptr);
    // Deletes every row of the file in that folder (a bundle's parts included, and rows
    // under the folder's kind marker when it is an installed one) and its stamp; rows of
    // files of that name in other folders stay.
    bool RemoveFileRows(const std::string& fname, const std::string& folder);
    bool SetFileStamp(const std::string& fname, const std::string& folder, const MIVO_FILE_STAMP& stamp);
    // The entry's row (MakeRow) added or replaced; true whenever the index could take it.
    bool AddFile(CQV_MivoFileEntry* entry, int64_t flags);
    // The title, category and keywords of the row of the entry's file in its folder.
    bool SetFileInfo(CQV_MivoFileEntry* entry);
    // Deletes the entry's row, found where AddFile stored it.
    bool RemoveFile(CQV_MivoFileEntry* entry);
    bool DeleteAll();
    // Appends every positive package id of the rows whose type one of the kind bits
    // selects. False without a known kind bit or when the index cannot be read.
    bool GetDesignFileIds(std::vector<long>& ids, int kindBits);

    // The finders turn rows back into entries of the manager's tree; with `create` the
    // manager makes the entry of a row whose file the tree does not show yet.
    // The first row with that package id that resolves; null for id 0.
    CQV_MivoFileEntry* FindByFileId(long id, CQV_MivoFileEntryMaker* manager, bool create);
    // The first row of that title (and file name when given) that resolves.
    CQV_MivoFileEntry* FindByTitle(const CQV_String* title, const CQV_String* fname,
                                   CQV_MivoFileEntryMaker* manager, bool create);
    // The rows of that file (and title when given); null when the file does not exist.
    CQV_MivoFileEntry* FindByPath(const CQV_Path& file, const CQV_String* title, CQV_MivoFileEntryMaker* manager,
                                  bool create);
    // A new unnamed folder listing, as references, the entries whose title holds the
    // text, then those whose keywords hold it; case is ignored as Unicode folds it and
    // "%" and "_" match only themselves. The entries stay owned by the tree: empty the
    // folder's file list before deleting it. Null when the index cannot be read.
    CQV_MivoFileEntryFolder* Search(const CQV_String& text, CQV_MivoFileEntryMaker* manager);
    // The same search made in steps: the rows are read at once, then turned into
    // entries a few at a time (see SearchRun). Null when the index cannot be read.
    std::unique_ptr<SearchRun> StartSearch(const CQV_String& text, CQV_MivoFileEntryMaker* manager);

    // The entry of a stored row: a kind marker stands for its installed folder, flag
    // bit 0 names a part of the bundle file by its title. Null without a manager tree,
    // for a file name that is not one, or when the row's file is not found (or made).
    // Whether a file is there is asked of exists when given, else of the disk.
    static CQV_MivoFileEntry* CreateEntryFromRow(const std::string& fname, const std::string& pathText,
                                                 const std::string& title, int64_t flags,
                                                 CQV_MivoFileEntryMaker* manager, bool create,
                                                 const std::function<bool(const CQV_Path&)>& exists = {});
    // The file a stored row names (a kind marker stands for its installed folder);
    // false for a file name that is not one or a folder that is not absolute.
    static bool GetRowFile(const std::string& fname, const std::string& pathText, CQV_Path* file);
    // The kind marker of an installed folder ("<lib>", "<pat>", "<mat>"), compared
    // without regard to case; otherwise the folder's own text.
    static std::string GetFolderText(const CQV_Path& folder);
    // The file name and folder text (or kind marker) a row names the entry by; a
    // bundle's part is kept under the bundle file's own folder. Not for fonts.
    static void GetRowKey(const CQV_MivoFileEntry* entry, std::string* fname, std::string* path);
    // The folders (or kind markers) of the index's rows of a bundle part of that file
    // name and title.
    std::vector<std::string> GetPartFolders(const std::string& fname, const std::string& title);

private:
    struct Checkpointer;
    // After a commit that left the write-ahead log of the index or its stamps that many
    // pages long, the log is folded back into its file on a worker, so that no commit
    // on the UI thread waits on that copy and its flush.
    static constexpr int kCheckpointPages = 500;
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);
    void StartCheckpoint(const std::string& file);
    std::unique_ptr<Checkpointer> m_pCheckpointer;

    std::string m_Name;
    sqlite3* m_pDb = nullptr;
    bool m_bFolded = false;  // the table has the folded columns searches compare
    bool m_bStamps = false;  // the stamps file is attached as "stamps"
};

// A search whose rows have been read and are turned into entries of the manager's tree
// step by step, so that no step holds the caller for long. Between steps the tree may
// change: an entry freed meanwhile is dropped from the results, never kept.
class CQV_MivoFileEntryDatabase::SearchRun {
public:
    struct Row {
        std::string fname, path, title;
        int64_t flags = 0;
    };
    SearchRun(CQV_MivoFileEntryDatabase* database, std::vector<Row> rows, CQV_MivoFileEntryMaker* manager);
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Resolves rows until all are done or the deadline passes (at least one row a
    // step); true once every row is done and the made entries are filed.
    bool Step(std::chrono::steady_clock::time_point deadline);
    // Hands the results over (whole only once done); the run keeps nothing of them.
    CQV_MivoFileEntryFolder* TakeResults();

    // Before Step, so that the main thread asks the disk nothing: Collect looks every
    // row up in the tree (true once all are), TakeWanted gives the files the tree lacks,
    // which a worker makes with the maker's detached maker, and SetPrepared hands back
    // what it made (null for a file it could not). Step then trusts the tree for the rest.
    bool Collect(std::chrono::steady_clock::time_point deadline);
    std::vector<CQV_Path> TakeWanted();
    void SetPrepared(std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> made);

private:
    class Resolver;
    // Drops from the results every entry the tree (and the run's own made entries) no
    // longer holds; only addresses are compared.
    void DropFreed();

    CQV_MivoFileEntryDatabase* m_pDatabase;
    std::vector<Row> m_Rows;
    std::vector<CQV_Path> m_RowFiles;  // the file of each row Collect has looked at
    size_t m_nCollected = 0;
    size_t m_nNext = 0;
    CQV_MivoFileEntryMaker* m_pManager;
    std::unique_ptr<Resolver> m_pResolver;
    std::unique_ptr<CQV_MivoFileEntryFolder> m_pResults;
    std::unordered_set<CQV_MivoFileEntry*> m_Listed;  // the entries the results hold
    uint64_t m_nDeletions = 0;
    bool m_bFiled = false;
};
