#pragma once
// A project file of the project library: its title and help come from the project's
// notes, its thumbnail from the preview picture stored in the file.

#include "app/library/CQV_MivoFileEntry.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoFileEntryVesk : public CQV_MivoFileEntry {
public:
    CQV_MivoFileEntryVesk();

    bool SetPath(const CQV_Path& path, unsigned flags) override;
    bool CopyFrom(const CQV_MivoFileEntry* other) override;
    bool FreePreview() override;
    // The preview at the box's left-top corner, scaled uniformly to fit, not centred;
    // the preview is the thumbnail.
    bool DrawThumbnail(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box, unsigned flags) override;
    bool DrawPreview(CQV_MivoGfxContext* gc, const CQV_Rect<long>& box) override;
    bool HasHelp() override;
    bool ExtractHelp(const CQV_Path& target) override;

    // The stored preview, made to fit the box when one is given and the picture is larger;
    // a project without one gets an empty 32 x 32 preview.
    bool BuildPreview(const CQV_Rect<long>* box);

    bool m_bHasHelp = false;
    CQV_MivoGfxContext m_Preview;
};
