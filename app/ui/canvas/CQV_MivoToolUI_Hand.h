#pragma once
// The hand tool (id 8): a drag scrolls the mat by the pointer's movement. The mat also
// pushes it as a temporary tool while the Space bar is held.

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoToolUI_Hand : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_Hand(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnModifiersChanged(uint64_t flags) override;
    // Scrolls by the movement since the last point turned into scrolling.
    void Pan(long x, long y);
};
