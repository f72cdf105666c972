#include "app/files/embroidery/CQV_FileEmbroideryPattern.h"

void CQV_EmbroideryBlock::AddStitch(int64_t& x, int64_t& y, int64_t dx, int64_t dy, uint32_t kind)
{
    auto s = std::make_unique<CQV_EmbroideryStitch>();
    s->x0 = x;
    s->y0 = y;
    s->x1 = x + dx;
    s->y1 = y + dy;
    s->kind = kind;
    x = s->x1;
    y = s->y1;
    stitches.push_back(std::move(s));
}

void CQV_EmbroideryBlock::AddMarker(uint32_t kind)
{
    auto s = std::make_unique<CQV_EmbroideryStitch>();
    s->kind = kind;
    // A marker moves nothing: it stands where the needle is, so the next block
    // knows where its thread starts.
    if (!stitches.empty() && stitches.back()) {
        s->x0 = s->x1 = stitches.back()->x1;
        s->y0 = s->y1 = stitches.back()->y1;
    }
    stitches.push_back(std::move(s));
}

void CQV_FileEmbroideryPattern::Init()
{
    m_pBlocks = std::make_unique<QV_EmbroideryBlockList>();
    m_pThreads = std::make_unique<CQV_EmbroideryThreadList>();
}
