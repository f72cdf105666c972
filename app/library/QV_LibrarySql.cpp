/*
 * Prepares statements on SQLite files, opens a file while making sure its table exists, and
 * converts texts to valid UTF-8 and to a folded form for comparing. QV_OpenLibraryTable runs its
 * find and create texts through QV_LibraryStatement, whose failed prepare leaves IsReady false.
 * The folding goes from UTF-8 to UTF-16, through ICU's normaliser and back, and returns the valid,
 * unfolded text when an ICU step fails.
 */
#include "app/library/QV_LibrarySql_p.h"

#include <spdlog/spdlog.h>

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "toolkit/core/CQV_Path.h"

QV_LibraryStatement::QV_LibraryStatement(sqlite3* db, const char* sql, const std::string& fileName)
{
    if (!db)
        return;
    if (sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr) != SQLITE_OK) {
        spdlog::warn("library file {}: {}", fileName, sqlite3_errmsg(db));
        sqlite3_finalize(m_pStatement);
        m_pStatement = nullptr;
    }
}

sqlite3* QV_OpenLibraryTable(const CQV_Path& file, const char* findSql, const char* createSql,
                             const std::string& fileName, bool* created)
{
    if (created)
        *created = false;
    if (sqlite3_initialize() != SQLITE_OK)
        return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.GetPathString().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !db) {
        if (db)
            spdlog::warn("library file {}: {}", fileName, sqlite3_errmsg(db));
        // SQLite can hand out a connection even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    bool ok = false;
    {
        // The enclosing block finalizes both statements before the sqlite3_close below, which
        // refuses with SQLITE_BUSY while a statement is open.
        QV_LibraryStatement find(db, findSql, fileName);
        // A file that is not a database fails here already, before anything is written.
        if (find.IsReady()) {
            int rows = 0;
            int rc;
            // Stepping to the end tells an empty result, which ends in SQLITE_DONE, from a read
            // error.
            while ((rc = find.Step()) == SQLITE_ROW)
                ++rows;
            if (rc == SQLITE_DONE) {
                if (rows > 0) {
                    ok = true;
                } else {
                    QV_LibraryStatement create(db, createSql, fileName);
                    ok = create.Run();
                    // A failed prepare was logged by the constructor, so this covers a failed
                    // step.
                    if (create.IsReady() && !ok)
                        spdlog::warn("library file {}: {}", fileName, sqlite3_errmsg(db));
                    if (ok && created)
                        *created = true;
                }
            } else {
                spdlog::warn("library file {}: {}", fileName, sqlite3_errmsg(db));
            }
        }
    }
    // A connection only counts once its table is there; a later Open tries again.
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string QV_ValidUtf8(const CQV_String& text)
{
    std::unique_ptr<char[]> copy(text.DupValidUtf8());
    return copy ? std::string(copy.get()) : std::string();
}

std::string QV_FoldForSearch(const std::string& text)
{
    const std::string valid = QV_ValidUtf8(CQV_String(text.c_str()));
    if (valid.empty())
        return valid;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
    if (U_FAILURE(status) || !fold)
        return valid;
    // UTF-16 needs no more units than UTF-8 has bytes; the extra one leaves room for the
    // terminator.
    std::vector<UChar> wide(valid.size() + 1);
    int32_t wideLength = 0;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wideLength, valid.c_str(),
                  static_cast<int32_t>(valid.size()), &status);
    if (U_FAILURE(status))
        return valid;
    std::vector<UChar> folded(static_cast<size_t>(wideLength) * 3 + 16);
    int32_t foldedLength =
        unorm2_normalize(fold, wide.data(), wideLength, folded.data(), static_cast<int32_t>(folded.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU calls return at once on a failed status, so it is cleared before the retry with the
        // length just reported.
        status = U_ZERO_ERROR;
        folded.resize(static_cast<size_t>(foldedLength) + 1);
        foldedLength = unorm2_normalize(fold, wide.data(), wideLength, folded.data(),
                                        static_cast<int32_t>(folded.size()), &status);
    }
    if (U_FAILURE(status))
        return valid;
    // A UTF-16 unit takes at most 3 bytes in UTF-8. For "straße", 6 units fold to the 7 of
    // "strasse", giving a 25-byte buffer that is cut to 7 below.
    std::string out(static_cast<size_t>(foldedLength) * 3 + 4, '\0');
    int32_t outLength = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &outLength, folded.data(), foldedLength, &status);
    if (U_FAILURE(status))
        return valid;
    out.resize(static_cast<size_t>(outLength));
    return out;
}
