#pragma once
// The Crop tool: a rectangle spanned on the mat, adjusted with eight handles or moved,
// to which Enter or Return cuts the objects (all of the page's, or only the selected
// ones with the "crop_selection" setting) as one undo step. The mat draws the
// rectangle, its shaded surroundings and the handles from what is kept here.

#include <cstdint>

#include "app/ui/canvas/CQV_MivoToolUI.h"
#include "toolkit/core/CQV_Point.h"

class CQV_MivoToolUI_Crop : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Crop(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnEnterKey() override;
    bool OnReturnKey() override { return OnEnterKey(); }
    bool OnEndDrag() override;

    void DragMove(long x, long y);
    void DragNewRect(long x, long y);
    void EndNewRect() {}
    // Inches; a hit begins the handle's drag.
    bool HitTestHandles(double x, double y);
    // View pixels; true when the view needs a repaint.
    bool UpdateHoverHandle(long x, long y);
    void DragHandle(int state, long x, long y);

    // Side of a handle in view pixels.
    int64_t m_HandleSize = 8;
    // 0 none, 1-8 the handle under the pointer, top-left clockwise to left-middle.
    int64_t m_HoverHandle = 0;
    bool m_bHasRect = false;
    // Inches, kept normalised.
    CQV_Rect<double> m_CropRect;

private:
    // The handle points (inches), top-left clockwise to left-middle.
    void HandlePoints(double* hx, double* hy) const;
    void Normalise();
    void Repaint(bool rulers);
};
