// The cut-order sorter.

#include "app/cutting/drivers/CUT_SORTER_LIST.h"

#include <algorithm>
#include <cmath>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/drivers/CQV_MivoSubPathCutOutput.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"

size_t g_nSorterGridFrom = 256;
size_t g_nSorterNearestGridFrom = 64;

namespace {

bool SorterBoxInside(const double* inner, const double* outer)
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

void SorterUnionOf(const CUT_SORTER_LIST& list, double* box)
{
    if (list.m_Entries.empty()) {
        box[0] = box[1] = box[2] = box[3] = 0.0;
        return;
    }
    for (int i = 0; i < 4; ++i)
        box[i] = list.m_Entries[0]->m_Box[i];
    for (const CQV_MivoCutObjectSorterEntry* e : list.m_Entries) {
        box[0] = std::min(box[0], e->m_Box[0]);
        box[1] = std::min(box[1], e->m_Box[1]);
        box[2] = std::max(box[2], e->m_Box[2]);
        box[3] = std::max(box[3], e->m_Box[3]);
    }
}

// Drops the scan slots and the grids over them, for a list whose order changed.
void SorterDropScan(CUT_SORTER_LIST* list)
{
    list->m_Scan.clear();
    list->m_nScanEmpty = 0;
    if (CUT_SORTER_GRIDS* grids = list->m_pGrids.get())
        for (CUT_SORTER_GRID* grid : {&grids->paths, &grids->groups}) {
            grid->indexed = 0;
            grid->cell = 0.0;
        }
}

// Takes the entry out of its list. Its scan slot is emptied rather than cut out, so
// that the slots after it, and the grids that name them by place, stay as they are:
// cutting the scan there had the next insertion read the whole list again.
void SorterDetach(CQV_MivoCutObjectSorterEntry* entry)
{
    CUT_SORTER_LIST* from = entry->m_pList;
    if (!from)
        return;
    auto it = std::find(from->m_Entries.begin(), from->m_Entries.end(), entry);
    if (it != from->m_Entries.end()) {
        const size_t at = static_cast<size_t>(it - from->m_Entries.begin());
        std::vector<CUT_SORTER_SLOT>& scan = from->m_Scan;
        const size_t slot = entry->m_nScanSlot;
        if (slot < scan.size() && scan[slot].entry == entry) {
            scan[slot].entry = nullptr;
            ++from->m_nScanEmpty;
        } else if (from->m_nScanEmpty > scan.size() || at < scan.size() - from->m_nScanEmpty) {
            // A slot that should be there is not: the scan is out of step with the list.
            SorterDropScan(from);
        }
        from->m_Entries.erase(it);
    }
    entry->m_pList = nullptr;
    entry->m_nScanSlot = SIZE_MAX;
}

// The bounds an entry's box test allows another's to reach: each edge 21 units out.
inline void SorterGrownBounds(const double* a, double* out)
{
    out[0] = a[0] - 21.0;
    out[1] = a[1] - 21.0;
    out[2] = a[2] + 21.0;
    out[3] = a[3] + 21.0;
}

// Whether two path boxes lie apart, as the sub-paths' containment test finds before it
// flattens anything: neither path then holds a node of the other.
inline bool SorterBoxesApart(const double* a, const double* b)
{
    constexpr double kApart = 1e-6;
    return (b[0] > a[2] + kApart) | (a[0] > b[2] + kApart) | (b[1] > a[3] + kApart) | (a[1] > b[3] + kApart);
}

// The negation of the entries' box test against the holder's grown bounds, evaluated
// in full so that it compiles without branches.
inline bool SorterBoundsMayContain(const double* grown, const double* b)
{
    return !((b[0] < grown[0]) | (b[1] < grown[1]) | (b[2] > grown[2]) | (b[3] > grown[3]));
}

// Brings the scan slots up to the whole list. Slots the list no longer matches (it
// was changed from outside) are read again, as is a scan more than half empty.
const std::vector<CUT_SORTER_SLOT>& SorterScanSlots(CUT_SORTER_LIST* list)
{
    std::vector<CUT_SORTER_SLOT>& scan = list->m_Scan;
    const std::vector<CQV_MivoCutObjectSorterEntry*>& entries = list->m_Entries;
    // The sorter keeps the live slots in step with the list wherever it changes it, so
    // a run whose last entry still has its slot is whole.
    bool whole = list->m_nScanEmpty <= scan.size();
    const size_t live = whole ? scan.size() - list->m_nScanEmpty : 0;
    if (whole && live > 0) {
        const CQV_MivoCutObjectSorterEntry* e = live <= entries.size() ? entries[live - 1] : nullptr;
        whole = e && e->m_nScanSlot < scan.size() && scan[e->m_nScanSlot].entry == e;
    }
    if (!whole || (list->m_nScanEmpty > 64 && 2 * list->m_nScanEmpty > scan.size()))
        SorterDropScan(list);
    for (size_t i = scan.size() - list->m_nScanEmpty; i < entries.size(); ++i) {
        CQV_MivoCutObjectSorterEntry* e = entries[i];
        CUT_SORTER_SLOT slot;
        std::copy(e->m_PathBounds, e->m_PathBounds + 4, slot.box);
        SorterGrownBounds(slot.box, slot.grown);
        std::copy(e->m_Box, e->m_Box + 4, slot.outer);
        slot.entry = e;
        slot.hasPath = e->m_pSubPath != nullptr;
        slot.pointed = slot.hasPath && e->m_bHasNodes;
        slot.group = e->GetKind() == 1;
        e->m_nScanSlot = scan.size();
        scan.push_back(slot);
    }
    return scan;
}

// ---- the grid over the scan slots

// A box over more cells than this is read by every insertion instead.
constexpr int64_t kSorterGridMaxCells = 64;

struct SorterCellRange {
    int64_t x0, y0, x1, y1;
    bool ok;
};

SorterCellRange SorterCellsOf(const CUT_SORTER_GRID& grid, const double* box)
{
    SorterCellRange r{0, 0, -1, -1, false};
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(box[i]) || std::fabs(box[i]) > 1e12)
            return r;
    r.x0 = static_cast<int64_t>(std::floor(box[0] / grid.cell));
    r.y0 = static_cast<int64_t>(std::floor(box[1] / grid.cell));
    r.x1 = static_cast<int64_t>(std::floor(box[2] / grid.cell));
    r.y1 = static_cast<int64_t>(std::floor(box[3] / grid.cell));
    r.ok = r.x0 <= r.x1 && r.y0 <= r.y1 && (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) <= kSorterGridMaxCells;
    return r;
}

