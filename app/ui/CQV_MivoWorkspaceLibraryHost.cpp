#include "app/ui/CQV_MivoWorkspaceLibraryHost.h"

#include "app/ui/CQV_MivoWorkspaceUI.h"

bool CQV_MivoWorkspaceLibraryHost::OpenFile(const CQV_Path& path, int64_t flags)
{
    return m_pWorkspace->OpenFile(path, flags);
}

bool CQV_MivoWorkspaceLibraryHost::AddObject(CQV_MivoObject* pObject, uint64_t flags)
{
    return pObject && m_pWorkspace->AddObjectToPage(pObject, uint32_t(flags));
}

bool CQV_MivoWorkspaceLibraryHost::InsertGlyph(unsigned short character)
{
    return m_pWorkspace->InsertGlyph(character, CQV_MivoToolData::Text);
}

void CQV_MivoWorkspaceLibraryHost::ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags)
{
    m_pWorkspace->ApplyFontToSelection(pFont, index, flags);
}

void CQV_MivoWorkspaceLibraryHost::AddFavoriteFont(const CQV_MivoFontRef* pFont)
{
    m_pWorkspace->m_PropertiesHost.AddFavoriteFont(pFont);
}

void CQV_MivoWorkspaceLibraryHost::RemoveFavoriteFont(const CQV_MivoFontRef* pFont)
{
    m_pWorkspace->m_PropertiesHost.RemoveFavoriteFont(pFont);
}

CQV_MivoFontList* CQV_MivoWorkspaceLibraryHost::GetFontList()
{
    return m_pWorkspace->GetFontList();
}

CQV_MivoLibraryContext* CQV_MivoWorkspaceLibraryHost::GetLibraryContext()
{
    return &m_pWorkspace->m_ReaderContext;
}

bool CQV_MivoWorkspaceLibraryHost::ChooseProjectFiles(std::vector<CQV_Path>* pPaths)
{
    CQV_PathList chosen;
    // Several files, project filters.
    if (!pPaths || !m_pWorkspace->ChooseFiles(&chosen, 5))
        return false;
    for (long i = 0; i < chosen.GetCount(); ++i)
        pPaths->push_back(*chosen.GetAt(i));
    return !pPaths->empty();
}

void CQV_MivoWorkspaceLibraryHost::ShowDownloadManager(int64_t flags)
{
    m_pWorkspace->ShowDownloadManager(int(flags));
}

void CQV_MivoWorkspaceLibraryHost::Login(int64_t)
{
    m_pWorkspace->RunStoreLogin(nullptr);
}

void CQV_MivoWorkspaceLibraryHost::Logout()
{
    m_pWorkspace->Logout();
}

void CQV_MivoWorkspaceLibraryHost::ShowMissingDesigns()
{
    m_pWorkspace->ShowMissingDesigns();
}

bool CQV_MivoWorkspaceLibraryHost::GetSignedInUser(std::string* pName)
{
    CQV_MivoOnlineAccount* account = m_pWorkspace->GetOnlineAccount();
    if (!account || !account->IsSignedIn())
        return false;
    if (pName)
        *pName = account->GetUserName().GetString() ? account->GetUserName().GetString() : "";
    return true;
}
