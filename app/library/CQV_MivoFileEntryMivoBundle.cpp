/*
 * Lets designs packed in one bundle file reuse the plain design entry by passing their own offset
 * and length to its loading and drawing code. The folder is filled by the helper that mat bundles
 * use too.
 */
#include "app/library/CQV_MivoFileEntryMivoBundle.h"

#include "app/library/QV_PackageEntry_p.h"

CQV_MivoFileEntryMivoBundlePart::CQV_MivoFileEntryMivoBundlePart()
{
    m_bInBundle = true;
    m_bLocked = true;
}

bool CQV_MivoFileEntryMivoBundlePart::LoadPreview(CQV_MivoLibraryContext*)
{
    return LoadDesignPreview(true, m_nBundleOffset, m_nBundleLength);
}

bool CQV_MivoFileEntryMivoBundlePart::DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box)
{
    // Offset 0, as a plain design uses, would read at the bundle's start instead of at this
    // design.
    return DrawStoredPicture(gc, box, m_nBundleOffset, box.left, box.top);
}

CQV_MivoFileEntryFolderMivoBundle::CQV_MivoFileEntryFolderMivoBundle()
    : CQV_MivoFileEntryFolder(FOLDER_MIVO_BUNDLE, nullptr), m_Bundle(2) {}

bool CQV_MivoFileEntryFolderMivoBundle::LoadBundle(const CQV_Path& path, unsigned flags)
{
    return Mivo_LoadBundleParts<CQV_MivoFileEntryMivoBundlePart, CQV_MivoDigiFile>(*this, m_Bundle, path, flags);
}