constexpr uint32_t kSorterNoNode = UINT32_MAX;

// A cell outside the grid's range stands for the border cell nearest it, so that two
// boxes that share a cell still share one.
size_t SorterCellIndex(const CUT_SORTER_GRID& grid, int64_t x, int64_t y)
{
    x = std::clamp<int64_t>(x - grid.x0, 0, grid.w - 1);
    y = std::clamp<int64_t>(y - grid.y0, 0, grid.h - 1);
    return static_cast<size_t>(y * grid.w + x);
}

void SorterCellPush(CUT_SORTER_GRID& grid, size_t cell, uint32_t slot, const double* box)
{
    const auto node = static_cast<uint32_t>(grid.nodes.size());
    grid.nodes.push_back({{box[0], box[1], box[2], box[3]}, slot, kSorterNoNode});
    if (grid.tail[cell] == kSorterNoNode)
        grid.head[cell] = node;
    else
        grid.nodes[grid.tail[cell]].next = node;
    grid.tail[cell] = node;
}

// Which boxes a grid holds: the paths' own for a path insertion, the group entries'
// for a group insertion (only a group can take or be taken by a group).
enum class SorterGridKind { Paths, Groups };

const double* SorterGridBox(const CUT_SORTER_SLOT& slot, SorterGridKind kind)
{
    return kind == SorterGridKind::Paths ? slot.box : slot.outer;
}

void SorterGridAdd(CUT_SORTER_GRID& grid, const CUT_SORTER_SLOT& slot, uint32_t index, SorterGridKind kind)
{
    if (!slot.entry || (kind == SorterGridKind::Groups && !slot.group))
        return;
    const double* box = SorterGridBox(slot, kind);
    const SorterCellRange r = SorterCellsOf(grid, box);
    if ((kind == SorterGridKind::Paths && !slot.hasPath) || !r.ok) {
        grid.always.push_back(index);
        return;
    }
    // Clamped to the range, a box may name a border cell more than once: once is enough.
    for (int64_t y = r.y0; y <= r.y1; ++y)
        for (int64_t x = r.x0; x <= r.x1; ++x)
            if (const size_t cell = SorterCellIndex(grid, x, y);
                grid.tail[cell] == kSorterNoNode || grid.nodes[grid.tail[cell]].slot != index)
                SorterCellPush(grid, cell, index, box);
}

// The cells' range: the boxes' span, in cells of at least the given side; a span
// that would need many more cells than there are slots takes larger cells.
void SorterGridPlace(CUT_SORTER_GRID& grid, const std::vector<CUT_SORTER_SLOT>& scan, const double* extent,
                     SorterGridKind kind)
{
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    // The span the filler announced, when it is a finite box.
    bool spanned = extent[0] <= extent[2] && extent[1] <= extent[3];
    for (int i = 0; i < 4; ++i)
        spanned = spanned && std::isfinite(extent[i]) && std::fabs(extent[i]) <= 1e12;
    if (spanned) {
        lo[0] = extent[0];
        lo[1] = extent[1];
        hi[0] = extent[2];
        hi[1] = extent[3];
    }
    for (const CUT_SORTER_SLOT& slot : scan) {
        const double* box = SorterGridBox(slot, kind);
        if (!slot.entry || !SorterCellsOf(grid, box).ok)
            continue;
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], box[a]);
            hi[a] = std::max(hi[a], box[a + 2]);
        }
    }
    if (!(lo[0] <= hi[0]) || !(lo[1] <= hi[1]))
        lo[0] = lo[1] = hi[0] = hi[1] = 0.0;
    const double most = 4.0 * static_cast<double>(scan.size()) + 4096.0;
    const double area = (hi[0] - lo[0] + grid.cell) * (hi[1] - lo[1] + grid.cell) / (grid.cell * grid.cell);
    if (area > most)
        grid.cell *= std::sqrt(area / most);
    grid.x0 = static_cast<int64_t>(std::floor(lo[0] / grid.cell));
    grid.y0 = static_cast<int64_t>(std::floor(lo[1] / grid.cell));
    grid.w = static_cast<int64_t>(std::floor(hi[0] / grid.cell)) - grid.x0 + 1;
    grid.h = static_cast<int64_t>(std::floor(hi[1] / grid.cell)) - grid.y0 + 1;
    grid.head.assign(static_cast<size_t>(grid.w * grid.h), kSorterNoNode);
    grid.tail.assign(grid.head.size(), kSorterNoNode);
    grid.nodes.clear();
}

// Brings the grid up to the scan slots; false while the list is too short for one.
// The cell size follows the boxes: twice the median side, chosen again each
// time the list has doubled, so a cell holds a few boxes whatever their size.
bool SorterGridUpdate(CUT_SORTER_LIST* list, SorterGridKind kind)
{
    if (!list->m_pGrids) {
        if (list->m_Scan.size() < g_nSorterGridFrom)
            return false;
        list->m_pGrids = std::make_unique<CUT_SORTER_GRIDS>();
    }
    CUT_SORTER_GRID& grid = kind == SorterGridKind::Paths ? list->m_pGrids->paths : list->m_pGrids->groups;
    const std::vector<CUT_SORTER_SLOT>& scan = list->m_Scan;
    if (grid.indexed > scan.size() || (grid.cell > 0.0 && scan.size() >= 2 * grid.builtAt)) {
        grid.cell = 0.0;
        grid.indexed = 0;
    }
    if (scan.size() < g_nSorterGridFrom)
        return false;
    if (grid.cell <= 0.0) {
        std::vector<double> sides;
        sides.reserve(scan.size());
        for (const CUT_SORTER_SLOT& slot : scan) {
            if (!slot.entry)
                continue;
            const double* box = SorterGridBox(slot, kind);
            const double side = std::max(box[2] - box[0], box[3] - box[1]);
            if (std::isfinite(side) && side > 0.0)
                sides.push_back(side);
        }
        double median = 1.0;
        if (!sides.empty()) {
            auto at = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2);
            std::nth_element(sides.begin(), at, sides.end());
            median = *at;
        }
        grid.cell = std::max(2.0 * median, 1.0);
        SorterGridPlace(grid, scan, list->m_Extent, kind);
        grid.builtAt = scan.size();
        grid.always.clear();
        grid.indexed = 0;
    }
    for (; grid.indexed < scan.size(); ++grid.indexed)
        SorterGridAdd(grid, scan[grid.indexed], static_cast<uint32_t>(grid.indexed), kind);
    return true;
}

