#pragma once
// A design bundle: one file holding several design packages. The folder shows each
// packed design as a part entry; the folder owns the parts and each part its package.

#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivo.h"
#include "app/records/CQV_MivoDigiFile.h"

class CQV_MivoFileEntryMivoBundlePart : public CQV_MivoFileEntryMivo {
public:
    CQV_MivoFileEntryMivoBundlePart();
    bool LoadPreview(CQV_MivoLibraryContext* context) override;
    // The packed design's stored picture, at the box's left-top corner.
    bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box) override;

    uint64_t m_nBundleOffset = 0;
    uint64_t m_nBundleLength = 0;
};

class CQV_MivoFileEntryFolderMivoBundle : public CQV_MivoFileEntryFolder {
public:
    CQV_MivoFileEntryFolderMivoBundle();

    // One child per design that loads, each dated with the bundle file's day
    // ("YYYY-MM-DD"). Flag bit 1 reads the designs' content too, bit 0 the listing.
    // False, with no children, for a missing file or one that is no bundle.
    bool LoadBundle(const CQV_Path& path, unsigned flags);
    bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext*) { return LoadBundle(path, flags); }

    CQV_MivoDigiBundle m_Bundle;
};
