#pragma once
// A test whose library indexes live in a data folder of its own; the main
// application context's data folder is put back afterwards.

#include <sqlite3.h>

#include <string>

#include <gtest/gtest.h>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "tests/support/TestTempDir.h"

namespace mivora_test {

class LibraryDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CQV_Path& data = Mivo_GetMainAppContext()->folders[kMivo_FolderData];
        m_OldData = data;
        data = CQV_Path(m_Data.path);
    }
    void TearDown() override { Mivo_GetMainAppContext()->folders[kMivo_FolderData] = m_OldData; }

    std::string IndexFile(const char* name) const { return m_Data.File(std::string(name) + ".dat"); }

    // Runs one statement on an index file the way another program would.
    static bool Execute(const std::string& file, const char* sql)
    {
        sqlite3* db = nullptr;
        const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }
    // The first column of the first row, or "" when there is none.
    static std::string QueryText(const std::string& file, const char* sql)
    {
        sqlite3* db = nullptr;
        std::string text;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            if (const unsigned char* value = sqlite3_column_text(statement, 0))
                text = reinterpret_cast<const char*>(value);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return text;
    }

    TempDir m_Data;
    CQV_Path m_OldData;
};

} // namespace mivora_test