// The slots whose boxes may meet the box, in list order; false when the box is spread
// too wide for the grid (the caller reads every slot then). With `heldBy` (a path's own
// bounds, `box` being them grown) a gridded path is offered only when the box tests
// leave it a chance to hold that path or be held by it.
bool SorterGridNear(CUT_SORTER_LIST* list, SorterGridKind kind, const double* box, const double* heldBy,
                    std::vector<uint32_t>& out)
{
    CUT_SORTER_GRID& grid = kind == SorterGridKind::Paths ? list->m_pGrids->paths : list->m_pGrids->groups;
    const SorterCellRange r = SorterCellsOf(grid, box);
    if (!r.ok)
        return false;
    out.assign(grid.always.begin(), grid.always.end());
    const int64_t xa = std::clamp<int64_t>(r.x0, grid.x0, grid.x0 + grid.w - 1);
    const int64_t xb = std::clamp<int64_t>(r.x1, grid.x0, grid.x0 + grid.w - 1);
    const int64_t ya = std::clamp<int64_t>(r.y0, grid.y0, grid.y0 + grid.h - 1);
    const int64_t yb = std::clamp<int64_t>(r.y1, grid.y0, grid.y0 + grid.h - 1);
    for (int64_t y = ya; y <= yb; ++y)
        for (int64_t x = xa; x <= xb; ++x)
            for (uint32_t n = grid.head[SorterCellIndex(grid, x, y)]; n != kSorterNoNode;) {
                const CUT_SORTER_GRID::Node& node = grid.nodes[n];
                n = node.next;
                if (heldBy) {
                    double grown[4];
                    SorterGrownBounds(node.box, grown);
                    if (!(SorterBoundsMayContain(box, node.box) || SorterBoundsMayContain(grown, heldBy)))
                        continue;
                }
                out.push_back(node.slot);
            }
    // A box over several cells is met once per cell.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

void SorterAttach(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* entry)
{
    SorterDetach(entry);
    list->m_Entries.push_back(entry);
    entry->m_pList = list;
}

// Moves every candidate (entries of the list, in list order) that the new entry
// contains under it.
bool SorterMoveContainedOf(const std::vector<CQV_MivoCutObjectSorterEntry*>& candidates,
                           CQV_MivoCutObjectSorterEntry* newEntry, bool compoundsOnly)
{
    std::vector<CQV_MivoCutObjectSorterEntry*> moving;
    for (CQV_MivoCutObjectSorterEntry* e : candidates) {
        if (e == newEntry || (compoundsOnly && e->GetKind() != 1))
            continue;
        if (!compoundsOnly && newEntry->m_pSubPath && e->m_pSubPath && newEntry->CannotContain(e))
            continue;
        if (newEntry->Contains(e))
            moving.push_back(e);
    }
    for (CQV_MivoCutObjectSorterEntry* e : moving)
        SorterAttach(&newEntry->m_Children, e);
    return !moving.empty();
}

bool SorterMoveContained(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* newEntry, bool compoundsOnly)
{
    const std::vector<CQV_MivoCutObjectSorterEntry*> entries = list->m_Entries;
    return SorterMoveContainedOf(entries, newEntry, compoundsOnly);
}

// Offsets of the box distance, untruncated and signed.
inline void SorterBoxDelta(const double* a, const double* b, double& dx, double& dy)
{
    auto pick = [](double p, double q) { return std::fabs(q) <= std::fabs(p) ? q : p; };
    const bool right = b[0] >= a[2];
    const bool left = a[0] >= b[2];
    if (right || left) {
        dx = right ? a[2] - b[0] : a[0] - b[2];
        if (b[1] >= a[3])
            dy = a[3] - b[1];
        else if (a[1] >= b[3])
            dy = a[1] - b[3];
        else
            dy = pick(a[1] - b[1], a[3] - b[3]);
    } else {
        dx = pick(a[0] - b[0], a[2] - b[2]);
        dy = b[1] >= a[3] ? a[3] - b[1] : a[1] - b[3];
    }
}

int64_t SorterTruncatedOffset(double v)
{
    const double t = std::trunc(std::fabs(v));
    return std::isfinite(t) && t < 9.0e18 ? static_cast<int64_t>(t) : INT64_MAX;
}

void SorterClearVisited(CUT_SORTER_LIST* list)
{
    for (CQV_MivoCutObjectSorterEntry* e : list->m_Entries) {
        e->m_bDone = false;
        SorterClearVisited(&e->m_Children);
    }
}

using SorterEntries = std::vector<CQV_MivoCutObjectSorterEntry*>;

// Two paths of very many nodes would take the product of their sizes to test point by
// point (two coincident outlines of a million tiny segments never finish). Beyond this
// many node pairs the inner path is tested at an even sample of its nodes.
constexpr size_t kSorterExactPairLimit = 4000000;
constexpr size_t kSorterSampledNodes = 64;

bool SorterPointInside(const std::vector<CQV_MivoPoint*>& polygon, double x, double y)
{
    bool inside = false;
    const CQV_MivoPoint* prev = polygon.back();
    for (const CQV_MivoPoint* cur : polygon) {
        if (((cur->y <= y && y < prev->y) || (prev->y <= y && y < cur->y)) &&
            x < (y - cur->y) * (prev->x - cur->x) / (prev->y - cur->y) + cur->x)
            inside = !inside;
        prev = cur;
    }
    return inside;
}

// The containment test of the document model on a sample of the inner path's nodes.
bool SorterContainsSampled(const CQV_MivoSubPath* outer, CQV_MivoSubPath* inner)
{
    if (!outer->IsClosed())
        return false;
    const CQV_Rect<double>& a = outer->m_CurveBounds;
    const CQV_Rect<double>& b = inner->m_CurveBounds;
    if (!(b.left >= a.left && b.top >= a.top && b.right <= a.right && b.bottom <= a.bottom)) {
        const double diffs[4] = {a.left - b.left, a.right - b.right, a.top - b.top, a.bottom - b.bottom};
        for (double d : diffs)
            if (std::fabs(std::trunc(d)) > 20.0)
                return false;
    }
    std::vector<CQV_MivoPoint*> polygon;
    outer->FlattenToPoints(polygon, false, 5.0, 1.0);
    bool inside = !polygon.empty();
    const size_t n = inner->m_Points.size();
    const size_t step = std::max<size_t>(1, n / kSorterSampledNodes);
    for (size_t i = 0; inside && i < n; i += step) {
        const CQV_MivoPoint* p = inner->m_Points[i];
        if (!p->IsControlPoint())
            inside = SorterPointInside(polygon, p->x, p->y);
    }
    FreePointList(polygon);
    if (inside)
        inner->m_State = 2;
    return inside;
}

// Whether a box replaces the best start box so far. Rows: the band edge (top or
// bottom) comes first by more than the tolerance, or, within the tolerance, the side
// edge (left or right) comes first. Columns: the side edge alone. Ties keep the best.
template <int BandEdge, int SideEdge, bool SmallerFirst>
bool SorterBoxStartsBefore(const double* e, const double* best, double tolerance)
{
    auto before = [](double a, double b) { return SmallerFirst ? a < b : a > b; };
    if constexpr (BandEdge < 0) {
        return before(e[SideEdge], best[SideEdge]);
    } else {
        const double d = std::trunc(std::fabs(e[BandEdge] - best[BandEdge]));
        return (before(e[BandEdge], best[BandEdge]) && d >= tolerance) ||
               (d < tolerance && before(e[SideEdge], best[SideEdge]));
    }
}

template <int BandEdge, int SideEdge, bool SmallerFirst>
bool SorterStartsBefore(const CQV_MivoCutObjectSorterEntry* e, const CQV_MivoCutObjectSorterEntry* best,
                        double tolerance)
{
    return SorterBoxStartsBefore<BandEdge, SideEdge, SmallerFirst>(e->m_Box, best->m_Box, tolerance);
}

using SorterStartTest = bool (*)(const CQV_MivoCutObjectSorterEntry*, const CQV_MivoCutObjectSorterEntry*, double);
constexpr SorterStartTest kSorterTopLeft = SorterStartsBefore<1, 0, true>;
constexpr SorterStartTest kSorterBottomRight = SorterStartsBefore<3, 2, false>;
constexpr SorterStartTest kSorterLeftmost = SorterStartsBefore<-1, 0, true>;
constexpr SorterStartTest kSorterRightmost = SorterStartsBefore<-1, 2, false>;

CQV_MivoCutObjectSorterEntry* SorterFindStart(const SorterEntries& entries, double tolerance, SorterStartTest test)
{
    CQV_MivoCutObjectSorterEntry* best = nullptr;
    for (CQV_MivoCutObjectSorterEntry* e : entries)
        if (!e->m_bDone && (!best || test(e, best, tolerance)))
            best = e;
    return best;
}

// The nearest box seen so far; a candidate must be strictly nearer. The square root
// is taken only for a candidate whose squared distance is smaller than the best's,
// which keeps the comparison on the rooted distances the walk is defined by.
struct SorterNearestSoFar {
    CQV_MivoCutObjectSorterEntry* best = nullptr;
    bool found = false;
    double distance = 999999999999.0;
    double squared = HUGE_VAL;
    double dx = 0.0, dy = 0.0;

    void Offer(CQV_MivoCutObjectSorterEntry* e, const double* box, const double* current)
    {
        // The offsets are never smaller than the gaps between the boxes, so a box
        // whose gaps alone reach the best distance cannot be strictly nearer.
        const double gx = std::max({0.0, box[0] - current[2], current[0] - box[2]});
        const double gy = std::max({0.0, box[1] - current[3], current[1] - box[3]});
        if (gx * gx + gy * gy >= squared)
            return;
        double ex = 0.0, ey = 0.0;
        SorterBoxDelta(box, current, ex, ey);
        const double sq = ex * ex + ey * ey;
        if (!(sq < squared))
            return;
        const double d = std::sqrt(sq);
        if (d < distance) {
            distance = d;
            squared = sq;
            best = e;
            found = true;
            dx = ex;
            dy = ey;
        }
    }
};

CQV_MivoCutObjectSorterEntry* SorterNearest(const SorterEntries& entries, const CQV_MivoCutObjectSorterEntry* current,
                                            int64_t* dx, int64_t* dy)
{
    SorterNearestSoFar nearest;
    for (CQV_MivoCutObjectSorterEntry* e : entries)
        if (!e->m_bDone && e != current)
            nearest.Offer(e, e->m_Box, current->m_Box);
    if (nearest.found && dx)
        *dx = SorterTruncatedOffset(nearest.dx);
    if (nearest.found && dy)
        *dy = SorterTruncatedOffset(nearest.dy);
    return nearest.best;
}

// One entry of an ordering pass: its box, packed so that each step of the walk
// reads one array. A taken entry's slot is emptied and the array closed up once
// half of it is empty, so list order is kept for the ties.
struct SorterWalkSlot {
    double box[4];
    CQV_MivoCutObjectSorterEntry* entry;
};

// The nearest live slot to a box, found through a grid over the slots' top-left
// corners, read ring by ring outwards from the box, so that only the cells about as
// far as the nearest distance are read. The offsets are never smaller than the gaps
// between the boxes, and a cell's corners bound the gaps of every box in it; a cell,
// or every ring beyond, whose bound exceeds the best distance cannot hold a nearer
// slot. Ties go to the slot first in list order, as a scan in list order gives.
// Slots much larger than most are kept apart and always read; a short list is
// read whole.
class SorterNearestIndex {
public:
    void Build(const std::vector<SorterWalkSlot>& slots)
    {
        m_Wide.clear();
        m_Head.clear();
        m_Next.assign(slots.size(), kSorterNoNode);
        m_bWhole = slots.size() < g_nSorterNearestGridFrom;
        if (m_bWhole)
            return;
        std::vector<double> sides;
        for (const SorterWalkSlot& s : slots)
            if (s.entry)
                sides.push_back(std::max(s.box[2] - s.box[0], s.box[3] - s.box[1]));
        double limit = 0.0, median = 1.0;
        if (!sides.empty()) {
            auto at = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() * 9 / 10);
            std::nth_element(sides.begin(), at, sides.end());
            limit = 2.0 * *at;
            auto mid = sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2);
            std::nth_element(sides.begin(), mid, sides.end());
            median = *mid;
        }
        m_fCell = std::max(2.0 * (std::isfinite(median) ? median : 1.0), 1.0);
        double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
        std::vector<size_t> kept;
        m_fMaxW = m_fMaxH = 0.0;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].entry)
                continue;
            const double* b = slots[i].box;
            const double w = b[2] - b[0], h = b[3] - b[1];
            // The bounds below hold for boxes whose corners are ordered and finite.
            if (!(w <= limit) || !(h <= limit) || !(w >= 0.0) || !(h >= 0.0) || !std::isfinite(b[0]) ||
                !std::isfinite(b[1]) || std::fabs(b[0]) > 1e12 || std::fabs(b[1]) > 1e12) {
                m_Wide.push_back(i);
                continue;
            }
            kept.push_back(i);
            m_fMaxW = std::max(m_fMaxW, w);
            m_fMaxH = std::max(m_fMaxH, h);
            lo[0] = std::min(lo[0], b[0]), lo[1] = std::min(lo[1], b[1]);
            hi[0] = std::max(hi[0], b[0]), hi[1] = std::max(hi[1], b[1]);
        }
        if (kept.empty()) {
            m_nW = m_nH = 0;
            return;
        }
        const double most = 4.0 * static_cast<double>(kept.size()) + 1024.0;
        const double area = (hi[0] - lo[0] + m_fCell) * (hi[1] - lo[1] + m_fCell) / (m_fCell * m_fCell);
        if (area > most)
            m_fCell *= std::sqrt(area / most);
        m_nX0 = static_cast<int64_t>(std::floor(lo[0] / m_fCell));
        m_nY0 = static_cast<int64_t>(std::floor(lo[1] / m_fCell));
        m_nW = static_cast<int64_t>(std::floor(hi[0] / m_fCell)) - m_nX0 + 1;
        m_nH = static_cast<int64_t>(std::floor(hi[1] / m_fCell)) - m_nY0 + 1;
        m_Head.assign(static_cast<size_t>(m_nW * m_nH), kSorterNoNode);
        // Pushed from the back, each cell's chain runs in list order.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const size_t cell = CellOf(slots[*it].box[0], slots[*it].box[1]);
            m_Next[*it] = m_Head[cell];
            m_Head[cell] = static_cast<uint32_t>(*it);
        }
        // Room for rounding in the bounds below: they may only ever be too low.
        m_fMaxW = m_fMaxW * (1.0 + 1e-9) + 1e-6;
        m_fMaxH = m_fMaxH * (1.0 + 1e-9) + 1e-6;
    }

    struct Found {
        size_t index = 0;
        bool found = false;
        double distance = 999999999999.0;
        double dx = 0.0, dy = 0.0;
    };

    Found Nearest(const std::vector<SorterWalkSlot>& slots, const double* current) const
    {
        Found best;
        auto offer = [&](size_t i) {
            double ex = 0.0, ey = 0.0;
            SorterBoxDelta(slots[i].box, current, ex, ey);
            const double d = std::sqrt(ex * ex + ey * ey);
            if (d < best.distance || (best.found && d == best.distance && i < best.index)) {
                best.index = i;
                best.found = true;
                best.distance = d;
                best.dx = ex;
                best.dy = ey;
            }
        };
        auto beyond = [&best](double gap) { return gap > best.distance * (1.0 + 1e-9) + 1e-6; };
        bool finite = true;
        for (int k = 0; k < 4; ++k)
            finite = finite && std::isfinite(current[k]) && std::fabs(current[k]) <= 1e12;
        if (m_bWhole || !finite || !(current[0] <= current[2]) || !(current[1] <= current[3])) {
            for (size_t i = 0; i < slots.size(); ++i)
                if (slots[i].entry)
                    offer(i);
            return best;
        }
        for (size_t i : m_Wide)
            if (slots[i].entry)
                offer(i);
        if (m_nW <= 0 || m_nH <= 0)
            return best;
        const int64_t hx = std::clamp<int64_t>(CellX(0.5 * (current[0] + current[2])), 0, m_nW - 1);
        const int64_t hy = std::clamp<int64_t>(CellY(0.5 * (current[1] + current[3])), 0, m_nH - 1);
        // The least gap along one axis to any box whose corner lies in cell column (or
        // row) i; the border cells hold the corners beyond the grid as well.
        auto gapAlong = [this](int64_t i, int64_t n, int64_t origin, double lo, double hi, double extent) {
            const double cellLo = i == 0 ? -HUGE_VAL : static_cast<double>(origin + i) * m_fCell;
            const double cellHi = i == n - 1 ? HUGE_VAL : static_cast<double>(origin + i + 1) * m_fCell;
            return std::max({0.0, cellLo - hi, lo - (cellHi + extent)});
        };
        for (int64_t r = 0;; ++r) {
            const int64_t xa = hx - r, xb = hx + r, ya = hy - r, yb = hy + r;
            for (int64_t y = std::max<int64_t>(ya, 0); y <= std::min(yb, m_nH - 1); ++y) {
                const bool edgeRow = y == ya || y == yb;
                for (int64_t x = std::max<int64_t>(xa, 0); x <= std::min(xb, m_nW - 1); ++x) {
                    if (!edgeRow && x != xa && x != xb)
                        continue;
                    const double gx = gapAlong(x, m_nW, m_nX0, current[0], current[2], m_fMaxW);
                    const double gy = gapAlong(y, m_nH, m_nY0, current[1], current[3], m_fMaxH);
                    if (best.found && beyond(std::sqrt(gx * gx + gy * gy)))
                        continue;
                    for (uint32_t n = m_Head[static_cast<size_t>(y * m_nW + x)]; n != kSorterNoNode; n = m_Next[n])
                        if (slots[n].entry)
                            offer(n);
                }
            }
            // Every cell outside this ring's square lies past one of its four sides.
            double outside = HUGE_VAL;
            if (xb + 1 <= m_nW - 1)
                outside = std::min(outside, gapAlong(xb + 1, m_nW, m_nX0, current[0], current[2], m_fMaxW));
            if (xa - 1 >= 0)
                outside = std::min(outside, gapAlong(xa - 1, m_nW, m_nX0, current[0], current[2], m_fMaxW));
            if (yb + 1 <= m_nH - 1)
                outside = std::min(outside, gapAlong(yb + 1, m_nH, m_nY0, current[1], current[3], m_fMaxH));
            if (ya - 1 >= 0)
                outside = std::min(outside, gapAlong(ya - 1, m_nH, m_nY0, current[1], current[3], m_fMaxH));
            if (outside == HUGE_VAL || (best.found && beyond(outside)))
                break;
        }
        return best;
    }

