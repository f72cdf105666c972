#include "app/library/CQV_MivoMyLibraryManager.h"

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"

CQV_MivoMyLibraryManager::CQV_MivoMyLibraryManager(CQV_MivoWorkspaceUI* pWorkspace, Kind kind)
    : m_pWorkspace(pWorkspace), m_pRoot(new CQV_MivoFileEntryRoot()), m_nKind(kind)
{
    m_pCurrent = m_pRoot;
}

CQV_MivoMyLibraryManager::~CQV_MivoMyLibraryManager() { delete m_pRoot; }

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::FindParent(const CQV_MivoFileEntry* entry) const
{
    return m_pRoot ? m_pRoot->FindParentOf(entry) : nullptr;
}

CQV_MivoFileEntry* CQV_MivoMyLibraryManager::GetCurrentEntry() const
{
    if (m_pCurrent && m_pCurrent != m_pRoot && FindParent(m_pCurrent))
        return m_pCurrent;
    return m_pRoot;
}

CQV_MivoFileEntryDatabaseManager* CQV_MivoMyLibraryManager::FindDatabases() const
{
    return Mivo_FindFileDatabases(m_pDatabasesOwner);
}
