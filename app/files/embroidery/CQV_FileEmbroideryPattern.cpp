#include "app/files/embroidery/CQV_FileEmbroideryPattern.h"

void CQV_EmbroideryBlock::AddStitch(int64_t& x, int64_t& y, int64_t dx, int64_t dy, uint32_t kind)
{
    CQV_EmbroideryStitch& s = stitches.Append();
    s.x0 = x;
    s.y0 = y;
    s.x1 = x + dx;
    s.y1 = y + dy;
    s.kind = kind;
    x = s.x1;
    y = s.y1;
}

void CQV_EmbroideryBlock::AddMarker(uint32_t kind)
{
    // A marker moves nothing: it stands where the needle is, so the next block
    // knows where its thread starts.
    int64_t x = 0, y = 0;
    if (!stitches.empty()) {
        x = stitches.back()->x1;
        y = stitches.back()->y1;
    }
    CQV_EmbroideryStitch& s = stitches.Append();
    s.kind = kind;
    s.x0 = s.x1 = x;
    s.y0 = s.y1 = y;
}

void CQV_FileEmbroideryPattern::Init()
{
    m_pBlocks = std::make_unique<QV_EmbroideryBlockList>();
    m_pThreads = std::make_unique<CQV_EmbroideryThreadList>();
}
