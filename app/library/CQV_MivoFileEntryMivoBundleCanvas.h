#pragma once
// A mat bundle: one file holding several mat template packages. The folder shows each
// packed template as a part entry; the folder owns the parts and each part its package.

#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoCanvas.h"
#include "app/records/CQV_MivoDigiFile.h"

class CQV_MivoFileEntryMivoBundleCanvasPart : public CQV_MivoFileEntryMivoCanvas {
public:
    CQV_MivoFileEntryMivoBundleCanvasPart();

    uint64_t m_nBundleOffset = 0;
    uint64_t m_nBundleLength = 0;

protected:
    uint64_t PackageOffset() const override { return m_nBundleOffset; }
    uint64_t PackageLength() const override { return m_nBundleLength; }
};

class CQV_MivoFileEntryFolderMivoBundleCanvas : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMivoBundleCanvas();

    // Flag bit 1 reads the templates' content too, bit 0 the listing.
    bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext* context);

    CQV_MivoDigiBundleCanvas m_Bundle;
};
