#include "app/library/CQV_MivoFileEntryMivoBundle.h"

CQV_MivoFileEntryMivoBundlePart::CQV_MivoFileEntryMivoBundlePart()
{
    m_bInBundle = true;
    m_bLocked = true;
}

bool CQV_MivoFileEntryMivoBundlePart::LoadPreview(CQV_MivoLibraryContext*)
{
    return LoadDesignPreview(true, m_nBundleOffset, m_nBundleLength);
}

CQV_MivoFileEntryFolderMivoBundle::CQV_MivoFileEntryFolderMivoBundle()
    : CQV_MivoFileEntryFolder(FOLDER_MIVO_BUNDLE, nullptr), m_Bundle(2) {}

bool CQV_MivoFileEntryFolderMivoBundle::LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext*)
{
    CQV_MivoFileEntry::SetPath(path, flags);
    if (!path.FileExists())
        return false;
    const int mode = (flags & 2) ? 4 : (flags & 1) ? 3 : 0;
    if (!m_Bundle.Load(path, mode))
        return false;
    // The folder's date is that of the bundle file, taken once for all parts.
    const CQV_String date = m_Date;
    for (long i = 0; i < m_Bundle.GetPartCount(); ++i) {
        const CQV_MivoDigiBundle::Part* item = m_Bundle.GetPart(i);
        auto* part = new CQV_MivoFileEntryMivoBundlePart();
        part->m_nBundleOffset = item->m_Offset;
        part->m_nBundleLength = item->m_Size;
        if (part->SetPackage(m_Bundle.TakePackage(i), path)) {
            part->m_Date = date;
            AddChild(part, 0);
            continue;
        }
        if (const CQV_MivoDigiFile* package = part->GetDigiFile(false))
            if (const CQV_MivoDigiFile_TagHeader* header = package->GetHeader())
                m_Title = header->m_Title;
        delete part;
    }
    return true;
}
