#include "app/library/CQV_MivoFileEntryDatabase.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/QV_LibrarySql_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

const char kFilesTableSql[] =
    "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT NULL, "
    "'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' CHAR(8), "
    "'title_folded' TEXT, 'keywords_folded' TEXT, PRIMARY KEY(fname, path,title))";

const char kStampsTableSql[] =
    "CREATE TABLE IF NOT EXISTS stamps.file_stamps ('folder' TEXT NOT NULL, 'fname' TEXT NOT NULL, 'mtime' INTEGER "
    "NOT NULL, 'size' INTEGER NOT NULL, PRIMARY KEY(folder, fname))";

// The stamps beside an index file: "<name>.stamps" next to "<name>.dat".
std::string StampsFileOf(const std::string& indexFile)
{
    const size_t dot = indexFile.rfind('.');
    const size_t slash = indexFile.rfind('/');
    return (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? indexFile.substr(0, dot)
                                                                                     : indexFile) +
           ".stamps";
}

// An index written before the folded columns gains them, and every row whose folded
// text is missing (written by an older program) gets it; nothing else changes, so the
// older program still reads the file. False when the columns are not there after all.
bool FileIndexAddFoldedColumns(sqlite3* db, const std::string& name)
{
    bool title = false, keywords = false;
    {
        QV_LibraryStatement columns(db, "PRAGMA table_info(files)", name);
        while (columns.IsReady() && columns.Step() == SQLITE_ROW) {
            const std::string column = columns.ColumnText(1);
            title = title || column == "title_folded";
            keywords = keywords || column == "keywords_folded";
        }
    }
    if (!title && sqlite3_exec(db, "ALTER TABLE files ADD COLUMN title_folded TEXT", nullptr, nullptr, nullptr) !=
                      SQLITE_OK) {
        spdlog::warn("library index {}: {}", name, sqlite3_errmsg(db));
        return false;
    }
    if (!keywords && sqlite3_exec(db, "ALTER TABLE files ADD COLUMN keywords_folded TEXT", nullptr, nullptr,
                                  nullptr) != SQLITE_OK) {
        spdlog::warn("library index {}: {}", name, sqlite3_errmsg(db));
        return false;
    }
    struct Unfolded {
        int64_t rowid;
        std::string title, keywords;
    };
    std::vector<Unfolded> rows;
    {
        QV_LibraryStatement select(
            db, "SELECT rowid,title,keywords FROM files WHERE title_folded IS NULL OR keywords_folded IS NULL", name);
        while (select.IsReady() && select.Step() == SQLITE_ROW)
            rows.push_back({select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2)});
    }
    if (rows.empty())
        return true;
    const bool began = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        QV_LibraryStatement update(db, "UPDATE files SET title_folded=?, keywords_folded=? WHERE rowid=?", name);
        for (const Unfolded& row : rows) {
            if (!update.IsReady())
                break;
            update.BindText(1, QV_FoldForSearch(row.title));
            update.BindText(2, QV_FoldForSearch(row.keywords));
            update.BindInt(3, row.rowid);
            if (update.Step() != SQLITE_DONE)
                spdlog::warn("library index {}: {}", name, sqlite3_errmsg(db));
            update.Reset();
        }
    }
    if (began && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        spdlog::warn("library index {}: {}", name, sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return true;
}

} // namespace

// The worker folding a write-ahead log back into its file, through a connection of its
// own; one at a time.
struct CQV_MivoFileEntryDatabase::Checkpointer {
    std::thread worker;
    std::atomic<bool> done{true};
    void Join()
    {
        if (worker.joinable())
            worker.join();
    }
    ~Checkpointer() { Join(); }
};

CQV_MivoFileEntryDatabase::CQV_MivoFileEntryDatabase(const char* pName)
    : m_pCheckpointer(std::make_unique<Checkpointer>()), m_Name(pName ? pName : "")
{
}

// Closed here so that an index dropped at exit does not hold its connection forever.
CQV_MivoFileEntryDatabase::~CQV_MivoFileEntryDatabase() { Close(); }

int CQV_MivoFileEntryDatabase::OnWalCommit(void* self, sqlite3* db, const char* schema, int pages)
{
    auto* index = static_cast<CQV_MivoFileEntryDatabase*>(self);
    const char* file = sqlite3_db_filename(db, schema);
    if (pages >= kCheckpointPages && file && *file)
        index->StartCheckpoint(file);
    return SQLITE_OK;
}

void CQV_MivoFileEntryDatabase::StartCheckpoint(const std::string& file)
{
    // A log still being folded is folded further by the next one asked for.
    if (!m_pCheckpointer->done)
        return;
    m_pCheckpointer->Join();
    m_pCheckpointer->done = false;
    std::atomic<bool>* done = &m_pCheckpointer->done;
    m_pCheckpointer->worker = std::thread([file, done] {
        sqlite3* db = nullptr;
        // Passive: it copies what no reader still needs and never holds up a writer.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
            spdlog::warn("library index {}: {}", file, sqlite3_errmsg(db));
        sqlite3_close(db);
        *done = true;
    });
}

bool CQV_MivoFileEntryDatabase::GetFilePath(CQV_Path* pPath) const
{
    const MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    if (!pPath || !context || m_Name.empty())
        return false;
    const CQV_Path& data = context->folders[kMivo_FolderData];
    if (data.GetPathString().empty())
        return false;
    pPath->SetPathInFolder(data, (m_Name + ".dat").c_str());
    return true;
}

