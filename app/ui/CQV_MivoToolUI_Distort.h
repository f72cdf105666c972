#pragma once
// The Distort tool: a four-cornered frame around the selection whose corners the user
// drags to map the selection in perspective. The mat draws the frame from the corners,
// the handle size and the hovered handle kept here; the dragging is not built yet.

#include <cstdint>

#include "app/ui/CQV_MivoToolUI.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoToolUI_Distort : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Distort(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    // Places the frame on the current selection's bounds (inches); the mat runs it when
    // the tool becomes current. Nothing changes while a distortion is open.
    void InitFromSelection();

    CQV_Point<double> m_TopLeft, m_TopRight, m_BottomRight, m_BottomLeft;
    CQV_Rect<double> m_SourceRect;
    bool m_bDistorting = false;
    // 0 none, 1-4 the corner under the pointer (top-left, top-right, bottom-right, bottom-left).
    int64_t m_HoverHandle = 0;
    // Side of a corner handle in view pixels.
    int64_t m_HandleSize = 8;
};
