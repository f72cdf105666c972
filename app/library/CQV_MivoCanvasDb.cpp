/*
 * Reads mat sizes from an SQLite file and, as a separate job, builds that file. For reading, Open
 * keeps one connection in m_pDb, GetSizes queries through it to fill an entry, and the destructor
 * closes it. For building, CreateTables opens a connection of its own and writes the tables, the
 * built-in rows and the caller's extra rows in one transaction, so a failure part way leaves none
 * of them behind.
 */
#include "app/library/CQV_MivoCanvasDb.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/library/QV_LibrarySql_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

const char kMatsDbName[] = "Mats.dat";

// The row types here hold bare pointers: to literals in the tables below, or to the strings of the
// caller's TemplateSize list, which must therefore live until CreateTables has returned.
struct CanvasDbTemplateRow {
    int id;
    const char* name;
    int vsz;
};

struct CanvasDbSizeRow {
    int id;
    const char* view;
    const char* size;
    double width;
    double height;
};

// Each id equals the row's position. CreateTables relies on that when it takes the list's length
// as the next free id.
const CanvasDbTemplateRow kCanvasDbTemplates[] = {{0, "Shorts", 1}, {1, "Sneakers", 3}, {2, "T-shirt", 1}};

const CanvasDbSizeRow kCanvasDbSizes[] = {
    {0, "Front/Back", "Small", 8.0, 11.0}, {0, "Front/Back", "Medium", 10.0, 12.0},
    {0, "Front/Back", "Large", 12.0, 14.0}, {1, "Side", "9", 8.0, 11.0},
    {1, "Top", "8", 10.0, 12.0},           {2, "Front/Back", "Small", 8.0, 11.0},
    {2, "Front/Back", "Medium", 10.0, 12.0},
};

} // namespace

// Closed here so that the connection does not outlive its owner.
CQV_MivoCanvasDb::~CQV_MivoCanvasDb() { sqlite3_close(m_pDb); }

// Fails as well for a null pPath and for a folder whose path is empty; pPath is then left
// unchanged.
bool CQV_MivoCanvasDb::GetFilePath(CQV_Path* pPath)
{
    CQV_Path folder;
    if (!pPath || !Mivo_GetMatsFolder(Mivo_GetMainAppContext(), &folder) || folder.GetPathString().empty())
        return false;
    pPath->SetPathInFolder(folder, kMatsDbName);
    return true;
}

bool CQV_MivoCanvasDb::Open()
{
    // A second call keeps the connection that is already open.
    if (m_pDb)
        return true;
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    CQV_Path file;
    if (!GetFilePath(&file) || !file.FileExists())
        return false;
    // Read-only: the install folder is never written to, and a file gone meanwhile is not made.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.GetPathString().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK || !db) {
        if (db)
            spdlog::warn("mats database: {}", sqlite3_errmsg(db));
        // SQLite can hand back a connection even when opening fails, and that one has to be closed
        // too; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    m_pDb = db;
    return true;
}

bool CQV_MivoCanvasDb::GetSizes(CQV_MivoFileEntryMivoCanvas* entry, const CQV_String& view)
{
    if (!entry)
        return false;
    entry->ClearMatSizes();
    // Ordered by the rows' storing: left to itself SQLite walks the size table's key
    // and would give the sizes in the order of their names.
    QV_LibraryStatement select(m_pDb,
                               "SELECT sz,w,h FROM mat_sz JOIN mats ON mats.mat_id=mat_sz.mat_id WHERE mats.name=? "
                               "AND mat_sz.v LIKE ? ORDER BY mat_sz.rowid",
                               kMatsDbName);
    if (!select.IsReady())
        return false;
    select.BindText(1, QV_ValidUtf8(entry->m_Title));
    // The view text may stand anywhere in the stored name: "Front" finds "Front/Back", and an
    // empty text finds every view of the template. No match at all is still a success, with an
    // empty list.
    select.BindText(2, "%" + std::string(view.GetString()) + "%");
    while (select.Step() == SQLITE_ROW)
        entry->AddMatSize(new CQV_String(select.ColumnText(0).c_str()), select.ColumnDouble(1),
                          select.ColumnDouble(2));
    return true;
}

