#include "app/ui/canvas/CQV_MivoMatSceneIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/document/CQV_MivoObject.h"
#include "app/document/Mivo_InParts.h"
#include "app/document/Mivo_PrefetchFields.h"

namespace {

// A unit meeting more cells than this is kept aside and met by every query.
constexpr long kLargeUnitCells = 256;
constexpr long kMaxGridSide = 1024;
// Units set aside after moves before the grid is made again: a query tests each.
constexpr size_t kMinLooseUnits = 512;

bool Usable(const CQV_Rect<double>& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
           r.right >= r.left && r.bottom >= r.top;
}

void Unite(CQV_Rect<double>& into, const CQV_Rect<double>& r)
{
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// What the unit may paint: its bounds, the companions drawn in its place, and the
// stroke with mitred corners around them. A box that cannot be trusted is infinite.
CQV_Rect<double> PaintBox(const CQV_MivoObject* o)
{
    constexpr double kInf = 1e300;
    const CQV_Rect<double> everywhere(-kInf, -kInf, kInf, kInf);
    CQV_Rect<double> box = o->m_Bounds;
    if (!Usable(box))
        return everywhere;
    for (const CQV_MivoObject* c : {o->m_pRhinestone, o->m_pLattice, o->m_pLineFill, o->m_pPierce, o->m_pShadowOutline}) {
        if (!c)
            continue;
        if (!Usable(c->m_Bounds))
            return everywhere;
        Unite(box, c->m_Bounds);
    }
    const double w = std::isfinite(o->m_StrokeWidth) ? std::fabs(o->m_StrokeWidth) : 0.0;
    const double pad = std::max(1.0, w) * 5.0 + 2.0;
    return CQV_Rect<double>(box.left - pad, box.top - pad, box.right + pad, box.bottom + pad);
}

// What the walks below and PaintBox read of an object, asked for a few objects ahead:
// the objects lie apart in memory, and a walk over thousands waits on each in turn.
void PrefetchPaintBox(const CQV_MivoObject* o)
{
    Mivo_PrefetchFields(o, &o->m_StrokeWidth, &o->m_Bounds, &o->m_Visible, &o->m_pShadowOutline, &o->m_pLattice,
                        &o->m_Children);
}

void Collect(CQV_MivoObject* o, std::vector<CQV_MivoMatSceneIndex::Unit>& out)
{
    if (!o || !o->IsVisible())
        return;
    int32_t clip = 0;
    if (!o->m_Children.empty())
        o->GetClip(&clip);
    // The mat draws a clipping or masking group as one; it walks into any other.
    if (o->m_Children.empty() || clip == 1 || clip == 2) {
        out.push_back({o, PaintBox(o)});
        return;
    }
    for (CQV_MivoObject* c : o->m_Children)
        Collect(c, out);
}

using MovedUnits = std::vector<std::pair<uint32_t, CQV_Rect<double>>>;

// A long list of children that are each a visible leaf standing at its place among the
// units from at on, matched in parts on a few threads (each reads only its children and
// their units): the units whose box changed are added to moved, in order, and true comes
// back. False, with nothing added, when any child is not such a leaf at its place: the
// walk below then takes the list one child at a time.
bool MatchLeavesInParts(const std::vector<CQV_MivoObject*>& children,
                        const std::vector<CQV_MivoMatSceneIndex::Unit>& units, size_t at, MovedUnits& moved)
{
    const size_t n = children.size();
    const unsigned parts = Mivo_PartCount(n);
    if (parts < 2 || at + n > units.size())
        return false;
    std::vector<MovedUnits> found(parts);
    std::vector<char> leaves(parts, 1);
    Mivo_RunInParts(n, parts, [&](unsigned part, size_t from, size_t to) {
        for (size_t k = from; k < to && leaves[part]; ++k) {
            if (k + kMivoPrefetchAhead < to)
                PrefetchPaintBox(children[k + kMivoPrefetchAhead]);
            const CQV_MivoObject* c = children[k];
            if (!c || !c->m_Children.empty() || !c->IsVisible() || units[at + k].object != c) {
                leaves[part] = 0;
                break;
            }
            const CQV_Rect<double> box = PaintBox(c);
            if (!(box == units[at + k].box))
                found[part].emplace_back(uint32_t(at + k), box);
        }
    });
    if (std::find(leaves.begin(), leaves.end(), 0) != leaves.end())
        return false;
    for (const MovedUnits& part : found)
        moved.insert(moved.end(), part.begin(), part.end());
    return true;
}

// Walks the tree as Collect does against the units indexed, without copying them: false
// at the first unit that is not the one at its place; the units whose box changed are
// listed with their new boxes.
bool MatchUnits(CQV_MivoObject* o, const std::vector<CQV_MivoMatSceneIndex::Unit>& units, size_t& at,
                MovedUnits& moved)
{
    if (!o || !o->IsVisible())
        return true;
    int32_t clip = 0;
    if (!o->m_Children.empty())
        o->GetClip(&clip);
    if (o->m_Children.empty() || clip == 1 || clip == 2) {
        if (at >= units.size() || units[at].object != o)
            return false;
        const CQV_Rect<double> box = PaintBox(o);
        if (!(box == units[at].box))
            moved.emplace_back(uint32_t(at), box);
        ++at;
        return true;
    }
    const std::vector<CQV_MivoObject*>& children = o->m_Children;
    if (MatchLeavesInParts(children, units, at, moved)) {
        at += children.size();
        return true;
    }
    for (size_t k = 0; k < children.size(); ++k) {
        if (k + kMivoPrefetchAhead < children.size())
            PrefetchPaintBox(children[k + kMivoPrefetchAhead]);
        if (!MatchUnits(children[k], units, at, moved))
            return false;
    }
    return true;
}

} // namespace

void CQV_MivoMatSceneIndex::CollectUnits(CQV_MivoObject* root, std::vector<Unit>& out)
{
    out.clear();
    if (!root || !root->IsVisible())
        return;
    for (CQV_MivoObject* c : root->m_Children)
        Collect(c, out);
}

void CQV_MivoMatSceneIndex::Clear()
{
    m_Units.clear();
    m_CellStart.clear();
    m_CellItems.clear();
    m_Large.clear();
    m_Loose.clear();
    m_OffGrid.clear();
    m_Cols = m_Rows = 0;
    m_bBuilt = false;
}

void CQV_MivoMatSceneIndex::Build(CQV_MivoObject* root)
{
    CollectUnits(root, m_Units);
    BuildGrid();
    m_bBuilt = true;
}

bool CQV_MivoMatSceneIndex::CellRange(const CQV_Rect<double>& r, long* x0, long* y0, long* x1, long* y1) const
{
    if (m_Cols == 0 || r.right < m_Extent.left || r.left > m_Extent.right || r.bottom < m_Extent.top ||
        r.top > m_Extent.bottom)
        return false;
    auto cell = [](double v, double origin, double size, long n) {
        const double c = std::floor((v - origin) / size);
        return long(std::clamp(c, 0.0, double(n - 1)));
    };
    *x0 = cell(r.left, m_Extent.left, m_CellW, m_Cols);
    *x1 = cell(r.right, m_Extent.left, m_CellW, m_Cols);
    *y0 = cell(r.top, m_Extent.top, m_CellH, m_Rows);
    *y1 = cell(r.bottom, m_Extent.top, m_CellH, m_Rows);
    return true;
}

void CQV_MivoMatSceneIndex::BuildGrid()
{
    m_CellStart.clear();
    m_CellItems.clear();
    m_Large.clear();
    m_Loose.clear();
    m_OffGrid.assign(m_Units.size(), 0);
    m_Cols = m_Rows = 0;
    m_Seen.assign(m_Units.size(), 0);
    m_QueryStamp = 0;
    bool any = false;
    constexpr double kFar = 1e12;
    std::vector<double> sides;
    sides.reserve(m_Units.size());
    for (const Unit& u : m_Units) {
        if (u.box.left < -kFar || u.box.right > kFar || u.box.top < -kFar || u.box.bottom > kFar)
            continue;
        if (!any)
            m_Extent = u.box;
        else
            Unite(m_Extent, u.box);
        any = true;
        sides.push_back(std::max(u.box.Width(), u.box.Height()));
    }
    if (!any) {
        for (uint32_t i = 0; i < m_Units.size(); ++i) {
            m_Large.push_back(i);
            m_OffGrid[i] = 1;
        }
        return;
    }
    // About one unit a cell, and cells no smaller than the usual unit: a unit over many
    // small cells is listed in each, and making the grid and a query over a wide view
    // pass every listing (a dense page of small shapes listed each in 50 cells or more).
    const double w = std::max(1.0, m_Extent.Width()), h = std::max(1.0, m_Extent.Height());
    const double cells = std::max(1.0, double(m_Units.size()));
    auto middle = sides.begin() + long(sides.size() / 2);
    std::nth_element(sides.begin(), middle, sides.end());
    const double side = std::max(std::sqrt(w * h / cells), *middle);
    m_Cols = std::clamp(long(std::ceil(w / side)), 1L, kMaxGridSide);
    m_Rows = std::clamp(long(std::ceil(h / side)), 1L, kMaxGridSide);
    m_CellW = w / double(m_Cols);
    m_CellH = h / double(m_Rows);
    const size_t nCells = size_t(m_Cols * m_Rows);
    std::vector<uint32_t> counts(nCells + 1, 0);
    std::vector<uint8_t> large(m_Units.size(), 0);
    for (uint32_t i = 0; i < m_Units.size(); ++i) {
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!CellRange(m_Units[i].box, &x0, &y0, &x1, &y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kLargeUnitCells) {
            large[i] = 1;
            m_OffGrid[i] = 1;
            m_Large.push_back(i);
            continue;
        }
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                ++counts[size_t(y * m_Cols + x)];
    }
    m_CellStart.assign(nCells + 1, 0);
    for (size_t c = 0; c < nCells; ++c)
        m_CellStart[c + 1] = m_CellStart[c] + counts[c];
    m_CellItems.resize(m_CellStart[nCells]);
    std::vector<uint32_t> fill(m_CellStart.begin(), m_CellStart.end() - 1);
    for (uint32_t i = 0; i < m_Units.size(); ++i) {
        if (large[i])
            continue;
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        CellRange(m_Units[i].box, &x0, &y0, &x1, &y1);
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                m_CellItems[fill[size_t(y * m_Cols + x)]++] = i;
    }
}

template <class Take>
void CQV_MivoMatSceneIndex::Visit(const CQV_Rect<double>& r, Take take) const
{
    auto meets = [&r](const CQV_Rect<double>& b) {
        return b.left <= r.right && b.right >= r.left && b.top <= r.bottom && b.bottom >= r.top;
    };
    // A rectangle over the whole extent takes every unit in order, without the grid.
    if (m_Cols == 0 || (r.left <= m_Extent.left && r.top <= m_Extent.top && r.right >= m_Extent.right &&
                        r.bottom >= m_Extent.bottom)) {
        for (uint32_t i = 0; i < m_Units.size(); ++i)
            if (meets(m_Units[i].box) && !take(i))
                return;
        return;
    }
    if (++m_QueryStamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_QueryStamp = 1;
    }
    for (const std::vector<uint32_t>* aside : {&m_Large, &m_Loose})
        for (uint32_t i : *aside)
            if (m_Seen[i] != m_QueryStamp && meets(m_Units[i].box)) {
                m_Seen[i] = m_QueryStamp;
                if (!take(i))
                    return;
            }
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CellRange(r, &x0, &y0, &x1, &y1))
        return;
    for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) {
            const size_t c = size_t(y * m_Cols + x);
            for (uint32_t k = m_CellStart[c]; k < m_CellStart[c + 1]; ++k) {
                const uint32_t i = m_CellItems[k];
                if (m_Seen[i] != m_QueryStamp && meets(m_Units[i].box)) {
                    m_Seen[i] = m_QueryStamp;
                    if (!take(i))
                        return;
                }
            }
        }
}

