#pragma once
// The SQLite index of one library: a row for every file its manager has met, kept in
// "<name>.dat" in the user's data folder.

#include <cstdint>
#include <string>
#include <vector>

class CQV_Path;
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

class CQV_MivoFileEntryDatabase {
public:
    explicit CQV_MivoFileEntryDatabase(const char* pName);
    ~CQV_MivoFileEntryDatabase();
    CQV_MivoFileEntryDatabase(const CQV_MivoFileEntryDatabase&) = delete;
    CQV_MivoFileEntryDatabase& operator=(const CQV_MivoFileEntryDatabase&) = delete;

    // Opens the index file, creating it and its table when missing. False when the file
    // cannot be opened or is not an index; nothing is written to such a file.
    bool Open();
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& GetName() const { return m_Name; }
    // "<name>.dat" in the data folder of the main application context; false while
    // that folder is not known.
    bool GetFilePath(CQV_Path* pPath) const;

    // Adds the row, replacing one of the same file name, folder and title.
    bool AddRow(const MIVO_FILE_ROW& row);
    bool DeleteAll();
    // Appends every positive package id of the rows whose type one of the kind bits
    // selects. False without a known kind bit or when the index cannot be read.
    bool GetDesignFileIds(std::vector<long>& ids, int kindBits);

private:
    std::string m_Name;
    sqlite3* m_pDb = nullptr;
};
