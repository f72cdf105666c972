#include "app/library/CQV_MivoFileEntryDatabase_Favorites.h"

#include <spdlog/spdlog.h>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/QV_LibrarySql_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

const CQV_MivoFileEntryDatabase_References::Statements kFavoritesSql = {
    ".fav",
    "SELECT name FROM sqlite_master WHERE type='table' AND name='favorites'",
    "CREATE TABLE favorites ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, 'title' "
    "VARCHAR(64), 'type' CHAR(8), PRIMARY KEY(fname,path,title))",
    "SELECT fname,path,flags,title FROM favorites",
    "INSERT OR REPLACE INTO favorites (fname, path, flags, title, type) VALUES (?,?,?,?,?)",
    "DELETE FROM favorites WHERE fname=? AND path=? AND title=?",
};

const CQV_MivoFileEntryDatabase_References::Statements kRecentDownloadsSql = {
    ".down",
    "SELECT name FROM sqlite_master WHERE type='table' AND name='recent_downloads'",
    "CREATE TABLE recent_downloads ('fname' VARCHAR(255), 'path' VARCHAR(255), 'flags' INTEGER NOT NULL, 'title' "
    "VARCHAR(64), 'type' CHAR(8), date_added DATE DEFAULT current_date, PRIMARY KEY(fname,path,title))",
    "SELECT fname,path,flags,title FROM recent_downloads",
    "INSERT OR REPLACE INTO recent_downloads (fname, path, flags, title, type) VALUES (?,?,?,?,?)",
    "DELETE FROM recent_downloads WHERE fname=? AND path=? AND title=?",
};

struct ReferenceRowKey {
    std::string fname;
    std::string path;
    std::string title;
};

// The file name, folder or kind marker and title a list row names the entry by, as the
// file index names it: a bundle's part under its bundle file's own folder, the marker
// only for an installed bundle.
ReferenceRowKey ReferenceKeyOf(const CQV_MivoFileEntry* entry)
{
    ReferenceRowKey key{entry->m_Path.GetFilenameString(false), {}, entry->m_Title.GetString()};
    // A font is named by its file here too, not by its title as the index names it.
    if (entry->m_nKind == FILEENTRY_FOLDER && entry->m_nFolderKind == FOLDER_FONT) {
        CQV_String location;
        entry->GetLibraryLocation(location);
        key.path = location.GetString();
        return key;
    }
    CQV_MivoFileEntryDatabase::GetRowKey(entry, &key.fname, &key.path);
    return key;
}

bool IsKindMarker(const std::string& path) { return !path.empty() && path[0] == '<'; }

} // namespace

CQV_MivoFileEntryDatabase_References::CQV_MivoFileEntryDatabase_References(const char* pName,
                                                                           const Statements& statements)
    : m_Name(pName ? pName : ""), m_Sql(statements)
{
}

// Closed here so that a list dropped at exit does not hold its connection forever.
CQV_MivoFileEntryDatabase_References::~CQV_MivoFileEntryDatabase_References() { sqlite3_close(m_pDb); }

bool CQV_MivoFileEntryDatabase_References::GetFilePath(CQV_Path* pPath) const
{
    const MIVO_APP_CONTEXT* context = Mivo_GetMainAppContext();
    if (!pPath || !context || m_Name.empty())
        return false;
    const CQV_Path& folder = context->folders[kMivo_FolderFavorites];
    if (folder.GetPathString().empty())
        return false;
    pPath->SetPathInFolder(folder, (m_Name + m_Sql.extension).c_str());
    return true;
}

bool CQV_MivoFileEntryDatabase_References::Open()
{
    // A second Open keeps the connection it has rather than leaking it.
    if (m_pDb)
        return true;
    CQV_Path file;
    if (!GetFilePath(&file))
        return false;
    bool created = false;
    m_pDb = QV_OpenLibraryTable(file, m_Sql.findTable, m_Sql.createTable, m_Name + m_Sql.extension, &created);
    if (m_pDb && created)
        TableCreated();
    return m_pDb != nullptr;
}

bool CQV_MivoFileEntryDatabase_References::Execute(const char* sql)
{
    QV_LibraryStatement statement(m_pDb, sql, m_Name + m_Sql.extension);
    return statement.Run();
}

bool CQV_MivoFileEntryDatabase_References::LoadEntries(CQV_MivoFileEntryDatabase* index,
                                                       std::vector<CQV_MivoFileEntry*>& entries,
                                                       CQV_MivoFileEntryMaker* manager, const Look* look)
{
    entries.clear();
    using Exists = std::function<bool(const CQV_Path&)>;
    const Exists lookExists = look ? look->exists : Exists();
    const Exists exists = lookExists ? lookExists : Exists([](const CQV_Path& file) { return file.FileExists(); });
    struct StoredRow {
        ReferenceRowKey key;
        int64_t flags;
    };
    std::vector<StoredRow> rows;
    {
        QV_LibraryStatement select(m_pDb, m_Sql.select, m_Name + m_Sql.extension);
        if (!select.IsReady())
            return false;
        while (select.Step() == SQLITE_ROW)
            rows.push_back({{select.ColumnText(0), select.ColumnText(1), select.ColumnText(3)}, select.ColumnInt(2)});
    }
    // Resolved after the reading, so that deleting a vanished file's row never runs
    // under the open select.
    for (const StoredRow& row : rows) {
        CQV_MivoFileEntry* entry = CQV_MivoFileEntryDatabase::CreateEntryFromRow(
            row.key.fname, row.key.path, row.key.title, row.flags, manager, true, lookExists);
        if (entry) {
            entries.push_back(entry);
            continue;
        }
        bool known = false;
        CQV_MivoFileEntry* moved = IsKindMarker(row.key.path)
                                       ? FindMarkedPart(index, row.key.fname, row.key.title, row.flags, manager, &known,
                                                        exists)
                                       : nullptr;
        if (moved) {
            // Written again under the bundle's folder, so that it is found at once next time.
            DeleteRow(row.key.fname.c_str(), row.key.path.c_str(), row.key.title.c_str());
            AddFile(moved);
            entries.push_back(moved);
            continue;
        }
        if (known)
            continue;
        // Only a row whose file is gone is dropped: a file the tree does not show yet
        // (its folder not built) stays a favourite.
        CQV_Path file;
        const bool gone = !CQV_MivoFileEntryDatabase::GetRowFile(row.key.fname, row.key.path, &file) || !exists(file);
        if (gone && !(look && look->keepRows))
            DeleteRow(row.key.fname.c_str(), row.key.path.c_str(), row.key.title.c_str());
    }
    return true;
}

