// Convex hull of integer points by monotone chains. The cartridge objects use it for
// the extent of an outline in their cutting-area check.
#pragma once

#include <cstdint>
#include <vector>

// A hull point: two signed 32-bit coordinates.
struct CQV_HullPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CQV_HullPoint&) const = default;
};

// The hull workspace, owned by its user. Call Clear, AddPoint for each point,
// SplitPoints, BuildChains and CollectHull, then read m_Result.
struct CQV_ConvexHull {
    std::vector<CQV_HullPoint> m_Result;  // the closed hull, end points not repeated
    std::vector<CQV_HullPoint> m_Input;
    CQV_HullPoint m_A;  // leftmost
    CQV_HullPoint m_B;  // rightmost
    std::vector<CQV_HullPoint> m_UpperCandidates;
    std::vector<CQV_HullPoint> m_LowerCandidates;
    std::vector<CQV_HullPoint> m_LowerChain;
    std::vector<CQV_HullPoint> m_UpperChain;

    void Clear();
    void AddPoint(int32_t x, int32_t y);
    void SplitPoints();
    void BuildChains();
    void CollectHull();
};
