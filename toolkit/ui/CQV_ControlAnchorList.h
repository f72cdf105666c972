#pragma once
// How the controls of a resizable window follow its size: each control keeps the rect
// it had when added, and the sides marked to follow move by the window's growth. A
// control that a layout places is left to its layout.

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlAnchorList {
public:
    // The sides that move with the window's right and bottom sides.
    enum : uint32_t {
        kFollowLeft = 1,
        kFollowTop = 2,
        kFollowRight = 4,
        kFollowBottom = 8,
        kGrow = kFollowRight | kFollowBottom,
        kMoveWithCorner = kFollowLeft | kFollowTop | kFollowRight | kFollowBottom,
    };

    // Records the control's present rect; false for null.
    bool Add(CQV_Control* pControl, uint32_t follow);
    // The window is dw wider and dh higher than when the controls were added.
    void OnSize(int64_t dw, int64_t dh);
    void Clear() { m_Anchors.clear(); }
    size_t GetCount() const { return m_Anchors.size(); }

private:
    struct Anchor {
        CQV_Control* pControl;
        uint32_t follow;
        QV_RECT initial;
    };
    std::vector<Anchor> m_Anchors;
};