CQV_MivoFileEntry* CQV_MivoFileEntryDatabase_References::FindMarkedPart(CQV_MivoFileEntryDatabase* index,
                                                                        const std::string& fname,
                                                                        const std::string& title, int64_t flags,
                                                                        CQV_MivoFileEntryMaker* manager, bool* known,
                                                                        const std::function<bool(const CQV_Path&)>& exists)
{
    // An older program kept every bundle's part under the installed library's marker:
    // the index names the folders that hold a bundle of that name with such a part.
    *known = false;
    if (!index || !(flags & 1))
        return nullptr;
    for (const std::string& folder : index->GetPartFolders(fname, title)) {
        // An index row under a marker is the installed bundle's, or one the index has not
        // keyed by its own folder yet (its look-over does): the favourite waits for it.
        if (IsKindMarker(folder)) {
            *known = true;
            continue;
        }
        CQV_Path file;
        if (!CQV_MivoFileEntryDatabase::GetRowFile(fname, folder, &file) || !exists(file))
            continue;
        *known = true;
        if (CQV_MivoFileEntry* entry =
                CQV_MivoFileEntryDatabase::CreateEntryFromRow(fname, folder, title, flags, manager, true, exists))
            return entry;
    }
    return nullptr;
}

const char* CQV_MivoFileEntryDatabase_References::GetTypeText(const CQV_MivoFileEntry* entry)
{
    // As the index names files, except that folders and mat templates are plain "bin" here.
    if (!entry || entry->m_nKind == FILEENTRY_FOLDER || entry->m_nKind == FILEENTRY_MIVOCANVAS)
        return "bin";
    return CQV_MivoFileEntryDatabase::GetTypeText(entry);
}

bool CQV_MivoFileEntryDatabase_References::AddFile(CQV_MivoFileEntry* entry)
{
    if (!entry)
        return false;
    QV_LibraryStatement insert(m_pDb, m_Sql.insert, m_Name + m_Sql.extension);
    if (!insert.IsReady())
        return false;
    const ReferenceRowKey key = ReferenceKeyOf(entry);
    insert.BindText(1, key.fname);
    insert.BindText(2, key.path);
    insert.BindInt(3, entry->m_pParent && entry->m_pParent->IsBundleFolder() ? 1 : 0);
    insert.BindText(4, key.title);
    insert.BindText(5, std::string(GetTypeText(entry)));
    if (insert.Step() != SQLITE_DONE)
        spdlog::warn("library file {}{}: {}", m_Name, m_Sql.extension, sqlite3_errmsg(m_pDb));
    return true;
}

bool CQV_MivoFileEntryDatabase_References::DeleteRow(const char* fname, const char* path, const char* title)
{
    if (!fname || !path || !title)
        return false;
    QV_LibraryStatement remove(m_pDb, m_Sql.remove, m_Name + m_Sql.extension);
    remove.BindText(1, std::string(fname));
    remove.BindText(2, std::string(path));
    remove.BindText(3, std::string(title));
    return remove.Run();
}

bool CQV_MivoFileEntryDatabase_References::RemoveRowOf(CQV_MivoFileEntry* entry)
{
    if (!entry)
        return false;
    // The key AddFile wrote, so that a library item's row (under its kind marker) goes too.
    const ReferenceRowKey key = ReferenceKeyOf(entry);
    return DeleteRow(key.fname.c_str(), key.path.c_str(), key.title.c_str());
}

CQV_MivoFileEntryDatabase_Favorites::CQV_MivoFileEntryDatabase_Favorites(const char* pName)
    : CQV_MivoFileEntryDatabase_References(pName, kFavoritesSql)
{
}

bool CQV_MivoFileEntryDatabase_Favorites::RemoveEntry(CQV_MivoFileEntry* entry) { return RemoveRowOf(entry); }

CQV_MivoFileEntryDatabase_RecentDownloads::CQV_MivoFileEntryDatabase_RecentDownloads(const char* pName)
    : CQV_MivoFileEntryDatabase_References(pName, kRecentDownloadsSql)
{
}

bool CQV_MivoFileEntryDatabase_RecentDownloads::Prune()
{
    return Execute("DELETE FROM recent_downloads WHERE date_added < current_date");
}

bool CQV_MivoFileEntryDatabase_RecentDownloads::RemoveFile(CQV_MivoFileEntry* entry) { return RemoveRowOf(entry); }

void CQV_MivoFileEntryDatabase_RecentDownloads::TableCreated() { Prune(); }
