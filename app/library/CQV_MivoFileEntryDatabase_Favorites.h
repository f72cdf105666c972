#pragma once
// The favourites and the recent downloads of one library, each a small SQLite file in
// the user's "Favorites" data folder ("<name>.fav", "<name>.down"), so that the two
// lists survive a restart. Rows name files as the file index does and are turned back
// into entries of the manager's tree when the folder is filled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQV_MivoFileEntry;
class CQV_MivoFileEntryDatabase;
class CQV_MivoFileEntryMaker;
class CQV_Path;
struct sqlite3;

// The part both lists share; the fixed statements of each list tell them apart.
class CQV_MivoFileEntryDatabase_References {
public:
    struct Statements {
        const char* extension;  // of the file, with its dot
        const char* findTable;
        const char* createTable;
        const char* select;
        const char* insert;
        const char* remove;
    };

    CQV_MivoFileEntryDatabase_References(const CQV_MivoFileEntryDatabase_References&) = delete;
    CQV_MivoFileEntryDatabase_References& operator=(const CQV_MivoFileEntryDatabase_References&) = delete;
    virtual ~CQV_MivoFileEntryDatabase_References();

    // Opens the file, creating it and its table when missing. False when the folder is
    // not known or the file cannot be opened or is not such a list; nothing is written
    // to such a file.
    bool Open();
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& GetName() const { return m_Name; }
    bool GetFilePath(CQV_Path* pPath) const;

    // Empties the vector and fills it with the entries of the rows, found in the
    // manager's tree or made there. A row whose file is gone from the disk is deleted;
    // one the tree cannot show yet is kept. The file index is not needed. False when
    // the list cannot be read.
    // With a look the disk is asked nothing: exists tells whether a file is there, and
    // with keepRows no row is deleted (a first look, before the disk is asked).
    struct Look {
        std::function<bool(const CQV_Path&)> exists;
        bool keepRows = false;
    };
    bool LoadEntries(CQV_MivoFileEntryDatabase* index, std::vector<CQV_MivoFileEntry*>& entries,
                     CQV_MivoFileEntryMaker* manager, const Look* look = nullptr);
    // Adds the entry's row, replacing one of the same file, folder and title.
    bool AddFile(CQV_MivoFileEntry* entry);
    // False when a text is null.
    bool DeleteRow(const char* fname, const char* path, const char* title);

    // The type column of the entry's kind ("svg", "vesk", "mivo", "mivopat" or "bin").
    static const char* GetTypeText(const CQV_MivoFileEntry* entry);

protected:
    CQV_MivoFileEntryDatabase_References(const char* pName, const Statements& statements);
    // The part a row under a kind marker names when its bundle is not in that installed
    // folder: the first of the index's bundles of that name holding a part of that title
    // that the tree shows. *known tells whether such a bundle is on the disk at all.
    static CQV_MivoFileEntry* FindMarkedPart(CQV_MivoFileEntryDatabase* index, const std::string& fname,
                                             const std::string& title, int64_t flags,
                                             CQV_MivoFileEntryMaker* manager, bool* known,
                                             const std::function<bool(const CQV_Path&)>& exists);
    // Deletes the row AddFile wrote for the entry.
    bool RemoveRowOf(CQV_MivoFileEntry* entry);
    // Runs one statement without parameters; true when it ran to its end.
    bool Execute(const char* sql);
    virtual void TableCreated() {}

    std::string m_Name;
    sqlite3* m_pDb = nullptr;

private:
    const Statements& m_Sql;
};

class CQV_MivoFileEntryDatabase_Favorites : public CQV_MivoFileEntryDatabase_References {
public:
    explicit CQV_MivoFileEntryDatabase_Favorites(const char* pName);

    bool RemoveEntry(CQV_MivoFileEntry* entry);
};

class CQV_MivoFileEntryDatabase_RecentDownloads : public CQV_MivoFileEntryDatabase_References {
public:
    explicit CQV_MivoFileEntryDatabase_RecentDownloads(const char* pName);

    // Deletes the rows added before today (UTC).
    bool Prune();
    bool RemoveFile(CQV_MivoFileEntry* entry);

protected:
    void TableCreated() override;
};
