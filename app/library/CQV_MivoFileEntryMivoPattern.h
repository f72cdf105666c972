#pragma once
// A pattern package of the pattern library: its information from the package header,
// its small picture from the pattern tag.

#include "app/library/CQV_MivoFileEntry.h"

class CQV_Image;
class CQV_MivoDigiPattern;

class CQV_MivoFileEntryMivoPattern : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntryMivoPattern();
    ~CQV_MivoFileEntryMivoPattern() override;

    bool FreePreview() override;
    long GetFileId() override;
    // The small picture, shrunk to the box when larger and centred in it; the cache is
    // emptied by drawing.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    CQV_Icon* CreateIcon(long size) override;
    virtual bool LoadPackage(const CQV_Path& path, unsigned flags, CQV_MivoLibraryContext* context);
    // Takes the package (also on failure); it must hold a pattern.
    virtual bool SetPackage(CQV_MivoDigiPattern* package, const CQV_Path& path);

    // Read first when missing; with release the caller owns it and the cache empties.
    CQV_Image* GetPatternThumbnail(bool release);

    CQV_MivoDigiPattern* m_pPackage = nullptr;    // owned
    CQV_Image* m_pPatternThumbnail = nullptr;     // owned
};
