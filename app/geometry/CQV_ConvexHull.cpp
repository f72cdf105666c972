#include "app/geometry/CQV_ConvexHull.h"

#include <algorithm>

namespace {

// The turn products are taken in 128 bits: differences of 32-bit coordinates need 33
// bits and their products 66, which overflows 32 and even 64 bits at the extremes.
using Wide = __int128;

void BuildChain(const std::vector<CQV_HullPoint>& candidates, const CQV_HullPoint& a, const CQV_HullPoint& b,
                int sign, std::vector<CQV_HullPoint>& chain)
{
    std::vector<CQV_HullPoint> copy = candidates;
    copy.push_back(b);
    chain.clear();
    chain.push_back(a);
    for (const CQV_HullPoint& p : copy) {
        chain.push_back(p);
        while (chain.size() >= 3) {
            const CQV_HullPoint& l = chain[chain.size() - 1];
            const CQV_HullPoint& m = chain[chain.size() - 2];
            const CQV_HullPoint& f = chain[chain.size() - 3];
            const Wide turn = (Wide(m.y) - l.y) * (Wide(f.x) - l.x) - (Wide(f.y) - l.y) * (Wide(m.x) - l.x);
            if (turn * sign > 0)
                break;
            chain.erase(chain.end() - 2);
        }
    }
}

}  // namespace

void CQV_ConvexHull::Clear()
{
    m_Result.clear();
    m_Input.clear();
    m_A = {};
    m_B = {};
    m_UpperCandidates.clear();
    m_LowerCandidates.clear();
    m_LowerChain.clear();
    m_UpperChain.clear();
}

void CQV_ConvexHull::AddPoint(int32_t x, int32_t y)
{
    m_Input.push_back({x, y});
}

void CQV_ConvexHull::SplitPoints()
{
    if (m_Input.empty())
        return;
    std::sort(m_Input.begin(), m_Input.end(), [](const CQV_HullPoint& p, const CQV_HullPoint& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    m_A = m_Input.front();
    m_B = m_Input.back();
    // A single point is both ends and is removed once.
    m_Input.erase(m_Input.begin());
    if (!m_Input.empty())
        m_Input.pop_back();
    for (const CQV_HullPoint& p : m_Input) {
        const Wide left = (Wide(p.y) - m_B.y) * (Wide(m_A.x) - m_B.x);
        const Wide right = (Wide(m_A.y) - m_B.y) * (Wide(p.x) - m_B.x);
        (left < right ? m_UpperCandidates : m_LowerCandidates).push_back(p);
    }
}

void CQV_ConvexHull::BuildChains()
{
    BuildChain(m_LowerCandidates, m_A, m_B, 1, m_LowerChain);
    BuildChain(m_UpperCandidates, m_A, m_B, -1, m_UpperChain);
}

void CQV_ConvexHull::CollectHull()
{
    m_Result.insert(m_Result.end(), m_LowerChain.begin(), m_LowerChain.end());
    if (m_UpperChain.size() > 2)
        m_Result.insert(m_Result.end(), m_UpperChain.rbegin() + 1, m_UpperChain.rend() - 1);
}
