#include "app/document/CQV_MivoOverlapOutline.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoSubPath.h"

namespace {
// Bands stay few enough to build quickly, and an outline whose edges span many bands
// falls back to fewer so that the copies stay within a small multiple of the edges.
constexpr size_t kMaxBands = 256;
constexpr size_t kMaxCopiesPerEdge = 8;
}  // namespace

CQV_MivoOverlapOutline::~CQV_MivoOverlapOutline()
{
    FreePointList(m_Points);
}

size_t CQV_MivoOverlapOutline::Band(double y) const
{
    // Monotone in y, so an edge's bands run from its lower end's band to its upper end's.
    const double b = std::floor((y - m_Top) / m_BandHeight);
    const size_t last = m_BandStart.size() - 2;
    return b <= 0 ? 0 : std::min(static_cast<size_t>(b), last);
}

void CQV_MivoOverlapOutline::Set(std::vector<CQV_MivoPoint*>&& points)
{
    FreePointList(m_Points);
    m_Points = std::move(points);
    m_Edges.clear();
    m_BandStart.clear();
    std::vector<Edge> edges;
    if (m_Points.empty())
        return;
    edges.reserve(m_Points.size());
    const CQV_MivoPoint* prev = m_Points.back();
    for (const CQV_MivoPoint* cur : m_Points) {
        // A level edge never crosses a height, and an edge with a coordinate that is not
        // a number never passes the test either.
        if (cur->y != prev->y && !std::isnan(cur->y + prev->y + cur->x + prev->x))
            edges.push_back({cur->x, cur->y, prev->x, prev->y});
        prev = cur;
    }
    if (edges.empty()) {
        m_BandStart = {0, 0};
        return;
    }
    m_Top = m_Bottom = edges.front().curY;
    for (const Edge& e : edges) {
        m_Top = std::min({m_Top, e.curY, e.prevY});
        m_Bottom = std::max({m_Bottom, e.curY, e.prevY});
    }
    size_t bands = std::clamp<size_t>(edges.size() / 4, 1, kMaxBands);
    const bool finite = std::isfinite(m_Bottom - m_Top);
    for (;;) {
        m_BandHeight = (m_Bottom - m_Top) / static_cast<double>(bands);
        if (!finite || !(m_BandHeight > 0.0) || bands == 1) {
            bands = 1;
            m_BandHeight = 1.0;
        }
        m_BandStart.assign(bands + 1, 0);
        size_t copies = 0;
        for (const Edge& e : edges) {
            const size_t lo = Band(std::min(e.curY, e.prevY)), hi = Band(std::max(e.curY, e.prevY));
            copies += hi - lo + 1;
            for (size_t b = lo; b <= hi; ++b)
                ++m_BandStart[b + 1];
        }
        if (bands == 1 || copies <= kMaxCopiesPerEdge * edges.size())
            break;
        bands = std::max<size_t>(1, bands / 4);
    }
    for (size_t b = 0; b < bands; ++b)
        m_BandStart[b + 1] += m_BandStart[b];
    m_Edges.resize(m_BandStart.back());
    std::vector<uint32_t> fill(m_BandStart.begin(), m_BandStart.end() - 1);
    for (const Edge& e : edges) {
        const size_t lo = Band(std::min(e.curY, e.prevY)), hi = Band(std::max(e.curY, e.prevY));
        for (size_t b = lo; b <= hi; ++b)
            m_Edges[fill[b]++] = e;
    }
}

bool CQV_MivoOverlapOutline::Contains(double x, double y) const
{
    // Only heights within the outline's can be crossed by one of its edges.
    if (m_BandStart.size() < 2 || !(y >= m_Top && y < m_Bottom))
        return false;
    const size_t b = Band(y);
    bool inside = false;
    for (uint32_t i = m_BandStart[b]; i < m_BandStart[b + 1]; ++i) {
        const Edge& e = m_Edges[i];
        if (((e.curY <= y && y < e.prevY) || (e.prevY <= y && y < e.curY)) &&
            x < (y - e.curY) * (e.prevX - e.curX) / (e.prevY - e.curY) + e.curX)
            inside = !inside;
    }
    return inside;
}

bool CQV_MivoOverlapOutline::EveryEdgeContains(const std::vector<CQV_MivoPoint*>& poly, double x, double y)
{
    bool inside = false;
    if (poly.empty())
        return false;
    const CQV_MivoPoint* prev = poly.back();
    for (const CQV_MivoPoint* cur : poly) {
        if (((cur->y <= y && y < prev->y) || (prev->y <= y && y < cur->y)) &&
            x < (y - cur->y) * (prev->x - cur->x) / (prev->y - cur->y) + cur->x)
            inside = !inside;
        prev = cur;
    }
    return inside;
}
