#include "app/library/CQV_MivoFileEntryDatabase.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "app/cutting/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/QV_LibrarySql_p.h"
#include "toolkit/core/CQV_Path.h"

namespace {

const char kFilesTableSql[] =
    "CREATE TABLE files ('fname' VARCHAR(255) NOT NULL, 'path' VARCHAR(255) NOT NULL, 'flags' INTEGER NOT NULL, "
    "'file_id' INTEGER, 'title' VARCHAR(64), 'category' VARCHAR(64), 'keywords' VARCHAR(255), 'type' CHAR(8), "
    "PRIMARY KEY(fname, path,title))";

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
    m_pDb = QV_OpenLibraryTable(file, "SELECT name FROM sqlite_master WHERE type='table' AND name='files'",
                                kFilesTableSql, m_Name, nullptr);
    return m_pDb != nullptr;
}

bool CQV_MivoFileEntryDatabase::AddRow(const MIVO_FILE_ROW& row)
{
    if (!m_pDb)
        return false;
    QV_LibraryStatement insert(m_pDb,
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
    QV_LibraryStatement remove(m_pDb, "DELETE FROM files", m_Name);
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
void FileIndexKey(const CQV_MivoFileEntry* entry, std::string* fname, std::string* path)
{
    if (FileIndexIsFont(entry)) {
        *fname = QV_ValidUtf8(entry->m_Title);
        path->clear();
        return;
    }
    *fname = entry->m_Path.GetFilenameString(false);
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

bool CQV_MivoFileEntryDatabase::MakeRow(CQV_MivoFileEntry* entry, int64_t flags, MIVO_FILE_ROW* row)
{
    if (!entry || !row)
        return false;
    if (entry->m_pParent && entry->m_pParent->IsBundleFolder())
        flags |= 3;
    if (!FileIndexIsFont(entry) && (flags & 0xE))
        entry->m_bLibraryItem = true;
    FileIndexKey(entry, &row->fname, &row->path);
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
    QV_LibraryStatement update(m_pDb, "UPDATE files SET title=?, category=?, keywords=? WHERE fname=? AND path=?",
                               m_Name);
    if (!update.IsReady())
        return false;
    // Matched by the file's own folder, never a kind marker: installed items keep their information.
    update.BindText(1, entry->m_Title);
    update.BindText(2, entry->m_Category);
    update.BindText(3, FileIndexKeywords(entry));
    update.BindText(4, entry->m_Path.GetFilenameString(false));
    update.BindText(5, entry->m_Path.GetDirectoryString());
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
                                                                 CQV_MivoFileEntryMaker* manager, bool create)
{
    CQV_MivoFileEntry* root = manager ? manager->GetTreeRoot() : nullptr;
    CQV_Path full;
    if (!root || !GetRowFile(fname, pathText, &full))
        return nullptr;
    const CQV_String titleText(title.c_str());
    return root->FindOrAddFileByPath(full, (flags & 1) ? &titleText : nullptr, manager, create ? 1 : 0);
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
    if (!m_pDb)
        return nullptr;
    QV_LibraryStatement select(m_pDb,
                               "SELECT fname,path,title,flags FROM files WHERE title LIKE ? ESCAPE '\\' OR keywords "
                               "LIKE ? ESCAPE '\\' ORDER BY ((title LIKE ? ESCAPE '\\')) DESC, ((keywords LIKE ? "
                               "ESCAPE '\\')) DESC ",
                               m_Name);
    if (!select.IsReady())
        return nullptr;
    const std::string pattern = FileIndexPattern(text);
    for (int i = 1; i <= 4; ++i)
        select.BindText(i, pattern);
    auto* results = new CQV_MivoFileEntryFolder();
    while (select.Step() == SQLITE_ROW) {
        CQV_MivoFileEntry* entry =
            CreateEntryFromRow(select.ColumnText(0), select.ColumnText(1), select.ColumnText(2), select.ColumnInt(3),
                               manager, true);
        if (entry)
            results->AddChild(entry, 1);
    }
    return results;
}
