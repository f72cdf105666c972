#pragma once
// The Crop tool: a rectangle on the mat, adjusted with eight handles, to which Enter
// cuts the objects. The mat draws the rectangle, its shaded surroundings and the
// handles from what is kept here; spanning and cutting are not built yet.

#include <cstdint>

#include "app/ui/CQV_MivoToolUI.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoToolUI_Crop : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Crop(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    // Side of a handle in view pixels.
    int64_t m_HandleSize = 8;
    // 0 none, 1-8 the handle under the pointer, top-left clockwise to left-middle.
    int64_t m_HoverHandle = 0;
    bool m_bHasRect = false;
    // Inches, kept normalised.
    CQV_Rect<double> m_CropRect;
};
