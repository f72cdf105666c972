#pragma once
// An SVG drawing of the design library. Its library information lives in the file
// itself, in a "mivo_meta" element below the root; tagging rewrites that element only.

#include "app/library/CQV_MivoFileEntry.h"

class CQV_MivoFileEntrySvg : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntrySvg();
    ~CQV_MivoFileEntrySvg() override;

    bool SetPath(const CQV_Path& path, unsigned flags) override;
    // Writes the file again at target (which may be m_Path) with a new information
    // element and everything else as it was; a failed write leaves target as it was.
    bool SaveInfo(const CQV_Path& target) override;
    bool IsPreviewLoaded() override;
    bool LoadPreview(CQV_MivoLibraryContext* context) override;
    bool FreePreview() override;
    CQV_MivoObject* GetPreviewImage(CQV_MivoLibraryContext* context) override;
    // The drawing fitted into the box's size and centred there, from the context's origin;
    // the preview is the thumbnail.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box) override;

    bool ReadInfo();
    bool LoadObject();

    CQV_MivoObject* m_pObject = nullptr;  // owned
};
