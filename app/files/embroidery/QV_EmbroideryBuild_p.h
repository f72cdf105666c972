#pragma once
// The running state of an embroidery reader while it fills a pattern: the needle
// position, the block being filled and the number of blocks started.

#include <memory>

#include "app/files/embroidery/CQV_FileEmbroideryPattern.h"

struct QV_EmbroideryBuild {
    explicit QV_EmbroideryBuild(CQV_FileEmbroideryPattern& pattern) : blocks(*pattern.m_pBlocks) {}

    // Ends the current block with a marker of that kind, if there is one.
    void Mark(uint32_t kind)
    {
        if (current)
            current->AddMarker(kind);
    }
    // Appends a new block in that colour (null keeps the default, black).
    void StartBlock(const CQV_Color* colour)
    {
        blocks.push_back(std::make_unique<CQV_EmbroideryBlock>());
        current = blocks.back().get();
        if (colour)
            current->color = *colour;
        ++counter;
    }
    void Add(int64_t dx, int64_t dy, uint32_t kind) { current->AddStitch(x, y, dx, dy, kind); }

    QV_EmbroideryBlockList& blocks;
    CQV_EmbroideryBlock* current = nullptr;
    int64_t x = 0, y = 0;
    size_t counter = 0; // blocks started
};

// A chart or sequence entry's colour, when the entry exists.
inline bool QV_EmbroideryEntryColor(const QV_EMBROIDERY_THREAD* pEntry, CQV_Color& out)
{
    if (!pEntry)
        return false;
    out.SetPackedRgb(uint32_t(pEntry->color) | 0xFF000000u);
    return true;
}
