#pragma once
// The library index databases of one owner, registered per owner; the application
// registers one record for its main owner at start-up.

#include <vector>

#include "app/library/CQV_MivoFileEntryDatabase.h"

class CQV_MivoFileEntryDatabaseManager {
public:
    explicit CQV_MivoFileEntryDatabaseManager(const void* owner) : m_pOwner(owner) {}
    CQV_MivoFileEntryDatabaseManager(const CQV_MivoFileEntryDatabaseManager&) = delete;
    CQV_MivoFileEntryDatabaseManager& operator=(const CQV_MivoFileEntryDatabaseManager&) = delete;

    const void* GetOwner() const { return m_pOwner; }

    const void* m_pOwner;
    CQV_MivoFileEntryDatabase m_Designs{"Designs"};
    CQV_MivoFileEntryDatabase m_Projects{"Projects"};
    CQV_MivoFileEntryDatabase m_Brisquet{"Brisquet"};
    CQV_MivoFileEntryDatabase m_Fonts{"Fonts"};
    CQV_MivoFileEntryDatabase m_Patterns{"Patterns"};
    CQV_MivoFileEntryDatabase m_Mats{"Mats"};
};
typedef CQV_MivoFileEntryDatabaseManager MIVO_FILE_DATABASES;

// Kind-mask bits of Mivo_CollectFileIds.
enum : int {
    kMivo_CollectDesigns = 1,
    kMivo_CollectFonts = 2,
    kMivo_CollectPatterns = 4,
    kMivo_CollectPatternsToo = 8,
};

// A new record with the six databases (none opened); null when the owner has one.
MIVO_FILE_DATABASES* Mivo_CreateFileDatabases(const void* owner);
MIVO_FILE_DATABASES* Mivo_FindFileDatabases(const void* owner);
// Closes and forgets the owner's record, so that the next one opens the files of the
// folders then current. Only before a workspace holds the record (or in tests): every
// pointer to it dangles afterwards. False when the owner has none.
bool Mivo_DeleteFileDatabases(const void* owner);
// Opens every database but "Brisquet", each one tried even after a failure; true only
// when all of them opened.
bool Mivo_OpenFileDatabases(MIVO_FILE_DATABASES* record);
// Empties the list, then appends the package ids of the databases the mask selects.
// False at the first selected database that cannot be read; the mask 0 gives true.
bool Mivo_CollectFileIds(MIVO_FILE_DATABASES* record, std::vector<long>& ids, int mask);