private:
    int64_t CellX(double x) const { return static_cast<int64_t>(std::floor(x / m_fCell)) - m_nX0; }
    int64_t CellY(double y) const { return static_cast<int64_t>(std::floor(y / m_fCell)) - m_nY0; }
    size_t CellOf(double x, double y) const
    {
        const int64_t cx = std::clamp<int64_t>(CellX(x), 0, m_nW - 1);
        const int64_t cy = std::clamp<int64_t>(CellY(y), 0, m_nH - 1);
        return static_cast<size_t>(cy * m_nW + cx);
    }

    std::vector<size_t> m_Wide;
    std::vector<uint32_t> m_Head, m_Next;  // per cell its first slot; per slot the next in its cell
    double m_fCell = 1.0, m_fMaxW = 0.0, m_fMaxH = 0.0;
    int64_t m_nX0 = 0, m_nY0 = 0, m_nW = 0, m_nH = 0;
    bool m_bWhole = true;
};

template <int BandEdge, int SideEdge, bool SmallerFirst>
void SorterOrderPass(CUT_SORTER_LIST* list, bool vertical, double limit)
{
    constexpr auto startsBefore = SorterBoxStartsBefore<BandEdge, SideEdge, SmallerFirst>;
    const size_t n = list->m_Entries.size();
    const double tolerance = list->m_fRowTolerance;
    CQV_MivoCutObjectSorterEntry* first =
        SorterFindStart(list->m_Entries, tolerance, SorterStartsBefore<BandEdge, SideEdge, SmallerFirst>);
    if (!first)
        return;
    std::vector<SorterWalkSlot> slots;
    slots.reserve(n);
    for (CQV_MivoCutObjectSorterEntry* e : list->m_Entries)
        if (!e->m_bDone && e != first) {
            SorterWalkSlot slot;
            std::copy(e->m_Box, e->m_Box + 4, slot.box);
            slot.entry = e;
            slots.push_back(slot);
        }
    size_t live = slots.size();
    // The row start is the last of the bests that a scan in list order runs through.
    // An entry that never was one of them takes no part in the result, so taking
    // it away changes nothing; taking one of them away rescans from its place on.
    std::vector<size_t> bests;
    auto scanFrom = [&](size_t from) {
        size_t best = bests.empty() ? slots.size() : bests.back();
        for (size_t i = from; i < slots.size(); ++i)
            if (slots[i].entry && (best == slots.size() || startsBefore(slots[i].box, slots[best].box, tolerance))) {
                best = i;
                bests.push_back(i);
            }
    };
    scanFrom(0);
    SorterEntries order;
    order.reserve(n);
    first->m_bDone = true;
    order.push_back(first);
    double current[4];
    std::copy(first->m_Box, first->m_Box + 4, current);
    SorterNearestIndex index;
    index.Build(slots);
    for (size_t step = 1; step < n; ++step) {
        const SorterNearestIndex::Found near = index.Nearest(slots, current);
        const size_t rowStart = bests.empty() ? slots.size() : bests.back();
        if (!near.found && rowStart == slots.size())
            return;
        size_t taken = 0;
        if (!near.found || rowStart == slots.size() || near.index == rowStart) {
            taken = near.found ? near.index : rowStart;
        } else {
            const double dRow = Mivo_SorterBoxDistance(slots[rowStart].box, current, nullptr, nullptr);
            const int64_t offset = SorterTruncatedOffset(vertical ? near.dy : near.dx);
            taken = (near.distance < dRow && static_cast<double>(offset) < limit) ? near.index : rowStart;
        }
        CQV_MivoCutObjectSorterEntry* entry = slots[taken].entry;
        std::copy(slots[taken].box, slots[taken].box + 4, current);
        entry->m_bDone = true;
        order.push_back(entry);
        slots[taken].entry = nullptr;
        if (--live * 2 < slots.size()) {
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const SorterWalkSlot& s) { return !s.entry; }),
                        slots.end());
            bests.clear();
            scanFrom(0);
            index.Build(slots);
        } else if (auto it = std::lower_bound(bests.begin(), bests.end(), taken);
                   it != bests.end() && *it == taken) {
            bests.erase(it, bests.end());
            scanFrom(taken + 1);
        }
    }
    list->m_Entries.swap(order);
    SorterDropScan(list);
}

} // namespace