bool CQV_MivoCanvasDb::CreateTables()
{
    CQV_Path file;
    return GetFilePath(&file) && CreateTables(file);
}

bool CQV_MivoCanvasDb::CreateTables(const CQV_Path& file, const std::vector<TemplateSize>& more)
{
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    std::vector<CanvasDbTemplateRow> templates(std::begin(kCanvasDbTemplates), std::end(kCanvasDbTemplates));
    std::vector<CanvasDbSizeRow> sizes(std::begin(kCanvasDbSizes), std::end(kCanvasDbSizes));
    for (const TemplateSize& size : more) {
        auto known = std::find_if(templates.begin(), templates.end(),
                                  [&](const CanvasDbTemplateRow& row) { return size.title == row.name; });
        // A title not seen before gets the next id: the first new one becomes 3, as the built-in
        // rows use 0 to 2, and its later sizes find that same row. The iterator is taken anew
        // because push_back may move the vector's rows.
        if (known == templates.end()) {
            templates.push_back({int(templates.size()), size.title.c_str(), 1});
            known = templates.end() - 1;
        }
        sizes.push_back({known->id, size.view.c_str(), size.size.c_str(), size.width, size.height});
    }
    // A connection of its own: the program's reading one is read-only.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.GetPathString().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !db) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const char* create :
         {"CREATE TABLE mats ('mat_id' INTEGER NOT NULL, 'name' VARCHAR(255) NOT NULL, 'vsz' INTEGER (255) NOT NULL, "
          "PRIMARY KEY(mat_id,name))",
          "CREATE TABLE mat_sz ('mat_id' INTEGER NOT NULL, 'v' VARCHAR(255) NOT NULL, 'sz' VARCHAR(255) NOT NULL, 'w' "
          "REAL NOT NULL, 'h' REAL NOT NULL, PRIMARY KEY(mat_id,sz))"}) {
        if (!ok)
            break;
        // Neither statement says IF NOT EXISTS, so a file that already has the tables stops here
        // and its rows stay as they are.
        QV_LibraryStatement statement(db, create, kMatsDbName);
        if (!statement.Run()) {
            if (statement.IsReady())
                spdlog::warn("mats database: {}", sqlite3_errmsg(db));
            ok = false;
        }
    }
    if (ok) {
        QV_LibraryStatement insert(db, "INSERT OR REPLACE INTO mats (mat_id, name, vsz) VALUES (?,?,?)", kMatsDbName);
        ok = insert.IsReady();
        for (const CanvasDbTemplateRow& row : templates) {
            if (!ok)
                break;
            insert.BindInt(1, row.id);
            insert.BindText(2, std::string(row.name));
            insert.BindInt(3, row.vsz);
            ok = insert.Step() == SQLITE_DONE;
            // A statement that has been stepped must be reset before it can take the next row's
            // values.
            insert.Reset();
        }
    }
    if (ok) {
        // The table's key is template and size name, without the view: a later row with the same
        // two replaces the earlier one, even when its view differs.
        QV_LibraryStatement insert(db, "INSERT OR REPLACE INTO mat_sz (mat_id, v, sz, w, h) VALUES (?,?,?,?,?)",
                                   kMatsDbName);
        ok = insert.IsReady();
        for (const CanvasDbSizeRow& row : sizes) {
            if (!ok)
                break;
            insert.BindInt(1, row.id);
            insert.BindText(2, std::string(row.view));
            insert.BindText(3, std::string(row.size));
            insert.BindDouble(4, row.width);
            insert.BindDouble(5, row.height);
            ok = insert.Step() == SQLITE_DONE;
            insert.Reset();
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // When BEGIN itself failed there is nothing to undo; the error this then gives is ignored.
    if (!ok)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}