bool CQV_MivoFileEntryDatabase::Open()
{
    CQV_Path file;
    const bool named = GetFilePath(&file);
    if (m_pDb) {
        // A connection kept from an earlier start may be on a file since deleted or
        // moved (another home folder, a data folder moved away): writing to it fails
        // as "readonly". It is let go and the file named now is opened instead.
        int moved = 0;
        const char* open = sqlite3_db_filename(m_pDb, "main");
        if (!named ||
            (open && file.GetPathString() == open &&
             sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved))
            return true;
        Close();
    }
    if (!named || sqlite3_initialize() != SQLITE_OK)
        return false;
    m_pDb = QV_OpenLibraryTable(file, "SELECT name FROM sqlite_master WHERE type='table' AND name='files'",
                                kFilesTableSql, m_Name, nullptr);
    // Rows are written on the UI thread: in a write-ahead log a commit appends to it and
    // waits on no disk flush (the log is flushed when folded back into the file), so a
    // filling folder never pauses on the disk. A crash may lose the last rows, which the
    // indexing makes again.
    if (m_pDb) {
        sqlite3_exec(m_pDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_pDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // The log is folded back on a worker (OnWalCommit), never by a commit here.
        sqlite3_wal_hook(m_pDb, &CQV_MivoFileEntryDatabase::OnWalCommit, this);
    }
    m_bFolded = m_pDb && FileIndexAddFoldedColumns(m_pDb, m_Name);
    // What each file was like when its rows were read, so that a later pass re-reads
    // only what changed. In a file of its own beside the index, written in the same
    // transactions: the index file stays as other programs know it.
    if (m_pDb) {
        QV_LibraryStatement attach(m_pDb, "ATTACH DATABASE ? AS stamps", m_Name);
        attach.BindText(1, StampsFileOf(file.GetPathString()));
        m_bStamps = attach.Run() && sqlite3_exec(m_pDb, kStampsTableSql, nullptr, nullptr, nullptr) == SQLITE_OK;
        // Written as the index is (a stamp lost to a crash only has its file read again).
        if (m_bStamps) {
            sqlite3_exec(m_pDb, "PRAGMA stamps.journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_exec(m_pDb, "PRAGMA stamps.synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
        if (!m_bStamps)
            spdlog::warn("library index {} stamps: {}", m_Name, sqlite3_errmsg(m_pDb));
    }
    return m_pDb != nullptr;
}

void CQV_MivoFileEntryDatabase::Close()
{
    m_pCheckpointer->Join();
    sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    m_bFolded = false;
    m_bStamps = false;
}

CQV_MivoFileEntryDatabase::Batch::Batch(CQV_MivoFileEntryDatabase* database)
{
    sqlite3* db = database ? database->m_pDb : nullptr;
    if (db && sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_pDb = db;
}

CQV_MivoFileEntryDatabase::Batch::~Batch() { End(); }

void CQV_MivoFileEntryDatabase::Batch::End()
{
    // A failed statement may have ended the transaction already.
    if (!m_pDb || sqlite3_get_autocommit(m_pDb))
        return;
    if (sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        spdlog::warn("library index: {}", sqlite3_errmsg(m_pDb));
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void CQV_MivoFileEntryDatabase::Batch::Commit()
{
    if (!m_pDb)
        return;
    End();
    if (!sqlite3_get_autocommit(m_pDb) || sqlite3_exec(m_pDb, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        m_pDb = nullptr;
}

bool CQV_MivoFileEntryDatabase::AddRow(const MIVO_FILE_ROW& row)
{
    if (!m_pDb)
        return false;
    QV_LibraryStatement insert(m_pDb,
                               m_bFolded ? "INSERT OR REPLACE INTO files (fname, path, flags, file_id, title, "
                                           "category, keywords, type, title_folded, keywords_folded) VALUES "
                                           "(?,?,?,?,?,?,?,?,?,?)"
                                         : "INSERT OR REPLACE INTO files (fname, path, flags, file_id, title, "
                                           "category, keywords, type) VALUES (?,?,?,?,?,?,?,?)",
                               m_Name);
    if (!insert.IsReady())
        return false;
    insert.BindText(1, row.fname);
    insert.BindText(2, row.path);
    insert.BindInt(3, row.flags);
    insert.BindInt(4, row.fileId);
    insert.BindText(5, row.title);
    insert.BindText(6, row.category);
    insert.BindText(7, row.keywords);
    insert.BindText(8, row.type);
    if (m_bFolded) {
        insert.BindText(9, QV_FoldForSearch(row.title));
        insert.BindText(10, QV_FoldForSearch(row.keywords));
    }
    // The library goes on with its file even when the index could not record it.
    if (insert.Step() != SQLITE_DONE)
        spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(m_pDb));
    return true;
}

bool CQV_MivoFileEntryDatabase::RemoveRow(const MIVO_FILE_ROW& row)
{
    if (!m_pDb)
        return false;
    QV_LibraryStatement remove(m_pDb, "DELETE FROM files WHERE fname=? AND path=? AND title=?", m_Name);
    remove.BindText(1, row.fname);
    remove.BindText(2, row.path);
    remove.BindText(3, row.title);
    return remove.Run();
}

bool CQV_MivoFileEntryDatabase::RemoveFileRows(const std::string& fname, const std::string& folder)
{
    if (!m_pDb)
        return false;
    // Rows of that folder only; an installed folder's rows may be under its kind marker.
    QV_LibraryStatement remove(m_pDb, "DELETE FROM files WHERE fname=? AND (path=? OR path=?)", m_Name);
    remove.BindText(1, fname);
    remove.BindText(2, folder);
    remove.BindText(3, GetFolderText(CQV_Path(folder.c_str())));
    const bool removed = remove.Run();
    if (!m_bStamps)
        return removed;
    QV_LibraryStatement unstamp(m_pDb, "DELETE FROM stamps.file_stamps WHERE folder=? AND fname=?", m_Name);
    unstamp.BindText(1, folder);
    unstamp.BindText(2, fname);
    return unstamp.Run() && removed;
}

bool CQV_MivoFileEntryDatabase::SetFileStamp(const std::string& fname, const std::string& folder,
                                             const MIVO_FILE_STAMP& stamp)
{
    if (!m_pDb || !m_bStamps)
        return false;
    QV_LibraryStatement insert(
        m_pDb, "INSERT OR REPLACE INTO stamps.file_stamps (folder, fname, mtime, size) VALUES (?,?,?,?)", m_Name);
    insert.BindText(1, folder);
    insert.BindText(2, fname);
    insert.BindInt(3, stamp.mtime);
    insert.BindInt(4, stamp.size);
    return insert.Run();
}

bool CQV_MivoFileEntryDatabase::ReadIndexedFiles(const CQV_Path& file, std::unordered_set<std::string>* keys,
                                                 std::unordered_map<std::string, MIVO_FILE_STAMP>* stamps)
{
    if (!keys || sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.GetPathString().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // A writer's commit holds the file only for a moment.
    sqlite3_busy_timeout(db, 2000);
    bool ok = false;
    {
        QV_LibraryStatement select(db, "SELECT fname,path,flags FROM files", file.GetFilenameString(false));
        int rc = SQLITE_DONE;
        while (select.IsReady() && (rc = select.Step()) == SQLITE_ROW)
            keys->insert(select.ColumnText(1) + "\n" + select.ColumnText(0));
        ok = select.IsReady() && rc == SQLITE_DONE;
    }
    sqlite3_close(db);
    db = nullptr;
    // Without stamps (none written yet, or their file unreadable) every file is read again once.
    if (ok && stamps &&
        sqlite3_open_v2(StampsFileOf(file.GetPathString()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT folder,fname,mtime,size FROM file_stamps", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const unsigned char* folder = sqlite3_column_text(select, 0);
                const unsigned char* name = sqlite3_column_text(select, 1);
                if (folder && name)
                    (*stamps)[std::string(reinterpret_cast<const char*>(folder)) + "\n" +
                              reinterpret_cast<const char*>(name)] = {sqlite3_column_int64(select, 2),
                                                                      sqlite3_column_int64(select, 3)};
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return ok;
}

bool CQV_MivoFileEntryDatabase::DeleteAll()
{
    if (!m_pDb)
        return false;
    QV_LibraryStatement remove(m_pDb, "DELETE FROM files", m_Name);
    const bool removed = remove.IsReady() && remove.Step() == SQLITE_DONE;
    // Without rows every file is to be read again.
    if (removed && m_bStamps)
        sqlite3_exec(m_pDb, "DELETE FROM stamps.file_stamps", nullptr, nullptr, nullptr);
    return removed;
}

bool CQV_MivoFileEntryDatabase::GetDesignFileIds(std::vector<long>& ids, int kindBits)
{
    if (!m_pDb)
        return false;
    // The statement is made of fixed parts only.
    std::string sql = "SELECT file_id FROM files WHERE ";
    const struct {
        int bit;
        const char* condition;
    } kinds[] = {{kMivo_FileKindDesign, " type='mivo'"},
                 {kMivo_FileKindFont, " type='mivofont'"},
                 {kMivo_FileKindPattern, " type='mivopat'"}};
    bool any = false;
    for (const auto& kind : kinds) {
        if (!(kindBits & kind.bit))
            continue;
        if (any)
            sql += " OR";
        sql += kind.condition;
        any = true;
    }
    if (!any)
        return false;
    QV_LibraryStatement select(m_pDb, sql.c_str(), m_Name);
    if (!select.IsReady())
        return false;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(select.Get(), 0);
        if (id > 0)
            ids.push_back(static_cast<long>(id));
    }
    if (rc != SQLITE_DONE) {
        spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(m_pDb));
        return false;
    }
    return true;
}

namespace {

bool FileIndexIsFont(const CQV_MivoFileEntry* entry)
{
    return entry->m_nKind == FILEENTRY_FOLDER && entry->m_nFolderKind == FOLDER_FONT;
}

// Where the index keeps the entry's row: a font by its title alone, any other entry by
// its file name and its folder or kind marker.
void FileIndexKey(const CQV_MivoFileEntry* entry, std::string* fname, std::string* path,
                  const CQV_MivoFileEntryDatabase::FolderText& folderText = {})
{
    if (FileIndexIsFont(entry)) {
        *fname = QV_ValidUtf8(entry->m_Title);
        path->clear();
        return;
    }
    *fname = entry->m_Path.GetFilenameString(false);
    // A bundle's part is kept under the bundle file's own folder (its marker only when
    // that is an installed folder): bundles of one name in two folders are two files.
    if (entry->m_pParent && entry->m_pParent->IsBundleFolder()) {
        const std::string folder = entry->m_Path.GetDirectoryString(false);
        *path = folderText ? folderText(folder) : CQV_MivoFileEntryDatabase::GetFolderText(CQV_Path(folder.c_str()));
        return;
    }
    CQV_String location;
    entry->GetLibraryLocation(location);
    *path = location.GetString();
}

std::string FileIndexKeywords(const CQV_MivoFileEntry* entry)
{
    CQV_String keywords;
    entry->GetKeywordsText(keywords);
    return keywords.GetString();
}

// The LIKE pattern of a search: the text anywhere, its "%", "_" and "\" taken as they
// stand (the statement names "\" as the escape character).
std::string FileIndexPattern(const CQV_String& text)
{
    std::string pattern = "%";
    for (const char* c = text.GetString(); *c; ++c) {
        if (*c == '%' || *c == '_' || *c == '\\')
            pattern += '\\';
        pattern += *c;
    }
    pattern += '%';
    return pattern;
}

// The first entry that one of the rows (fname, path, title, flags in the given
// columns) resolves to; with `last`, the last one that resolves.
CQV_MivoFileEntry* FileIndexResolveRows(QV_LibraryStatement& select, const int columns[4],
                                        CQV_MivoFileEntryMaker* manager, bool create, bool last)
{
    CQV_MivoFileEntry* found = nullptr;
    while (select.Step() == SQLITE_ROW) {
        CQV_MivoFileEntry* entry = CQV_MivoFileEntryDatabase::CreateEntryFromRow(
            select.ColumnText(columns[0]), select.ColumnText(columns[1]), select.ColumnText(columns[2]),
            select.ColumnInt(columns[3]), manager, create);
        if (!entry)
            continue;
        found = entry;
        if (!last)
            break;
    }
    return found;
}

void FileIndexCollectTree(CQV_MivoFileEntry* entry, std::unordered_set<CQV_MivoFileEntry*>& live);

// Resolves the rows of one search into the tree as FindOrAddFileByPath does, with the
// folders met and their files looked up by path instead of walked for every row; the
// entries it makes are filed into their folders once, when the search is done.
class FileIndexSearchResolver {
public:
    explicit FileIndexSearchResolver(CQV_MivoFileEntryMaker* maker)
        : m_pMaker(maker), m_pRoot(maker ? maker->GetTreeRoot() : nullptr),
          m_nDeletions(CQV_MivoFileEntry::GetDeletionCount())
    {
    }

    CQV_MivoFileEntry* Resolve(const CQV_Path& path, const CQV_String* title)
    {
        if (!m_pRoot)
            return nullptr;
        // A made design may replace one of the same id anywhere in the tree.
        if (CQV_MivoFileEntry::GetDeletionCount() != m_nDeletions)
            Forget();
        CQV_MivoFileEntry* titled = nullptr;
        CQV_MivoFileEntry* folder = CQV_MivoFileEntry::FindHomeFolder(
            path, title, [this](const CQV_Path& place) { return FindFolder(place); }, &titled,
            [this](const CQV_Path& file) { return Exists(file); });
        if (!folder && title && Exists(path))
            return ResolveInUnreadBundle(path, *title);
        // A part is found by its title alone: its siblings share its path.
        if (titled || !folder || title)
            return titled;
        return FindOrMake(folder, path);
    }

    // The entry of the file in its folder, made (and filed later) when the folder does
    // not list it yet.
    CQV_MivoFileEntry* FindOrMake(CQV_MivoFileEntry* folder, const CQV_Path& path)
    {
        const std::string key = Key(path);
        auto& files = FilesOf(folder);
        if (auto at = files.find(key); at != files.end())
            return at->second;
        for (CQV_MivoFileEntry* sub : folder->m_Folders)
            if (CQV_MivoFileEntry* hit = sub->FindEntryByPath(path))
                return hit;
        if (!m_pMaker)
            return nullptr;
        if (m_bCollecting) {
            // Made on a worker before the rows are resolved for good.
            if (m_Wanted.insert(key).second)
                m_WantedPaths.push_back(path);
            return nullptr;
        }
        CQV_MivoFileEntry* made = nullptr;
        if (auto ready = m_Premade.find(key); ready != m_Premade.end()) {
            made = m_pMaker->FileMadeEntry(path, ready->second);
            m_Premade.erase(ready);
        } else if (!m_bPrepared) {
            made = m_pMaker->CreateFileEntry(path);
        }
        if (!made)
            return nullptr;
        if (made->m_nKind == FILEENTRY_FOLDER)
            m_Folders.clear();
        auto& pending = m_Made[folder];
        if (pending.empty())
            m_Order.push_back(folder);
        pending.push_back(made);
        FilesOf(folder).emplace(key, made);
        return made;
    }

    // A part of a bundle whose folder has not read it yet: the bundle is made in its
    // folder, as a file of it would be, and the part of that title found in it.
    CQV_MivoFileEntry* ResolveInUnreadBundle(const CQV_Path& path, const CQV_String& title)
    {
        CQV_Path place;
        path.GetParentFolder(&place);
        CQV_MivoFileEntry* folder = FindFolder(place);
        CQV_MivoFileEntry* bundle = folder ? FindOrMake(folder, path) : nullptr;
        return bundle && bundle->IsBundleFolder() ? bundle->FindFileByTitle(title) : nullptr;
    }

    // Files the made entries; a folder not read before is marked, so that opening it
    // reads all its files rather than showing only those the search found.
    // An entry made here whose file its folder lists by now (a folder filling while the
    // search ran) is freed, and stored in replaced with the folder's entry.
    void File(std::unordered_map<CQV_MivoFileEntry*, CQV_MivoFileEntry*>* replaced = nullptr)
    {
        for (CQV_MivoFileEntry* folder : m_Order) {
            const bool unread = folder->m_bPartlyRead || folder->m_Files.empty();
            std::vector<CQV_MivoFileEntry*>& made = m_Made[folder];
            if (!folder->m_Files.empty() || !folder->m_Folders.empty()) {
                std::unordered_map<std::string, CQV_MivoFileEntry*> listed;
                for (const std::vector<CQV_MivoFileEntry*>* list : {&folder->m_Files, &folder->m_Folders})
                    for (CQV_MivoFileEntry* file : *list)
                        listed.emplace(Key(file->m_Path), file);
                for (CQV_MivoFileEntry*& entry : made) {
                    auto at = listed.find(Key(entry->m_Path));
                    if (at == listed.end())
                        continue;
                    if (replaced) {
                        (*replaced)[entry] = at->second;
                        // A bundle's parts give way to the listed bundle's of their titles
                        // (to none when it has no such part).
                        for (CQV_MivoFileEntry* part : entry->m_Files)
                            (*replaced)[part] = at->second->IsBundleFolder()
                                                    ? at->second->FindFileByTitle(part->m_Title)
                                                    : nullptr;
                    }
                    delete entry;
                    entry = nullptr;
                }
            }
            folder->AddChildrenSorted(made);
            if (unread && !folder->IsBundleFolder() && !folder->IsVirtualFolder())
                folder->m_bPartlyRead = true;
        }
        m_Order.clear();
        m_Made.clear();
    }

    // The folders and files looked up so far may be gone: they are looked up again.
    void Forget()
    {
        m_Files.clear();
        m_FilesCount.clear();
        m_Folders.clear();
        m_nDeletions = CQV_MivoFileEntry::GetDeletionCount();
    }

    // Made entries whose folder the tree no longer holds are freed; those left are
    // added to live.
    void KeepMadeOf(std::unordered_set<CQV_MivoFileEntry*>& live)
    {
        std::vector<CQV_MivoFileEntry*> order;
        for (CQV_MivoFileEntry* folder : m_Order) {
            auto at = m_Made.find(folder);
            if (live.count(folder)) {
                // A made bundle's parts with it.
                for (CQV_MivoFileEntry* made : at->second)
                    FileIndexCollectTree(made, live);
                order.push_back(folder);
                continue;
            }
            for (CQV_MivoFileEntry* made : at->second)
                delete made;
            m_Made.erase(at);
        }
        m_Order.swap(order);
        Forget();
    }

    // Frees what was made and never filed, and what a worker made and was not taken.
    void DropMade()
    {
        for (auto& [folder, made] : m_Made)
            for (CQV_MivoFileEntry* entry : made)
                delete entry;
        m_Made.clear();
        m_Order.clear();
        for (auto& [key, entry] : m_Premade)
            delete entry;
        m_Premade.clear();
    }

    // While collecting, rows are resolved without touching the disk: what exists is
    // taken as existing, and the files to be made are noted instead of made.
    void SetCollecting(bool collecting)
    {
        m_bCollecting = collecting;
        Forget();
    }
    std::vector<CQV_Path> TakeWanted()
    {
        m_Wanted.clear();
        return std::move(m_WantedPaths);
    }
    // The entries a worker made of the wanted files (null for a file it could not
    // make, which counts as missing). The tree is trusted for the rest (its look-over
    // drops what vanished), and a file made neither here nor by the worker is not made
    // on the main thread.
    void SetPrepared(std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> made)
    {
        for (auto& [path, entry] : made) {
            const std::string key = Key(path);
            if (!entry)
                m_Missing.insert(key);
            else if (!m_Premade.emplace(key, entry).second)
                delete entry;
        }
        m_bPrepared = true;
    }

private:
    // As CQV_Path::ComparePaths tells paths apart: without regard to ASCII case, one
    // trailing slash dropped.
    static std::string Key(const CQV_Path& path)
    {
        std::string key = path.GetPathString();
        if (key.size() > 1 && key.back() == '/')
            key.pop_back();
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return key;
    }

    bool Exists(const CQV_Path& path) const
    {
        if (m_bCollecting)
            return true;
        if (m_bPrepared)
            return m_Missing.count(Key(path)) == 0;
        return path.FileExists() || path.FolderExists();
    }

    CQV_MivoFileEntry* FindFolder(const CQV_Path& path)
    {
        const std::string key = Key(path);
        if (auto at = m_Folders.find(key); at != m_Folders.end())
            return at->second;
        CQV_MivoFileEntry* folder = m_pRoot->FindFolderByPath(path);
        if (folder)
            m_Folders.emplace(key, folder);
        return folder;
    }

    std::unordered_map<std::string, CQV_MivoFileEntry*>& FilesOf(CQV_MivoFileEntry* folder)
    {
        auto [at, added] = m_Files.try_emplace(folder);
        // A folder that grew meanwhile (one filling) is looked at again.
        size_t& count = m_FilesCount[folder];
        if (!added && count != folder->m_Files.size()) {
            at->second.clear();
            added = true;
        }
        count = folder->m_Files.size();
        if (added) {
            // The first of equal paths wins, as a walk of the folder finds it.
            for (CQV_MivoFileEntry* file : folder->m_Files)
                at->second.emplace(Key(file->m_Path), file);
            if (auto made = m_Made.find(folder); made != m_Made.end())
                for (CQV_MivoFileEntry* file : made->second)
                    at->second.emplace(Key(file->m_Path), file);
        }
        return at->second;
    }

    CQV_MivoFileEntryMaker* m_pMaker;
    CQV_MivoFileEntry* m_pRoot;
    uint64_t m_nDeletions;
    std::unordered_map<std::string, CQV_MivoFileEntry*> m_Folders;
    std::unordered_map<CQV_MivoFileEntry*, std::unordered_map<std::string, CQV_MivoFileEntry*>> m_Files;
    std::unordered_map<CQV_MivoFileEntry*, size_t> m_FilesCount;  // the folder's files when m_Files was made
    std::unordered_map<CQV_MivoFileEntry*, std::vector<CQV_MivoFileEntry*>> m_Made;
    std::vector<CQV_MivoFileEntry*> m_Order;
    bool m_bCollecting = false;
    bool m_bPrepared = false;
    std::unordered_set<std::string> m_Wanted;  // keys of m_WantedPaths
    std::vector<CQV_Path> m_WantedPaths;
    std::unordered_set<std::string> m_Missing;  // keys of wanted files the worker could not make
    std::unordered_map<std::string, CQV_MivoFileEntry*> m_Premade;
};

// Every entry the tree holds, folders and files.
void FileIndexCollectTree(CQV_MivoFileEntry* entry, std::unordered_set<CQV_MivoFileEntry*>& live)
{
    if (!entry || !live.insert(entry).second)
        return;
    for (CQV_MivoFileEntry* file : entry->m_Files)
        FileIndexCollectTree(file, live);
    for (CQV_MivoFileEntry* folder : entry->m_Folders)
        FileIndexCollectTree(folder, live);
}

const int kFileIndexNamedColumns[4] = {0, 1, 2, 3};  // "SELECT fname,path,title,flags"

// The installed folders the path column names by a kind marker.
const struct {
    const char* marker;
    bool (*get)(const MIVO_APP_CONTEXT*, CQV_Path*);
} kFileIndexMarkers[] = {{"<lib>", Mivo_GetLibraryFolder}, {"<pat>", Mivo_GetPatternsFolder},
                         {"<mat>", Mivo_GetMatsFolder}};

} // namespace

const char* CQV_MivoFileEntryDatabase::GetTypeText(const CQV_MivoFileEntry* entry)
{
    if (!entry)
        return "bin";
    switch (entry->m_nKind) {
    case FILEENTRY_FOLDER:
        if (entry->m_nFolderKind == FOLDER_MIVO_BUNDLE)
            return "mivo";
        if (entry->m_nFolderKind == FOLDER_FONT)
            return "mivofont";
        return "bin";
    case FILEENTRY_SVG:
        return "svg";
    case FILEENTRY_VESK:
        return "vesk";
    case FILEENTRY_MIVO:
        return "mivo";
    case FILEENTRY_PATTERN:
    case FILEENTRY_MIVOPATTERN:
        return "mivopat";
    case FILEENTRY_MIVOCANVAS:
        return "mivomat";
    default:
        return "bin";
    }
}

bool CQV_MivoFileEntryDatabase::MakeRow(CQV_MivoFileEntry* entry, int64_t flags, MIVO_FILE_ROW* row,
                                        const FolderText& folderText)
{
    if (!entry || !row)
        return false;
    if (entry->m_pParent && entry->m_pParent->IsBundleFolder())
        flags |= 3;
    if (!FileIndexIsFont(entry) && (flags & 0xE))
        entry->m_bLibraryItem = true;
    FileIndexKey(entry, &row->fname, &row->path, folderText);
    row->flags = flags;
    row->fileId = entry->GetFileId();
    row->title = entry->m_Title.GetString();
    row->category = entry->m_Category.GetString();
    row->keywords = FileIndexKeywords(entry);
    row->type = GetTypeText(entry);
    return true;
}

bool CQV_MivoFileEntryDatabase::AddFile(CQV_MivoFileEntry* entry, int64_t flags)
{
    MIVO_FILE_ROW row;
    return MakeRow(entry, flags, &row) && AddRow(row);
}

bool CQV_MivoFileEntryDatabase::SetFileInfo(CQV_MivoFileEntry* entry)
{
    if (!entry || !m_pDb)
        return false;
    QV_LibraryStatement update(m_pDb,
                               m_bFolded ? "UPDATE files SET title=?, category=?, keywords=?, title_folded=?, "
                                           "keywords_folded=? WHERE fname=? AND path=? AND (flags & 1) = 0"
                                         : "UPDATE files SET title=?, category=?, keywords=? WHERE fname=? AND "
                                           "path=? AND (flags & 1) = 0",
                               m_Name);
    if (!update.IsReady())
        return false;
    // Matched by the file's own folder, never a kind marker: installed items keep their
    // information; the parts of a bundle (all under its file) keep theirs.
    const std::string keywords = FileIndexKeywords(entry);
    update.BindText(1, entry->m_Title);
    update.BindText(2, entry->m_Category);
    update.BindText(3, keywords);
    int next = 4;
    if (m_bFolded) {
        update.BindText(next++, QV_FoldForSearch(entry->m_Title.GetString() ? entry->m_Title.GetString() : ""));
        update.BindText(next++, QV_FoldForSearch(keywords));
    }
    update.BindText(next++, entry->m_Path.GetFilenameString(false));
    update.BindText(next, entry->m_Path.GetDirectoryString());
    if (update.Step() != SQLITE_DONE)
        spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(m_pDb));
    return true;
}

bool CQV_MivoFileEntryDatabase::RemoveFile(CQV_MivoFileEntry* entry)
{
    if (!entry || !m_pDb)
        return false;
    QV_LibraryStatement remove(m_pDb, "DELETE FROM files WHERE fname=? AND path=? AND title=?", m_Name);
    std::string fname;
    std::string path;
    // The key AddFile wrote, so that a library item's row (stored under its kind marker) goes too.
    FileIndexKey(entry, &fname, &path);
    remove.BindText(1, fname);
    remove.BindText(2, path);
    remove.BindText(3, entry->m_Title);
    return remove.Run();
}

void CQV_MivoFileEntryDatabase::GetRowKey(const CQV_MivoFileEntry* entry, std::string* fname, std::string* path)
{
    if (entry && fname && path)
        FileIndexKey(entry, fname, path);
}

std::vector<std::string> CQV_MivoFileEntryDatabase::GetPartFolders(const std::string& fname, const std::string& title)
{
    std::vector<std::string> folders;
    if (!m_pDb)
        return folders;
    QV_LibraryStatement select(m_pDb, "SELECT DISTINCT path FROM files WHERE fname=? AND title=? AND (flags & 1) != 0",
                               m_Name);
    if (!select.IsReady())
        return folders;
    select.BindText(1, fname);
    select.BindText(2, title);
    while (select.Step() == SQLITE_ROW)
        folders.push_back(select.ColumnText(0));
    return folders;
}

std::string CQV_MivoFileEntryDatabase::GetFolderText(const CQV_Path& folder)
{
    const MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    for (const auto& kind : kFileIndexMarkers) {
        CQV_Path place;
        if (kind.get(context, &place) && !place.GetPathString().empty() && place.ComparePaths(folder))
            return kind.marker;
    }
    return folder.GetPathString();
}

bool CQV_MivoFileEntryDatabase::GetRowFile(const std::string& fname, const std::string& pathText, CQV_Path* file)
{
    if (!file)
        return false;
    // The row comes from a file on disk: a name that leaves its folder names no file.
    if (fname.empty() || fname == "." || fname == ".." || fname.find('/') != std::string::npos)
        return false;
    const MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    std::string folder = pathText;
    for (const auto& kind : kFileIndexMarkers) {
        if (pathText != kind.marker)
            continue;
        CQV_Path place;
        if (!kind.get(context, &place))
            return false;
        folder = place.GetPathString();
    }
    if (folder.empty() || folder[0] != '/')
        return false;
    file->SetPathInFolderString(folder, fname.c_str());
    return true;
}

CQV_MivoFileEntry* CQV_MivoFileEntryDatabase::CreateEntryFromRow(const std::string& fname, const std::string& pathText,
                                                                 const std::string& title, int64_t flags,
                                                                 CQV_MivoFileEntryMaker* manager, bool create,
                                                                 const std::function<bool(const CQV_Path&)>& exists)
{
    CQV_MivoFileEntry* root = manager ? manager->GetTreeRoot() : nullptr;
    CQV_Path full;
    if (!root || !GetRowFile(fname, pathText, &full))
        return nullptr;
    const CQV_String titleText(title.c_str());
    return root->FindOrAddFileByPath(full, (flags & 1) ? &titleText : nullptr, manager, create ? 1 : 0, exists);
}

CQV_MivoFileEntry* CQV_MivoFileEntryDatabase::FindByFileId(long id, CQV_MivoFileEntryMaker* manager, bool create)
{
    if (id == 0 || !m_pDb)
        return nullptr;
    QV_LibraryStatement select(m_pDb, "SELECT * FROM files WHERE file_id=?", m_Name);
    if (!select.IsReady())
        return nullptr;
    select.BindInt(1, id);
    const int columns[4] = {0, 1, 4, 2};  // fname, path, title, flags of the table
    return FileIndexResolveRows(select, columns, manager, create, false);
}

CQV_MivoFileEntry* CQV_MivoFileEntryDatabase::FindByTitle(const CQV_String* title, const CQV_String* fname,
                                                          CQV_MivoFileEntryMaker* manager, bool create)
{
    if (!title || !m_pDb)
        return nullptr;
    QV_LibraryStatement select(m_pDb,
                               fname ? "SELECT fname,path,title,flags FROM files WHERE title=? AND fname=?"
                                    : "SELECT fname,path,title,flags FROM files WHERE title=?",
                              m_Name);
    if (!select.IsReady())
        return nullptr;
    select.BindText(1, *title);
    if (fname)
        select.BindText(2, *fname);
    return FileIndexResolveRows(select, kFileIndexNamedColumns, manager, create, false);
}

CQV_MivoFileEntry* CQV_MivoFileEntryDatabase::FindByPath(const CQV_Path& file, const CQV_String* title,
                                                         CQV_MivoFileEntryMaker* manager, bool create)
{
    if (!m_pDb || !file.FileExists())
        return nullptr;
    QV_LibraryStatement select(m_pDb,
                               title ? "SELECT fname,path,title,flags FROM files WHERE path=? AND fname=? AND title=?"
                                    : "SELECT fname,path,title,flags FROM files WHERE path=? AND fname=?",
                              m_Name);
    if (!select.IsReady())
        return nullptr;
    CQV_Path folder;
    file.GetParentFolder(&folder);
    select.BindText(1, GetFolderText(folder));
    select.BindText(2, file.GetFilenameString(false));
    if (title)
        select.BindText(3, *title);
    // A row that no longer resolves does not hide one that does.
    return FileIndexResolveRows(select, kFileIndexNamedColumns, manager, create, true);
}

CQV_MivoFileEntryFolder* CQV_MivoFileEntryDatabase::Search(const CQV_String& text, CQV_MivoFileEntryMaker* manager)
{
    std::unique_ptr<SearchRun> run = StartSearch(text, manager);
    if (!run)
        return nullptr;
    while (!run->Step(std::chrono::steady_clock::time_point::max())) {
    }
    return run->TakeResults();
}

std::unique_ptr<CQV_MivoFileEntryDatabase::SearchRun> CQV_MivoFileEntryDatabase::StartSearch(
    const CQV_String& text, CQV_MivoFileEntryMaker* manager)
{
    if (!m_pDb)
        return nullptr;
    // The folded columns compare whole Unicode letters without regard to case; instr
    // takes the text as it stands, wildcards included.
    QV_LibraryStatement select(m_pDb,
                               m_bFolded
                                   ? "SELECT fname,path,title,flags FROM files WHERE instr(title_folded, ?1) > 0 OR "
                                     "instr(keywords_folded, ?1) > 0 ORDER BY (instr(title_folded, ?1) > 0) DESC, "
                                     "(instr(keywords_folded, ?1) > 0) DESC "
                                   : "SELECT fname,path,title,flags FROM files WHERE title LIKE ?1 ESCAPE '\\' OR "
                                     "keywords LIKE ?1 ESCAPE '\\' ORDER BY ((title LIKE ?1 ESCAPE '\\')) DESC, "
                                     "((keywords LIKE ?1 ESCAPE '\\')) DESC ",
                               m_Name);
    if (!select.IsReady())
        return nullptr;
    select.BindText(1, m_bFolded ? QV_FoldForSearch(text.GetString() ? text.GetString() : "") : FileIndexPattern(text));
    std::vector<SearchRun::Row> rows;
    while (select.Step() == SQLITE_ROW)
        rows.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2), select.ColumnInt(3)});
    return std::make_unique<SearchRun>(this, std::move(rows), manager);
}

class CQV_MivoFileEntryDatabase::SearchRun::Resolver : public FileIndexSearchResolver {
public:
    using FileIndexSearchResolver::FileIndexSearchResolver;
};

CQV_MivoFileEntryDatabase::SearchRun::SearchRun(CQV_MivoFileEntryDatabase* database, std::vector<Row> rows,
                                                 CQV_MivoFileEntryMaker* manager)
    : m_pDatabase(database), m_Rows(std::move(rows)), m_pManager(manager),
      m_pResolver(std::make_unique<Resolver>(manager)), m_pResults(std::make_unique<CQV_MivoFileEntryFolder>()), m_nDeletions(CQV_MivoFileEntry::GetDeletionCount())
{
}

CQV_MivoFileEntryDatabase::SearchRun::~SearchRun()
{
    // The listed entries are the tree's (or made here and freed below).
    if (m_pResults) {
        m_pResults->m_Files.clear();
        m_pResults->m_Folders.clear();
    }
    m_pResolver->DropMade();
}

bool CQV_MivoFileEntryDatabase::SearchRun::Collect(std::chrono::steady_clock::time_point deadline)
{
    if (m_nCollected == 0) {
        m_pResolver->SetCollecting(true);
        m_RowFiles.resize(m_Rows.size());
    }
    for (bool first = true; m_nCollected < m_Rows.size(); first = false) {
        if (!first && std::chrono::steady_clock::now() >= deadline)
            return false;
        const Row& row = m_Rows[m_nCollected];
        CQV_Path& full = m_RowFiles[m_nCollected++];
        if (!GetRowFile(row.fname, row.path, &full))
            continue;
        const CQV_String title(row.title.c_str());
        m_pResolver->Resolve(full, (row.flags & 1) ? &title : nullptr);
    }
    m_pResolver->SetCollecting(false);
    return true;
}

std::vector<CQV_Path> CQV_MivoFileEntryDatabase::SearchRun::TakeWanted() { return m_pResolver->TakeWanted(); }

void CQV_MivoFileEntryDatabase::SearchRun::SetPrepared(std::vector<std::pair<CQV_Path, CQV_MivoFileEntry*>> made)
{
    m_pResolver->SetPrepared(std::move(made));
}

CQV_MivoFileEntryFolder* CQV_MivoFileEntryDatabase::SearchRun::TakeResults()
{
    m_Listed.clear();
    return m_pResults.release();
}

void CQV_MivoFileEntryDatabase::SearchRun::DropFreed()
{
    std::unordered_set<CQV_MivoFileEntry*> live;
    FileIndexCollectTree(m_pManager ? m_pManager->GetTreeRoot() : nullptr, live);
    m_pResolver->KeepMadeOf(live);
    for (std::vector<CQV_MivoFileEntry*>* list : {&m_pResults->m_Files, &m_pResults->m_Folders})
        list->erase(std::remove_if(list->begin(), list->end(), [&](CQV_MivoFileEntry* e) { return !live.count(e); }),
                    list->end());
    m_Listed.clear();
    for (std::vector<CQV_MivoFileEntry*>* list : {&m_pResults->m_Files, &m_pResults->m_Folders})
        m_Listed.insert(list->begin(), list->end());
    m_nDeletions = CQV_MivoFileEntry::GetDeletionCount();
}

bool CQV_MivoFileEntryDatabase::SearchRun::Step(std::chrono::steady_clock::time_point deadline)
{
    if (m_bFiled || !m_pResults)
        return true;
    // The entries made here are recorded in the index in one transaction a step.
    Batch batch(m_pDatabase);
    for (bool first = true; m_nNext < m_Rows.size(); first = false) {
        if (!first && std::chrono::steady_clock::now() >= deadline)
            return false;
        // An entry freed since the last row (a design made here may replace one of its
        // id, and between steps anything may free entries) leaves the results.
        if (CQV_MivoFileEntry::GetDeletionCount() != m_nDeletions)
            DropFreed();
        const Row& row = m_Rows[m_nNext];
        CQV_Path full;
        if (m_nNext < m_RowFiles.size())
            full = m_RowFiles[m_nNext];
        ++m_nNext;
        if (full.GetPathString().empty() && !GetRowFile(row.fname, row.path, &full))
            continue;
        const CQV_String title(row.title.c_str());
        CQV_MivoFileEntry* entry = m_pResolver->Resolve(full, (row.flags & 1) ? &title : nullptr);
        if (CQV_MivoFileEntry::GetDeletionCount() != m_nDeletions) {
            // Made now, so alive; whatever the making freed goes from the results.
            DropFreed();
        }
        if (!entry)
            continue;
        // Listed once, without being taken from its folder.
        if (!m_Listed.insert(entry).second)
            continue;
        (entry->m_nKind == FILEENTRY_FOLDER ? m_pResults->m_Folders : m_pResults->m_Files).push_back(entry);
    }
    if (CQV_MivoFileEntry::GetDeletionCount() != m_nDeletions)
        DropFreed();
    std::unordered_map<CQV_MivoFileEntry*, CQV_MivoFileEntry*> replaced;
    m_pResolver->File(&replaced);
    if (!replaced.empty()) {
        // The folder's own entry takes the place of the one made here, listed once.
        std::unordered_set<CQV_MivoFileEntry*> kept;
        for (std::vector<CQV_MivoFileEntry*>* list : {&m_pResults->m_Files, &m_pResults->m_Folders}) {
            std::vector<CQV_MivoFileEntry*> entries;
            for (CQV_MivoFileEntry* entry : *list) {
                auto at = replaced.find(entry);
                CQV_MivoFileEntry* live = at == replaced.end() ? entry : at->second;
                if (live && kept.insert(live).second)
                    entries.push_back(live);
            }
            list->swap(entries);
        }
        m_Listed = std::move(kept);
    }
    m_bFiled = true;
    return true;
}