CQV_MivoCutObjectSorterEntry::CQV_MivoCutObjectSorterEntry()
{
    Mivo_SorterListInit(&m_Children, this);
    m_Box[0] = 999999999.0;
    m_Box[1] = 999999999.0;
    m_Box[2] = -999999999.0;
    m_Box[3] = -99999999999.0;
}

CQV_MivoCutObjectSorterEntry::~CQV_MivoCutObjectSorterEntry() { Mivo_SorterListClear(&m_Children); }

bool CQV_MivoCutObjectSorterEntry::Contains(const CQV_MivoCutObjectSorterEntry* other) const
{
    if (!other || !m_pSubPath || !other->m_pSubPath || other == this)
        return false;
    // The sub-path test needs the other's box inside this one, each edge allowed
    // 20 units out; most pairs of a page fail here without flattening anything.
    if (CannotContain(other))
        return false;
    const size_t pairs = m_pSubPath->m_Points.size() * other->m_pSubPath->m_Points.size();
    if (pairs <= kSorterExactPairLimit)
        return m_pSubPath->Contains(other->m_pSubPath, true);
    return SorterContainsSampled(m_pSubPath, other->m_pSubPath);
}

bool CQV_MivoCutObjectSorterEntry::AdoptContained(CQV_MivoCutObjectSorterEntry* newChild, bool compoundsOnly)
{
    if (!SorterMoveContained(&m_Children, newChild, compoundsOnly))
        return false;
    SorterUnionOf(m_Children, m_Box);
    return true;
}

