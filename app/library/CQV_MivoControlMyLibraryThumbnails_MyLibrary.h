#pragma once
// The grid of the design page: a click places the design on the mat, designs are
// selected and dragged onto the mat, and a design holding a list of designs (a bundle)
// opens a panel with them below its row.

#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"

class CQV_MivoControlMyLibraryThumbnails_MyLibrary : public CQV_MivoControlMyLibraryThumbnails {
public:
    explicit CQV_MivoControlMyLibraryThumbnails_MyLibrary(CQV_MivoMyLibraryViewUI* pOwner);

    bool OnLButtonDown(long x, long y, uint64_t modifiers) override;
    bool OnLButtonUp(long x, long y, uint64_t modifiers) override;
    bool OnLButtonDblClk(long x, long y, uint64_t modifiers) override;
};
