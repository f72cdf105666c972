#include "app/library/CQV_MivoControlMyLibraryThumbView.h"

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/records/CQV_MivoDigiFile.h"

CQV_MivoFileEntry* CQV_MivoControlMyLibraryThumbView::GetEntry(long index)
{
    if (index < 0 || !m_pFolder || index >= long(m_pFolder->m_Files.size()))
        return nullptr;
    return m_pFolder->m_Files[size_t(index)];
}

CQV_MivoObject* CQV_MivoControlMyLibraryThumbView::GetPartObject(CQV_MivoFileEntry* pBundle, long index, int flag)
{
    auto* design = dynamic_cast<CQV_MivoFileEntryMivo*>(pBundle);
    if (!design || design->m_nKind != FILEENTRY_MIVO || index < 0)
        return nullptr;
    CQV_MivoDigiFile* package = design->GetDigiFile(false);
    if (!package)
        return nullptr;
    // Bit 0 of the flag asks for the design with its content (a hover shows it whole).
    return package->GetExtraObject(index, design->m_Path, 0, (flag & 1) ? 0 : 1);
}

bool CQV_MivoControlMyLibraryThumbView::OnMenuCommand(uint64_t) { return false; }

bool CQV_MivoControlMyLibraryThumbView::ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t, int64_t, void*)
{
    if (!pEntry)
        return false;
    m_pMenuEntry = pEntry;
    return false;
}