bool CQV_MivoCutObjectSorterEntry::InsertNested(CQV_MivoCutObjectSorterEntry* other)
{
    if (!other || !Contains(other))
        return false;
    for (CQV_MivoCutObjectSorterEntry* child : m_Children.m_Entries)
        if (child->InsertNested(other))
            return true;
    SorterAttach(&m_Children, other);
    AdoptContained(other, false);
    return true;
}

void CQV_MivoCutObjectSorterEntry::EmitChildren(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder,
                                                uint64_t flags)
{
    if (flags & 0x01)
        return;
    for (CQV_MivoCutObjectSorterEntry* child : m_Children.m_Entries)
        child->Emit(cutter, builder, flags);
}

bool CQV_MivoCutObjectSorterEntry::Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder,
                                        uint64_t flags)
{
    if (!builder)
        return true;
    if (m_nType == 1)
        builder->CutActionDraw();
    else if (m_nType == 2)
        builder->CutActionScore();
    else
        builder->CutActionCut();
    builder->ToolIndex(m_nTool);
    EmitChildren(cutter, builder, flags);
    if (m_pSubPath)
        Mivo_CutOutput(*m_pSubPath, cutter, builder);
    return true;
}

bool CQV_MivoCutObjectSorterEntry::InitFromSubPath(CQV_MivoSubPath* subPath)
{
    if (!subPath)
        return false;
    m_pSubPath = subPath;
    if (m_pList)
        SorterDropScan(m_pList);
    subPath->UpdateCurveBounds();
    const CQV_Rect<double>& b = subPath->m_CurveBounds;
    m_Box[0] = b.left;
    m_Box[1] = b.top;
    m_Box[2] = b.right;
    m_Box[3] = b.bottom;
    std::copy(m_Box, m_Box + 4, m_PathBounds);
    m_bHasNodes = !subPath->m_Points.empty();
    return true;
}

