#include "app/library/CQV_MivoFileEntryDatabase.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "app/cutting/CQV_MivoAppContext.h"
#include "toolkit/core/CQV_Path.h"

namespace {

const char kFilesTableSql[] =
    "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT NULL, "
    "'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' CHAR(8), "
    "PRIMARY KEY(fname, path,title))";

// One prepared statement, finalized when it goes out of scope. Values are only ever
// bound, never pasted into the text.
class FileIndexStatement {
public:
    FileIndexStatement(sqlite3* db, const char* sql, const std::string& indexName)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr) != SQLITE_OK) {
            spdlog::warn("library index {}: {}", indexName, sqlite3_errmsg(db));
            sqlite3_finalize(m_pStatement);
            m_pStatement = nullptr;
        }
    }
    ~FileIndexStatement() { sqlite3_finalize(m_pStatement); }
    FileIndexStatement(const FileIndexStatement&) = delete;
    FileIndexStatement& operator=(const FileIndexStatement&) = delete;

    bool IsReady() const { return m_pStatement != nullptr; }
    sqlite3_stmt* Get() const { return m_pStatement; }
    void BindText(int index, const std::string& text)
    {
        sqlite3_bind_text(m_pStatement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(m_pStatement, index, value); }
    int Step() { return sqlite3_step(m_pStatement); }

private:
    sqlite3_stmt* m_pStatement = nullptr;
};

} // namespace

CQV_MivoFileEntryDatabase::CQV_MivoFileEntryDatabase(const char* pName) : m_Name(pName ? pName : "") {}

// Closed here so that an index dropped at exit does not hold its connection forever.
CQV_MivoFileEntryDatabase::~CQV_MivoFileEntryDatabase() { sqlite3_close(m_pDb); }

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
    if (m_pDb)
        return true;
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    CQV_Path file;
    if (!GetFilePath(&file))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.GetPathString().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !db) {
        if (db)
            spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    bool ok = false;
    {
        FileIndexStatement find(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='files'", m_Name);
        // A file that is not an index fails here already; creating the table would fail too.
        if (find.IsReady()) {
            int rows = 0;
            int rc;
            while ((rc = find.Step()) == SQLITE_ROW)
                ++rows;
            if (rc == SQLITE_DONE) {
                if (rows > 0) {
                    ok = true;
                } else {
                    FileIndexStatement create(db, kFilesTableSql, m_Name);
                    ok = create.IsReady() && create.Step() == SQLITE_DONE;
                    if (create.IsReady() && !ok)
                        spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(db));
                }
            } else {
                spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(db));
            }
        }
    }
    // A connection only counts once its table is there; a later Open tries again.
    if (!ok) {
        sqlite3_close(db);
        return false;
    }
    m_pDb = db;
    return true;
}

bool CQV_MivoFileEntryDatabase::AddRow(const MIVO_FILE_ROW& row)
{
    if (!m_pDb)
        return false;
    FileIndexStatement insert(m_pDb,
                              "INSERT OR REPLACE INTO files (fname, path, flags, file_id, title, category, keywords, "
                              "type) VALUES (?,?,?,?,?,?,?,?)",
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
    // The library goes on with its file even when the index could not record it.
    if (insert.Step() != SQLITE_DONE)
        spdlog::warn("library index {}: {}", m_Name, sqlite3_errmsg(m_pDb));
    return true;
}

bool CQV_MivoFileEntryDatabase::DeleteAll()
{
    if (!m_pDb)
        return false;
    FileIndexStatement remove(m_pDb, "DELETE FROM files", m_Name);
    return remove.IsReady() && remove.Step() == SQLITE_DONE;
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
    FileIndexStatement select(m_pDb, sql.c_str(), m_Name);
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
