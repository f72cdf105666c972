/*
 * Keeps one process-wide list of database records, looked up by comparing owner addresses, and
 * runs opening and id collection across a record's databases. Creation refuses an owner already
 * listed, so lookup and deletion can stop at the first match.
 */
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"

#include <memory>

namespace {

// Freed with the process: each record closes its databases.
std::vector<std::unique_ptr<MIVO_FILE_DATABASES>>& FileDatabaseRecords()
{
    static std::vector<std::unique_ptr<MIVO_FILE_DATABASES>> records;
    return records;
}

} // namespace

MIVO_FILE_DATABASES* Mivo_CreateFileDatabases(const void* owner)
{
    if (Mivo_FindFileDatabases(owner))
        return nullptr;
    auto& records = FileDatabaseRecords();
    // The list stores pointers, so its growth moves no record and addresses handed out earlier
    // stay valid until deletion.
    records.push_back(std::make_unique<MIVO_FILE_DATABASES>(owner));
    return records.back().get();
}

MIVO_FILE_DATABASES* Mivo_FindFileDatabases(const void* owner)
{
    for (const auto& record : FileDatabaseRecords())
        if (record->GetOwner() == owner)
            return record.get();
    return nullptr;
}

bool Mivo_DeleteFileDatabases(const void* owner)
{
    auto& records = FileDatabaseRecords();
    for (auto it = records.begin(); it != records.end(); ++it)
        if ((*it)->GetOwner() == owner) {
            // Destroys the record with its databases and invalidates the iterator, hence the
            // immediate return.
            records.erase(it);
            return true;
        }
    return false;
}

bool Mivo_OpenFileDatabases(MIVO_FILE_DATABASES* record)
{
    if (!record)
        return false;
    bool ok = true;
    for (CQV_MivoFileEntryDatabase* database :
         {&record->m_Designs, &record->m_Projects, &record->m_Fonts, &record->m_Patterns, &record->m_Mats})
        if (!database->Open())
            ok = false;
    return ok;
}

bool Mivo_CollectFileIds(MIVO_FILE_DATABASES* record, std::vector<long>& ids, int mask)
{
    // Comes before both early returns, so ids of a previous call never survive.
    ids.clear();
    if (!mask)
        return true;
    if (!record)
        return false;
    if ((mask & kMivo_CollectDesigns) && !record->m_Designs.GetDesignFileIds(ids, kMivo_FileKindDesign))
        return false;
    // With mask 3 and unreadable fonts, the design ids stay in the list despite the false result.
    if ((mask & kMivo_CollectFonts) && !record->m_Fonts.GetDesignFileIds(ids, kMivo_FileKindFont))
        return false;
    // Both pattern bits select the pattern packages of "Patterns", read once: the
    // index knows no kind 8, so passing the bit on would fail every full mask.
    if ((mask & (kMivo_CollectPatterns | kMivo_CollectPatternsToo)) &&
        !record->m_Patterns.GetDesignFileIds(ids, kMivo_FileKindPattern))
        return false;
    // A mask of unknown bits only, such as 16, also ends here, with an empty list.
    return true;
}