void CQV_MivoCutObjectSorterEntry::OrderChildren(const CUT_PATH_LIST* options, int64_t depth)
{
    Mivo_SorterListOrder(&m_Children, options, depth);
}

void CQV_MivoCutObjectSorterEntry::GetObjectName(CQV_String& out) const
{
    out = CQV_String();
    if (!m_pSubPath)
        return;
    const CQV_MivoPathList* list = m_pSubPath->GetList();
    if (list && list->GetOwner())
        out = list->GetOwner()->m_Name;
}

void CQV_MivoCutObjectSorterEntry::MoveContentsTo(CQV_MivoCutObjectSorterEntry* target)
{
    if (!target || target == this)
        return;
    target->m_pSubPath = m_pSubPath;
    target->m_nType = m_nType;
    target->m_nTool = m_nTool;
    target->m_bDone = m_bDone;
    for (int i = 0; i < 4; ++i)
        target->m_Box[i] = m_Box[i];
    std::copy(m_PathBounds, m_PathBounds + 4, target->m_PathBounds);
    target->m_bHasNodes = m_bHasNodes;
    std::vector<CQV_MivoCutObjectSorterEntry*> children;
    children.swap(m_Children.m_Entries);
    SorterDropScan(&m_Children);
    for (CQV_MivoCutObjectSorterEntry* child : children) {
        child->m_pList = nullptr;
        SorterAttach(&target->m_Children, child);
    }
}

bool CQV_MivoCutObjectSorterEntryCompound::Contains(const CQV_MivoCutObjectSorterEntry* other) const
{
    return other && other != this && SorterBoxInside(other->m_Box, m_Box);
}

bool CQV_MivoCutObjectSorterEntryCompound::Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder,
                                                uint64_t flags)
{
    if (!builder)
        return true;
    EmitChildren(cutter, builder, flags);
    if (m_pSubPath)
        Mivo_CutOutput(*m_pSubPath, cutter, builder);
    return true;
}

bool CQV_MivoCutObjectSorterEntryCompound::InsertCompound(CQV_MivoCutObjectSorterEntry* other)
{
    if (!other || other->GetKind() != 1 || !Contains(other))
        return false;
    for (CQV_MivoCutObjectSorterEntry* child : m_Children.m_Entries)
        if (child->GetKind() == 1 && static_cast<CQV_MivoCutObjectSorterEntryCompound*>(child)->InsertCompound(other))
            return true;
    SorterAttach(&m_Children, other);
    AdoptContained(other, true);
    return true;
}

void Mivo_SorterListInit(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* owner)
{
    if (!list)
        return;
    list->m_Entries.clear();
    SorterDropScan(list);
    list->m_pOwner = owner;
    list->m_fRowTolerance = 96.0;
    list->m_Extent[0] = list->m_Extent[1] = HUGE_VAL;
    list->m_Extent[2] = list->m_Extent[3] = -HUGE_VAL;
}

void Mivo_SorterListClear(CUT_SORTER_LIST* list)
{
    if (!list)
        return;
    std::vector<CQV_MivoCutObjectSorterEntry*> entries;
    entries.swap(list->m_Entries);
    SorterDropScan(list);
    list->m_Extent[0] = list->m_Extent[1] = HUGE_VAL;
    list->m_Extent[2] = list->m_Extent[3] = -HUGE_VAL;
    // Freed in the order they lie in memory: freed in cut order, a long list missed the
    // cache on every entry.
    if (entries.size() > 1024)
        std::sort(entries.begin(), entries.end(), std::less<CQV_MivoCutObjectSorterEntry*>());
    for (CQV_MivoCutObjectSorterEntry* e : entries) {
        e->m_pList = nullptr;
        delete e;
    }
}

void Mivo_SorterListDestroy(CUT_SORTER_LIST* list)
{
    Mivo_SorterListClear(list);
    if (list) {
        list->m_Entries.shrink_to_fit();
        list->m_Scan.shrink_to_fit();
    }
}

