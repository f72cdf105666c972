#pragma once
// A pattern picture of the pattern library. Binding it makes a small JPEG thumbnail in
// the process's own temporary folder, numbered once per binding in this run.

#include "app/library/CQV_MivoFileEntry.h"

class CQV_Image;

class CQV_MivoFileEntryPattern : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntryPattern();
    ~CQV_MivoFileEntryPattern() override;

    bool SetPath(const CQV_Path& path, unsigned flags) override;
    // The thumbnail, shrunk to the box when larger, centred within the box's size at the
    // context's origin.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    CQV_Icon* CreateIcon(long size) override;
    bool MakeThumbnail();
    // Read on first use; with release the caller owns the picture and the cache empties.
    CQV_Image* GetThumbImage(bool release);
    CQV_Image* GetImage(bool release);

    CQV_Path m_ThumbPath;
    CQV_Image* m_pThumbImage = nullptr;  // owned
    CQV_Image* m_pImage = nullptr;       // owned
};
