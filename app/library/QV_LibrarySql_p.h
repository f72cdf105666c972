#pragma once
// What the library's SQLite files share: one prepared statement at a time, values
// only ever bound (never pasted into the text), and the opening of a file that must
// hold one table. Private to the library folder.

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"

class CQV_Path;

class QV_LibraryStatement {
public:
    // A failing prepare is logged under the file's name and leaves the statement not ready.
    QV_LibraryStatement(sqlite3* db, const char* sql, const std::string& fileName);
    ~QV_LibraryStatement() { sqlite3_finalize(m_pStatement); }
    QV_LibraryStatement(const QV_LibraryStatement&) = delete;
    QV_LibraryStatement& operator=(const QV_LibraryStatement&) = delete;

    bool IsReady() const { return m_pStatement != nullptr; }
    sqlite3_stmt* Get() const { return m_pStatement; }
    void BindText(int index, const std::string& text)
    {
        sqlite3_bind_text(m_pStatement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindText(int index, const CQV_String& text) { BindText(index, std::string(text.GetString())); }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(m_pStatement, index, value); }
    void BindDouble(int index, double value) { sqlite3_bind_double(m_pStatement, index, value); }
    int Step() { return sqlite3_step(m_pStatement); }
    // Steps once; true when the statement ran to its end.
    bool Run() { return IsReady() && Step() == SQLITE_DONE; }
    void Reset()
    {
        sqlite3_reset(m_pStatement);
        sqlite3_clear_bindings(m_pStatement);
    }
    // A column as text; null columns give "".
    std::string ColumnText(int column) const
    {
        const unsigned char* text = sqlite3_column_text(m_pStatement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column)))
                    : std::string();
    }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(m_pStatement, column); }
    double ColumnDouble(int column) const { return sqlite3_column_double(m_pStatement, column); }

private:
    sqlite3_stmt* m_pStatement = nullptr;
};

// Opens `file` read-write (created when missing) and makes sure it holds the table
// that `findSql` looks for, creating it with `createSql`. A file that is not a
// database is refused before anything is written to it. `created` (may be null) tells
// whether the table was made now. Null on failure; the caller owns the connection.
sqlite3* QV_OpenLibraryTable(const CQV_Path& file, const char* findSql, const char* createSql,
                             const std::string& fileName, bool* created);

// A copy of the text with invalid UTF-8 sequences replaced, as the files store it.
std::string QV_ValidUtf8(const CQV_String& text);

// The text as searches compare it: Unicode case folding after compatibility
// normalisation, so that "über" and "ÜBER" (composed or not) and "straße" and "STRASSE"
// are one. Invalid UTF-8 is replaced first.
std::string QV_FoldForSearch(const std::string& text);
