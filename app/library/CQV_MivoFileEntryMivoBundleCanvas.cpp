/*
 * Does for mat templates what the design bundle does for designs, through the same helper with
 * other part and package types. A part tells its place in the file through the PackageOffset and
 * PackageLength overrides, so no loading or drawing method is replaced here.
 */
#include "app/library/CQV_MivoFileEntryMivoBundleCanvas.h"

#include "app/library/QV_PackageEntry_p.h"

CQV_MivoFileEntryMivoBundleCanvasPart::CQV_MivoFileEntryMivoBundleCanvasPart()
{
    m_bInBundle = true;
    m_bLocked = true;
}

CQV_MivoFileEntryFolderMivoBundleCanvas::CQV_MivoFileEntryFolderMivoBundleCanvas()
    : CQV_MivoFileEntryFolder(FOLDER_MIVO_BUNDLE_CANVAS, nullptr), m_Bundle(2) {}

bool CQV_MivoFileEntryFolderMivoBundleCanvas::LoadPackage(const CQV_Path& path, unsigned flags,
                                                          CQV_MivoLibraryContext*)
{
    return Mivo_LoadBundleParts<CQV_MivoFileEntryMivoBundleCanvasPart, CQV_MivoDigiCanvas>(*this, m_Bundle, path,
                                                                                          flags);
}
