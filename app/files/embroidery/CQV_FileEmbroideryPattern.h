#pragma once
// An embroidery design as read from a file: blocks of stitch records, one thread
// colour per block, in file units of 0.1 mm. Every embroidery reader fills one.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_EmbroideryThreadList.h"

// Kinds of stitch records (see the readers for which format sets which).
enum : uint32_t {
    QV_STITCH_JUMP = 0,
    QV_STITCH_STOP = 2,
    QV_STITCH_END = 3,
    QV_STITCH_NORMAL = 4,
    QV_STITCH_PEC_JUMP = 4,
    QV_STITCH_PEC_TRIM = 5,
    QV_STITCH_PEC_COLOR = 6,
    QV_STITCH_PEC_END = 7,
    QV_STITCH_PEC_NORMAL = 8,
};

struct CQV_EmbroideryStitch {
    int64_t x0 = 0, y0 = 0; // needle before the record
    int64_t x1 = 0, y1 = 0; // needle after the record
    uint32_t kind = 0;
};

struct CQV_EmbroideryBlock {
    CQV_Color color;
    std::vector<std::unique_ptr<CQV_EmbroideryStitch>> stitches;

    // Appends a record moving the running position by (dx, dy).
    void AddStitch(int64_t& x, int64_t& y, int64_t dx, int64_t dy, uint32_t kind);
    // Appends a marker: all zero apart from its kind.
    void AddMarker(uint32_t kind);
};

// The names the DST reader knows the records by.
using QV_STITCH = CQV_EmbroideryStitch;
using QV_STITCH_BLOCK = CQV_EmbroideryBlock;

typedef std::vector<std::unique_ptr<CQV_EmbroideryBlock>> QV_EmbroideryBlockList;

class CQV_FileEmbroideryPattern {
public:
    CQV_FileEmbroideryPattern() = default;
    CQV_FileEmbroideryPattern(const CQV_FileEmbroideryPattern&) = delete;
    CQV_FileEmbroideryPattern& operator=(const CQV_FileEmbroideryPattern&) = delete;
    virtual ~CQV_FileEmbroideryPattern() = default;

    // Creates the empty block and thread lists.
    virtual void Init();

    std::unique_ptr<QV_EmbroideryBlockList> m_pBlocks;
    std::unique_ptr<CQV_EmbroideryThreadList> m_pThreads;
};