namespace {

bool SorterInsert(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* entry, CQV_MivoCutObjectSorterEntry* boxOwner,
                  bool compound)
{
    if (!list || !entry)
        return false;
    // One walk offers the new entry to each entry and notes, by box, the entries it
    // may contain, so a long list is read once.
    const bool plain = !compound && entry->m_pSubPath;
    const bool entryPointed = plain && entry->m_bHasNodes;
    const double* bounds = entry->m_PathBounds;
    double grown[4];
    SorterGrownBounds(bounds, grown);
    std::vector<CQV_MivoCutObjectSorterEntry*> candidates;
    const std::vector<CUT_SORTER_SLOT>& slots = SorterScanSlots(list);
    // On a long list only the slots near the new box can pass the box tests below; they
    // are read in list order, as the whole list would be.
    std::vector<uint32_t> near;
    // A group is read against the groups whose boxes meet its own: only such a group
    // can take it (its box inside theirs) or be taken (theirs inside its box).
    const SorterGridKind kind = plain ? SorterGridKind::Paths : SorterGridKind::Groups;
    const bool gridded = (plain || compound) && SorterGridUpdate(list, kind) &&
                         SorterGridNear(list, kind, plain ? grown : entry->m_Box, plain ? bounds : nullptr, near);
    const size_t count = gridded ? near.size() : slots.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t at = gridded ? near[k] : k;
        const CUT_SORTER_SLOT& slot = slots[at];
        CQV_MivoCutObjectSorterEntry* e = slot.entry;
        if (!e)
            continue;
        if (plain && slot.hasPath) {
            // Both box tests at once, without branches: on a page of scattered shapes
            // nearly every pair fails both, and that path must stay cheap.
            const bool mayHold = SorterBoundsMayContain(grown, slot.box);
            const bool mayBeHeld = SorterBoundsMayContain(slot.grown, bounds);
            if (!(mayHold | mayBeHeld) || e == entry)
                continue;
            // Neighbours whose boxes only come near are turned down from the packed
            // slot, without reading their paths, which lie anywhere in memory.
            const bool apart = SorterBoxesApart(slot.box, bounds);
            if (mayHold && !(apart && slot.pointed))
                candidates.push_back(e);
            if (!mayBeHeld || (apart && entryPointed))
                continue;
        } else {
            if (e == entry)
                continue;
            candidates.push_back(e);
        }
        const bool taken = compound ? (e->GetKind() == 1 &&
                                       static_cast<CQV_MivoCutObjectSorterEntryCompound*>(e)->InsertCompound(entry))
                                    : e->InsertNested(entry);
        if (taken) {
            // The taker's box follows its members: its slot takes the new box, and the
            // group grid holds it under the new box's cells as well (the old ones only
            // offer it once more, which the box tests then turn down).
            if (!std::equal(e->m_Box, e->m_Box + 4, list->m_Scan[at].outer)) {
                std::copy(e->m_Box, e->m_Box + 4, list->m_Scan[at].outer);
                if (list->m_pGrids && list->m_pGrids->groups.cell > 0.0 && at < list->m_pGrids->groups.indexed)
                    SorterGridAdd(list->m_pGrids->groups, list->m_Scan[at], static_cast<uint32_t>(at),
                                  SorterGridKind::Groups);
            }
            return true;
        }
    }
    if (boxOwner) {
        if (list->m_Entries.empty()) {
            for (int i = 0; i < 4; ++i)
                boxOwner->m_Box[i] = entry->m_Box[i];
        } else {
            boxOwner->m_Box[0] = std::min(boxOwner->m_Box[0], entry->m_Box[0]);
            boxOwner->m_Box[1] = std::min(boxOwner->m_Box[1], entry->m_Box[1]);
            boxOwner->m_Box[2] = std::max(boxOwner->m_Box[2], entry->m_Box[2]);
            boxOwner->m_Box[3] = std::max(boxOwner->m_Box[3], entry->m_Box[3]);
        }
    }
    SorterAttach(list, entry);
    if (SorterMoveContainedOf(candidates, entry, compound) && list->m_pOwner)
        SorterUnionOf(*list, list->m_pOwner->m_Box);
    return true;
}

} // namespace

bool Mivo_SorterListInsert(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* entry,
                           CQV_MivoCutObjectSorterEntry* boxOwner)
{
    return SorterInsert(list, entry, boxOwner, false);
}

bool Mivo_SorterListInsertCompound(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* compound,
                                   CQV_MivoCutObjectSorterEntry* boxOwner)
{
    return SorterInsert(list, compound, boxOwner, true);
}

void Mivo_SorterListOrder(CUT_SORTER_LIST* list, const CUT_PATH_LIST* options, int64_t depth)
{
    if (!list)
        return;
    if (depth == 0)
        SorterClearVisited(list);
    for (CQV_MivoCutObjectSorterEntry* e : list->m_Entries)
        e->OrderChildren(options, depth + 1);
    const int mode = options ? options->m_nMode : 4;
    const double rowLimit = options ? options->m_fRowLimit : 296.0;
    const double columnLimit = options ? options->m_fColumnLimit : 296.0;
    switch (mode) {
    case 0:
        SorterOrderPass<1, 0, true>(list, true, rowLimit);
        break;
    case 1:
        SorterOrderPass<3, 2, false>(list, true, rowLimit);
        break;
    case 2:
        SorterOrderPass<-1, 0, true>(list, false, columnLimit);
        break;
    case 3:
        SorterOrderPass<-1, 2, false>(list, false, columnLimit);
        break;
    default:
        break;
    }
}

bool Mivo_SorterListEmit(CUT_SORTER_LIST* list, const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder,
                         uint64_t flags)
{
    if (!list)
        return true;
    for (CQV_MivoCutObjectSorterEntry* e : list->m_Entries)
        e->Emit(cutter, builder, flags);
    return true;
}

CQV_MivoCutObjectSorterEntry* Mivo_SorterFindTopLeft(const CUT_SORTER_LIST* list)
{
    return list ? SorterFindStart(list->m_Entries, list->m_fRowTolerance, kSorterTopLeft) : nullptr;
}

CQV_MivoCutObjectSorterEntry* Mivo_SorterFindBottomRight(const CUT_SORTER_LIST* list)
{
    return list ? SorterFindStart(list->m_Entries, list->m_fRowTolerance, kSorterBottomRight) : nullptr;
}

CQV_MivoCutObjectSorterEntry* Mivo_SorterFindLeftmost(const CUT_SORTER_LIST* list)
{
    return list ? SorterFindStart(list->m_Entries, list->m_fRowTolerance, kSorterLeftmost) : nullptr;
}

CQV_MivoCutObjectSorterEntry* Mivo_SorterFindRightmost(const CUT_SORTER_LIST* list)
{
    return list ? SorterFindStart(list->m_Entries, list->m_fRowTolerance, kSorterRightmost) : nullptr;
}

CQV_MivoCutObjectSorterEntry* Mivo_SorterFindNearest(const CUT_SORTER_LIST* list,
                                                     const CQV_MivoCutObjectSorterEntry* current, int64_t* dx,
                                                     int64_t* dy)
{
    if (!list || !current || list->m_Entries.size() < 2)
        return nullptr;
    return SorterNearest(list->m_Entries, current, dx, dy);
}

double Mivo_SorterBoxDistance(const double* a, const double* b, int64_t* outDx, int64_t* outDy)
{
    // Boxes: left, top, right, bottom; on a tie of the two edge pairs the right
    // (or bottom) pair counts.
    double dx = 0.0, dy = 0.0;
    SorterBoxDelta(a, b, dx, dy);
    if (outDx)
        *outDx = SorterTruncatedOffset(dx);
    if (outDy)
        *outDy = SorterTruncatedOffset(dy);
    return std::sqrt(dx * dx + dy * dy);
}
