#pragma once
// The tile layout of a page, built and edited by the tiling command.

#include <cstdint>
#include <vector>

// One tile of a page, in 1/96 inch.
struct QV_TILE {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool bEnabled = true;
    // Overlaps of the layout this tile belongs to; zero when the switches are off.
    int64_t nOverlapX = 0;
    int64_t nOverlapY = 0;

    // Left, top, right, bottom widened by the layout's overlaps.
    void GetRectWithOverlap(int64_t* out) const
    {
        out[0] = left - nOverlapX;
        out[1] = top - nOverlapY;
        out[2] = right + nOverlapX;
        out[3] = bottom + nOverlapY;
    }
};

class CQV_MivoTileLayout {
public:
    virtual ~CQV_MivoTileLayout() = default;
    std::vector<QV_TILE*> m_Tiles;  // owned by the tiling command
};