void CQV_MivoMatSceneIndex::Query(const CQV_Rect<double>& r, std::vector<uint32_t>& out) const
{
    out.clear();
    Visit(r, [&out](uint32_t i) {
        out.push_back(i);
        return true;
    });
    std::sort(out.begin(), out.end());
}

bool CQV_MivoMatSceneIndex::MeetsMoreThan(const CQV_Rect<double>& r, size_t most) const
{
    size_t n = 0;
    Visit(r, [&n, most](uint32_t) { return ++n <= most; });
    return n > most;
}

bool CQV_MivoMatSceneIndex::TakeMoves(CQV_MivoObject* root, std::vector<CQV_Rect<double>>& changed)
{
    if (!m_bBuilt)
        return false;
    MovedUnits moved;
    size_t at = 0;
    if (root && root->IsVisible()) {
        if (MatchLeavesInParts(root->m_Children, m_Units, 0, moved))
            at = root->m_Children.size();
        else
            for (CQV_MivoObject* c : root->m_Children)
                if (!MatchUnits(c, m_Units, at, moved))
                    return false;
    }
    if (at != m_Units.size())
        return false;
    if (moved.empty())
        return true;
    for (const auto& [i, box] : moved) {
        changed.push_back(m_Units[i].box);
        changed.push_back(box);
        m_Units[i].box = box;
    }
    // A few moved units leave the grid as it is; many make it again.
    const size_t most = std::max(kMinLooseUnits, m_Units.size() / 16);
    if (m_Cols == 0 || m_OffGrid.size() != m_Units.size() || m_Loose.size() + moved.size() > most) {
        BuildGrid();
        return true;
    }
    for (const auto& [i, box] : moved)
        if (m_OffGrid[i] == 0) {
            m_OffGrid[i] = 2;
            m_Loose.push_back(i);
        }
    return true;
}
