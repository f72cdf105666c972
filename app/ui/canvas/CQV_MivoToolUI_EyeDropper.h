#pragma once
// The eye dropper: takes over the fill, the stroke or both (the "dropper_sample"
// setting) from the object under the pointer into the selected objects and the current
// appearance, as one undo step at the release. While the button is held it only tracks
// the object under the pointer.

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoToolUI_EyeDropper : public CQV_MivoToolUI {
public:
    explicit CQV_MivoToolUI_EyeDropper(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnRightMouseDown(long, long, uint64_t) override { return false; }
    bool OnRightMouseUp(long, long, uint64_t) override { return false; }
    bool OnDoubleClick(long, long, uint64_t) override { return false; }
    bool OnEndDrag() override { return false; }

    // x, y inches. apply false only shows what would be taken.
    void Pick(bool apply, double x, double y);
};
