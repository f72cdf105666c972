#pragma once
// A sub-path flattened once for many overlap tests against it. Its edges are also
// sorted into bands of height, so that telling whether a point lies inside reads only
// the edges that can cross the point's height: a long stroke has thousands of edges,
// and every object it meets asked about all of them.

#include <cstddef>
#include <cstdint>
#include <vector>

class CQV_MivoPoint;

class CQV_MivoOverlapOutline {
public:
    CQV_MivoOverlapOutline() = default;
    ~CQV_MivoOverlapOutline();
    CQV_MivoOverlapOutline(const CQV_MivoOverlapOutline&) = delete;
    CQV_MivoOverlapOutline& operator=(const CQV_MivoOverlapOutline&) = delete;

    bool Empty() const { return m_Points.empty(); }
    // Takes the flattened points over (they are freed with this object).
    void Set(std::vector<CQV_MivoPoint*>&& points);
    const std::vector<CQV_MivoPoint*>& Points() const { return m_Points; }
    // Even-odd inside test over the closed polygon through the points; the same answer
    // as EveryEdgeContains over them.
    bool Contains(double x, double y) const;
    // The crossing test over every edge of the closed polygon through poly.
    static bool EveryEdgeContains(const std::vector<CQV_MivoPoint*>& poly, double x, double y);

private:
    struct Edge {
        double curX, curY, prevX, prevY;
    };
    size_t Band(double y) const;

    std::vector<CQV_MivoPoint*> m_Points;
    std::vector<Edge> m_Edges;          // grouped by band; an edge is listed in every band it spans
    std::vector<uint32_t> m_BandStart;  // m_Edges index of each band's first edge, and the end
    double m_Top = 0.0, m_Bottom = 0.0, m_BandHeight = 1.0;
};
