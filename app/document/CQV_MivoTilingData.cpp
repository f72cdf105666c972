/*
 * Keeps a list of rectangular tiles in whole units and builds, fits and edits it. The extent is
 * not stored apart: Recompute reads it from the union of the present tiles and divides it anew by
 * the modes, counts and sizes, while FitToPage brings that union in line with the page.
 * FindBoundary gathers the tiles on both sides of an edge, and MoveBoundary then shifts that edge.
 * Split, RemoveTile and a moved edge turn modes to custom, as the grid no longer follows from the
 * settings. Tiles are owned by the list, so plain pointers to them must be dropped when a tile
 * goes.
 */
#include "app/document/CQV_MivoTilingData.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/document/CQV_MivoPage.h"

namespace {

using Tile = CQV_MivoTilingData_Tile;
using TileList = std::vector<Tile*>;

// Inches to units, truncated toward zero; held inside the range where the product
// is exact, so that an absurd value cannot overflow the conversion.
int64_t ToUnits(double inches)
{
    const double v = inches * Mivo_UnitsPerInch;
    // std::clamp lets NaN through and converting NaN to an integer is undefined, so it becomes 0
    // first.
    if (std::isnan(v))
        return 0;
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

int64_t RoundUnits(double v)
{
    constexpr double kLimit = 9007199254740992.0;
    return static_cast<int64_t>(std::round(std::clamp(v, -kLimit, kLimit)));
}

// Along a horizontal boundary tiles run left to right; along a vertical one, top to bottom.
int64_t Start(const Tile* t, bool horizontal) { return horizontal ? t->left : t->top; }
int64_t End(const Tile* t, bool horizontal) { return horizontal ? t->right : t->bottom; }

// Strict on both ends, so 0..10 and 10..20 do not overlap, although Touch accepts them as
// neighbours.
bool Overlaps(const Tile* t, const Tile* q, bool horizontal)
{
    return Start(t, horizontal) < End(q, horizontal) && Start(q, horizontal) < End(t, horizontal);
}

// Needs exact equality; a gap of a single unit ends a run.
bool Touch(const Tile* a, const Tile* b, bool horizontal) { return End(a, horizontal) == Start(b, horizontal); }

void Order(TileList& run, bool horizontal)
{
    // The stable sort keeps list order among tiles with the same start, which zero-size tiles can
    // produce.
    std::stable_sort(run.begin(), run.end(),
                     [horizontal](const Tile* a, const Tile* b) { return Start(a, horizontal) < Start(b, horizontal); });
}

// The stretch of an ordered run reached from positions first and last while neighbours touch.
TileList Trim(const TileList& run, size_t first, size_t last, bool horizontal)
{
    // Grows the range outwards from first and last. For 0..10, 10..20, 25..30 starting at the
    // first tile, to reaches the second and stops, since 20 is not 25.
    size_t from = first, to = last;
    while (from > 0 && Touch(run[from - 1], run[from], horizontal))
        --from;
    while (to + 1 < run.size() && Touch(run[to], run[to + 1], horizontal))
        ++to;
    return TileList(run.begin() + std::ptrdiff_t(from), run.begin() + std::ptrdiff_t(to) + 1);
}

// Gives run.size() for a tile that is not in the run; the callers here look up tiles they know to
// be in it.
size_t IndexOf(const TileList& run, const Tile* t)
{
    return size_t(std::find(run.begin(), run.end(), t) - run.begin());
}

void AddTo(QV_TILE_BOUNDARY::Side& side, Tile* tile, bool largestLeft, bool largestTop, bool smallestRight,
           bool smallestBottom)
{
    // Null and repeated tiles are ignored, so a side lists a tile once.
    if (!tile || std::find(side.tiles.begin(), side.tiles.end(), tile) != side.tiles.end())
        return;
    // Read before the push: the first tile sets box and limit outright, so their starting values
    // take no part in the min and max.
    const bool first = side.tiles.empty();
    side.tiles.push_back(tile);
    CQV_Rect<int64_t>& b = side.box;
    if (first) {
        b = CQV_Rect<int64_t>(tile->left, tile->top, tile->right, tile->bottom);
    } else {
        b.left = std::min(b.left, tile->left);
        b.top = std::min(b.top, tile->top);
        b.right = std::max(b.right, tile->right);
        b.bottom = std::max(b.bottom, tile->bottom);
    }
    // The limit is the nearest outer edge among the side's tiles, which the boundary must not
    // reach. Left tiles starting at 0 and 5 give 5, the largest left; right tiles take the
    // smallest right instead. Each Add method passes exactly one true flag.
    int64_t v = 0;
    bool largest = true;
    if (largestLeft)
        v = tile->left;
    else if (largestTop)
        v = tile->top;
    else if (smallestRight)
        v = tile->right, largest = false;
    else if (smallestBottom)
        v = tile->bottom, largest = false;
    side.limit = first ? v : (largest ? std::max(side.limit, v) : std::min(side.limit, v));
}

} // namespace

// ---- tile and boundary

void CQV_MivoTilingData_Tile::GetRectWithOverlap(CQV_Rect<int64_t>& out) const
{
    // A tile without an owner has no overlap settings and gives its bare rectangle. Otherwise the
    // overlap is applied on both sides, so a switched-on direction grows by twice its amount.
    out = CQV_Rect<int64_t>(left, top, right, bottom);
    if (!m_pOwner)
        return;
    if (m_pOwner->m_bOverlapX) {
        const int64_t o = ToUnits(m_pOwner->m_fOverlapX);
        out.left -= o;
        out.right += o;
    }
    if (m_pOwner->m_bOverlapY) {
        const int64_t o = ToUnits(m_pOwner->m_fOverlapY);
        out.top -= o;
        out.bottom += o;
    }
}

// Needs tiles on both sides. An outer border has one empty side and fails this test, yet
// MoveBoundary still accepts it.
bool QV_TILE_BOUNDARY::IsValid() const
{
    if (IsHorizontal())
        return !aboveSide.tiles.empty() && !belowSide.tiles.empty();
    return !leftSide.tiles.empty() && !rightSide.tiles.empty();
}

void QV_TILE_BOUNDARY::AddLeft(CQV_MivoTilingData_Tile* t) { AddTo(leftSide, t, true, false, false, false); }
void QV_TILE_BOUNDARY::AddRight(CQV_MivoTilingData_Tile* t) { AddTo(rightSide, t, false, false, true, false); }
void QV_TILE_BOUNDARY::AddAbove(CQV_MivoTilingData_Tile* t) { AddTo(aboveSide, t, false, true, false, false); }
void QV_TILE_BOUNDARY::AddBelow(CQV_MivoTilingData_Tile* t) { AddTo(belowSide, t, false, false, false, true); }

// ---- construction and access

CQV_MivoTilingData::CQV_MivoTilingData() = default;

CQV_MivoTilingData::~CQV_MivoTilingData()
{
    // The boundary is a plain owning pointer and must be deleted by hand; the tiles are freed by
    // their list.
    delete m_pBoundary;
}

void CQV_MivoTilingData::Assign(const CQV_MivoTilingData& source)
{
    if (&source == this)
        return;
    // Goes first because a boundary refers to tiles of the list that is cleared next.
    ReleaseBoundary();
    m_Tiles.clear();
    m_fMargin = source.m_fMargin;
    m_nWidthMode = source.m_nWidthMode;
    m_nHeightMode = source.m_nHeightMode;
    m_nColumns = source.m_nColumns;
    m_nRows = source.m_nRows;
    m_fTileWidth = source.m_fTileWidth;
    m_fTileHeight = source.m_fTileHeight;
    m_fOverlapX = source.m_fOverlapX;
    m_fOverlapY = source.m_fOverlapY;
    m_bOverlapX = source.m_bOverlapX;
    m_bOverlapY = source.m_bOverlapY;
    for (const auto& t : source.m_Tiles) {
        // New tiles are made instead of sharing the source's, so each has this layout as owner and
        // takes its overlaps from here.
        Tile& copy = AppendTile();
        copy.left = t->left;
        copy.top = t->top;
        copy.right = t->right;
        copy.bottom = t->bottom;
    }
    m_pHotTile = nullptr;
}

void CQV_MivoTilingData::ClearTiles()
{
    m_Tiles.clear();
    // The hot tile pointed into the list just emptied.
    m_pHotTile = nullptr;
}

CQV_MivoTilingData_Tile* CQV_MivoTilingData::GetTile(int64_t index) const
{
    return index >= 0 && index < int64_t(m_Tiles.size()) ? m_Tiles[size_t(index)].get() : nullptr;
}

// The union of the tiles, or zeros without tiles. The first tile seeds each edge; otherwise the
// starting zeros would pull tiles at 10..30 out to 0..30.
void CQV_MivoTilingData::GetBounds(CQV_Rect<int64_t>& out) const
{
    out = CQV_Rect<int64_t>();
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        const Tile& t = *m_Tiles[i];
        out.left = i == 0 ? t.left : std::min(out.left, t.left);
        out.top = i == 0 ? t.top : std::min(out.top, t.top);
        out.right = i == 0 ? t.right : std::max(out.right, t.right);
        out.bottom = i == 0 ? t.bottom : std::max(out.bottom, t.bottom);
    }
}

// Edges count as inside, so a point on a shared side belongs to whichever tile comes first in the
// list.
CQV_MivoTilingData_Tile* CQV_MivoTilingData::TileAt(double x, double y) const
{
    const int64_t X = ToUnits(x), Y = ToUnits(y);
    for (const auto& t : m_Tiles)
        if (t->left <= X && X <= t->right && t->top <= Y && Y <= t->bottom)
            return t.get();
    return nullptr;
}

void CQV_MivoTilingData::SetAllActive(bool active)
{
    for (auto& t : m_Tiles)
        t->bActive = active;
}

// to names the place the tile shall stand in front of, with count meaning the end. Moving 1 to 3
// in A B C D takes B out, gives at = 2 and yields A C B D. Places out of range leave the list
// unchanged.
bool CQV_MivoTilingData::MoveTile(int64_t from, int64_t to)
{
    const int64_t count = int64_t(m_Tiles.size());
    if (from < 0 || from >= count || !m_Tiles[size_t(from)])
        return false;
    // A place past the end is no place in the list.
    if (to < 0 || to > count)
        return false;
    if (to == from)
        return true;
    // Once the tile is out, the places after it move up by one.
    int64_t at = to > from ? std::max<int64_t>(to - 1, 0) : std::max<int64_t>(to, 0);
    std::unique_ptr<Tile> tile = std::move(m_Tiles[size_t(from)]);
    m_Tiles.erase(m_Tiles.begin() + from);
    at = std::min<int64_t>(at, int64_t(m_Tiles.size()));
    // Only the owning pointer moves. The tile keeps its address, so m_pHotTile stays good.
    m_Tiles.insert(m_Tiles.begin() + at, std::move(tile));
    return true;
}

// Drops the present tiles and leaves one that covers rect. This is also how a new extent is handed
// to Recompute, which reads it back from the tiles.
void CQV_MivoTilingData::SetSingleTile(const CQV_Rect<int64_t>& rect)
{
    ClearTiles();
    Tile& t = AppendTile();
    t.left = rect.left;
    t.top = rect.top;
    t.right = rect.right;
    t.bottom = rect.bottom;
}

// Tiles live on the heap, so the returned reference survives later growth of the list.
CQV_MivoTilingData_Tile& CQV_MivoTilingData::AppendTile()
{
    m_Tiles.push_back(std::make_unique<Tile>(this));
    return *m_Tiles.back();
}

void CQV_MivoTilingData::DeleteTile(size_t index)
{
    // Compared and cleared before the erase destroys the tile. The index must be in range.
    if (m_Tiles[index].get() == m_pHotTile)
        m_pHotTile = nullptr;
    m_Tiles.erase(m_Tiles.begin() + std::ptrdiff_t(index));
}

// ---- settings

bool CQV_MivoTilingData::SetWidthMode(int32_t mode)
{
    if (mode < kModeEven || mode > kModeCustom)
        return false;
    // An unchanged mode also returns true but skips Recompute, which would replace the present
    // tiles. The other setters follow the same pattern.
    if (mode != m_nWidthMode) {
        m_nWidthMode = mode;
        Recompute();
    }
    return true;
}

bool CQV_MivoTilingData::SetHeightMode(int32_t mode)
{
    if (mode < kModeEven || mode > kModeCustom)
        return false;
    if (mode != m_nHeightMode) {
        m_nHeightMode = mode;
        Recompute();
    }
    return true;
}

bool CQV_MivoTilingData::SetColumns(int64_t count)
{
    // Refused before anything is stored, so the old count and the tiles stay.
    if (count > kMaxCount)
        return false;
    if (count != m_nColumns) {
        m_nColumns = count;
        Recompute();
    }
    return true;
}

bool CQV_MivoTilingData::SetRows(int64_t count)
{
    if (count > kMaxCount)
        return false;
    if (count != m_nRows) {
        m_nRows = count;
        Recompute();
    }
    return true;
}

bool CQV_MivoTilingData::SetTileWidth(double inches)
{
    // Under one unit the fixed columns would be zero wide.
    if (!std::isfinite(inches) || ToUnits(inches) < 1)
        return false;
    if (inches != m_fTileWidth) {
        m_fTileWidth = inches;
        Recompute();
    }
    return true;
}

bool CQV_MivoTilingData::SetTileHeight(double inches)
{
    // The same lower bound as for the width: the height must come to at least one unit.
    if (!std::isfinite(inches) || ToUnits(inches) < 1)
        return false;
    if (inches != m_fTileHeight) {
        m_fTileHeight = inches;
        Recompute();
    }
    return true;
}

// ---- recompute and fit

namespace {

// How one direction of the extent is divided: count parts of equal size, then one smaller part
// when rest is not 0.
struct Parts {
    int64_t count = 0;  // full parts
    int64_t size = 0;   // size of a full part
    int64_t rest = 0;   // size of the remainder part, 0 for none
};

// Runs once for the columns and once for the rows. Even mode divides the length by the count,
// fixed mode fills it with parts of a given size, and custom mode yields one part over the full
// length.
Parts Divide(int32_t mode, int64_t evenCount, double fixedInches, int64_t length)
{
    Parts p;
    if (mode == CQV_MivoTilingData::kModeEven) {
        p.count = evenCount;
        p.size = evenCount > 0 ? length / evenCount : 0;
    } else if (mode == CQV_MivoTilingData::kModeFixed) {
        // At least 1, so the division below is defined for any stored size.
        const int64_t f = std::max<int64_t>(ToUnits(fixedInches), 1);
        // An extent shorter than one fixed part still gets a part, cut down to the length.
        if (length < f) {
            p.count = 1;
            p.size = length;
        } else {
            p.count = length / f;
            const int64_t r = length - p.count * f;
            // A remainder of 10 units or less gets no part of its own.
            p.rest = r > 10 ? r : 0;
            // Spreads a dropped remainder over the parts. With f = 300, a length of 1000 gives 3
            // parts of 300 and a rest of 100; a length of 905 leaves only 5, so rest is 0 and the
            // 3 parts become 301.
            p.size = (length - p.rest) / p.count;
        }
    } else {
        p.count = 1;
        p.size = length;
    }
    return p;
}

} // namespace

void CQV_MivoTilingData::Recompute()
{
    CQV_Rect<int64_t> e;
    // The extent exists only in the tiles, so it has to be read before ClearTiles.
    GetBounds(e);
    const Parts cols = Divide(m_nWidthMode, m_nColumns, m_fTileWidth, e.Width());
    const Parts rows = Divide(m_nHeightMode, m_nRows, m_fTileHeight, e.Height());
    // A grid of more tiles than a layout may hold (tiny fixed sizes over a wide
    // extent) is refused and the tiles stay as they were.
    const int64_t across = cols.count + (cols.rest > 0 ? 1 : 0), down = rows.count + (rows.rest > 0 ? 1 : 0);
    // Comparing with a quotient avoids the product across * down, which could overflow.
    if (across > 0 && down > 0 && across > kMaxTiles / down)
        return;
    ClearTiles();
    if (rows.count < 1)
        return;
    // Adds one row from left to right, with the remainder column last. As rows run top to bottom,
    // the list ends up in reading order.
    auto addRow = [&](int64_t y0, int64_t y1) {
        for (int64_t j = 0; j < cols.count; ++j)
            SetTileRectAppend(e.left + j * cols.size, y0, e.left + (j + 1) * cols.size, y1);
        if (cols.rest > 0) {
            const int64_t x0 = e.left + cols.count * cols.size;
            SetTileRectAppend(x0, y0, x0 + cols.rest, y1);
        }
    };
    for (int64_t i = 0; i < rows.count; ++i) {
        const int64_t y0 = e.top + i * rows.size;
        addRow(y0, y0 + rows.size);
    }
    // The remainder row goes through addRow too, so it gets its own corner tile when the columns
    // have a remainder.
    if (rows.rest > 0) {
        const int64_t y0 = e.top + rows.count * rows.size;
        addRow(y0, y0 + rows.rest);
    }
}

int64_t CQV_MivoTilingData::MaxTileCoordinate()
{
    const int64_t mils = std::max(CQV_MivoMatSizeLimits::s_MaxWidth, CQV_MivoMatSizeLimits::s_MaxHeight);
    // Multiplies before dividing, so the integer division cuts only once: 12000 gives 4 * 12000 *
    // 96 / 1000 = 4608.
    return 4 * mils * 96 / 1000;
}

void CQV_MivoTilingData::SetTileRectAppend(int64_t l, int64_t t, int64_t r, int64_t b)
{
    Tile& tile = AppendTile();
    tile.left = l;
    tile.top = t;
    tile.right = r;
    tile.bottom = b;
}

// Brings the tiles in line with the page's design plus margin. Small differences leave them alone,
// a pure shift moves them, and a change of size replaces them by one tile. Returns true for any
// page, even when nothing changed; only a null page gives false.
bool CQV_MivoTilingData::FitToPage(const CQV_MivoPage* page)
{
    if (!page)
        return false;
    const int64_t m = ToUnits(m_fMargin);
    CQV_Rect<int64_t> target;
    CQV_Rect<double> d;
    if (page->m_pRoot)
        d = page->m_pRoot->m_Bounds;
    // One infinite or NaN edge makes the whole sum non-finite, so a single test covers all four.
    // Such bounds count as empty.
    if (!std::isfinite(d.left + d.top + d.right + d.bottom))
        d = CQV_Rect<double>();
    target = CQV_Rect<int64_t>(RoundUnits(d.left), RoundUnits(d.top), RoundUnits(d.right), RoundUnits(d.bottom));
    // Only a design empty in both directions falls back to the mat; a flat line with zero height
    // still counts as a design.
    if (target.Width() == 0 && target.Height() == 0) {
        double w = 0, h = 0;
        if (page->m_pDocument)
            page->m_pDocument->GetOrientedMatSize(&w, &h);
        target = CQV_Rect<int64_t>(0, 0, RoundUnits(w * Mivo_UnitsPerInch), RoundUnits(h * Mivo_UnitsPerInch));
    }
    target.left -= m;
    target.top -= m;
    target.right += m;
    target.bottom += m;

    CQV_Rect<int64_t> c;
    GetBounds(c);
    // Differences of up to 5 units per edge are taken as no change, so rounding does not disturb
    // the tiles.
    auto far = [](int64_t a, int64_t b) { return a - b > 5 || b - a > 5; };
    const bool changed = far(target.left, c.left) || far(target.top, c.top) || far(target.right, c.right) ||
                         far(target.bottom, c.bottom);
    auto near = [](int64_t a, int64_t b) { return a - b <= 4 && b - a <= 4; };
    // With tiles over 100..200 and a target of 110..210 the edges differ by 10 but the widths
    // agree, so the tiles shift by 10.
    if (changed && near(target.Width(), c.Width()) && near(target.Height(), c.Height())) {
        // The design only moved: hand-edited tiles follow it.
        const int64_t dx = target.left - c.left, dy = target.top - c.top;
        for (auto& t : m_Tiles) {
            t->left += dx;
            t->right += dx;
            t->top += dy;
            t->bottom += dy;
        }
    } else if (changed || (c.Width() == 0 && c.Height() == 0)) {
        // Only the extent is set here; dividing it into a grid is left to Recompute.
        SetSingleTile(target);
    }
    return true;
}

// ---- editing

QV_TILE_BOUNDARY* CQV_MivoTilingData::FindBoundary(unsigned flags, double x, double y) const
{
    // The result is a new object that the caller owns, or null when no side is within reach or no
    // straight segment can be formed.
    const int64_t X = ToUnits(x), Y = ToUnits(y);
    enum Side { kNone, kTop, kBottom, kLeft, kRight };
    Side side = kNone;
    Tile* q = nullptr;
    for (const auto& t : m_Tiles) {
        // A side is grabbed within 4 units, over its full length including the ends. The first
        // tile in list order wins, and for one tile the tests run top, bottom, left, right, so
        // near a corner the horizontal side is taken.
        if (std::llabs(t->top - Y) <= 4 && t->left <= X && X <= t->right)
            side = kTop;
        else if (std::llabs(t->bottom - Y) <= 4 && t->left <= X && X <= t->right)
            side = kBottom;
        else if (std::llabs(t->left - X) <= 4 && t->top <= Y && Y <= t->bottom)
            side = kLeft;
        else if (std::llabs(t->right - X) <= 4 && t->top <= Y && Y <= t->bottom)
            side = kRight;
        if (side != kNone) {
            q = t.get();
            break;
        }
    }
    if (!q)
        return nullptr;

    const bool horizontal = side == kTop || side == kBottom;
    if (horizontal) {
        // Bits 1 and 4 ask for the whole line, one per orientation. Copying them across lets
        // either one count, whichever kind of side was hit.
        if (flags & 4)
            flags |= 1;
        if (flags & 8)
            flags |= 2;
    } else {
        if (flags & 1)
            flags |= 4;
        if (flags & 2)
            flags |= 8;
    }
    const bool wholeLine = horizontal ? (flags & 1) != 0 : (flags & 4) != 0;
    const int lineKind = horizontal ? QV_TILE_BOUNDARY::kLine : QV_TILE_BOUNDARY::kColumnLine;
    const int segmentKind = horizontal ? QV_TILE_BOUNDARY::kSegment : QV_TILE_BOUNDARY::kColumnSegment;

    // The coordinate comes from the tile, not from the point, so the neighbours below can be
    // matched by exact equality.
    const int64_t c = side == kTop ? q->top : side == kBottom ? q->bottom : side == kLeft ? q->left : q->right;
    auto sameSide = [side](const Tile* t) {
        return side == kTop ? t->top : side == kBottom ? t->bottom : side == kLeft ? t->left : t->right;
    };
    auto oppositeSide = [side](const Tile* t) {
        return side == kTop ? t->bottom : side == kBottom ? t->top : side == kLeft ? t->right : t->left;
    };
    TileList far, nearRun;
    for (const auto& t : m_Tiles) {
        // For a top side at c, far collects tiles whose bottom is c and nearRun those whose top is
        // c, q among them.
        if (oppositeSide(t.get()) == c)
            far.push_back(t.get());
        if (sameSide(t.get()) == c)
            nearRun.push_back(t.get());
    }

    // Held by a smart pointer so that the early null returns below free it.
    auto result = std::make_unique<QV_TILE_BOUNDARY>();
    // Near is q's side of the boundary, far the other.
    auto addNear = [&](QV_TILE_BOUNDARY& b, Tile* t) {
        if (side == kTop)
            b.AddBelow(t);
        else if (side == kBottom)
            b.AddAbove(t);
        else if (side == kLeft)
            b.AddRight(t);
        else
            b.AddLeft(t);
    };
    auto addFar = [&](QV_TILE_BOUNDARY& b, Tile* t) {
        if (side == kTop)
            b.AddAbove(t);
        else if (side == kBottom)
            b.AddBelow(t);
        else if (side == kLeft)
            b.AddLeft(t);
        else
            b.AddRight(t);
    };

    Order(far, horizontal);
    TileList over;
    // Only tiles sharing a real stretch with q count; one that meets it just at a corner does not.
    for (Tile* t : far)
        if (Overlaps(t, q, horizontal))
            over.push_back(t);
    if (over.empty()) {
        // The layout's outer border.
        result->kind = lineKind;
        // nearRun is not trimmed yet, so the border takes in every tile with its side at c, gaps
        // or not. The other side stays empty, by which MoveBoundary recognises an outer border.
        for (Tile* t : nearRun)
            addNear(*result, t);
        return result.release();
    }

    const size_t firstOver = IndexOf(far, over.front());
    const size_t lastOver = IndexOf(far, over.back());
    // Keeps the part of the far side that joins up without gaps around the tiles over q. The near
    // side is cut the same way around q.
    far = Trim(far, firstOver, lastOver, horizontal);
    Order(nearRun, horizontal);
    const size_t qAt = IndexOf(nearRun, q);
    nearRun = Trim(nearRun, qAt, qAt, horizontal);

    if (wholeLine) {
        CQV_Rect<int64_t> bounds;
        GetBounds(bounds);
        const int64_t span = End(far.back(), horizontal) - Start(far.front(), horizontal);
        // The far run reaches across the whole layout, so both runs are taken as they stand.
        if (span == (horizontal ? bounds.Width() : bounds.Height())) {
            result->kind = lineKind;
            for (Tile* t : far)
                addFar(*result, t);
            for (Tile* t : nearRun)
                addNear(*result, t);
            return result.release();
        }
        // The stretch where both runs start and end together.
        size_t ni = 0, fi = 0;
        bool aligned = true;
        // The run that starts earlier gives up its first tile until the starts agree. Near starts
        // 0, 10, 20 against far starts 5, 20 drop 0, then 5, then 10, and meet at 20.
        while (aligned && Start(nearRun[ni], horizontal) != Start(far[fi], horizontal)) {
            if (Start(nearRun[ni], horizontal) < Start(far[fi], horizontal))
                aligned = ++ni < nearRun.size();
            else
                aligned = ++fi < far.size();
        }
        size_t nj = nearRun.size() - 1, fj = far.size() - 1;
        // The same from the other end. The index is compared before it is lowered, so when a run
        // is used up aligned turns false and the wrapped index is not read.
        while (aligned && End(nearRun[nj], horizontal) != End(far[fj], horizontal)) {
            if (End(nearRun[nj], horizontal) > End(far[fj], horizontal))
                aligned = nj-- > ni;
            else
                aligned = fj-- > fi;
        }
        if (aligned && ni <= nj && fi <= fj) {
            QV_TILE_BOUNDARY stretch;
            stretch.kind = lineKind;
            for (size_t i = fi; i <= fj; ++i)
                addFar(stretch, far[i]);
            for (size_t i = ni; i <= nj; ++i)
                addNear(stretch, nearRun[i]);
            if (stretch.IsValid()) {
                *result = stretch;
                return result.release();
            }
        }
    }

    // The local segment: q and the tiles over it, extended until both ends align.
    size_t ni = IndexOf(nearRun, q), nj = ni;
    size_t fi = IndexOf(far, over.front()), fj = IndexOf(far, over.back());
    // Whichever run starts later steps back one tile. With near 10..20 and far 5..25, near goes
    // back to 0..10, then far to 0..5, and both start at 0.
    while (Start(nearRun[ni], horizontal) != Start(far[fi], horizontal)) {
        if (Start(nearRun[ni], horizontal) > Start(far[fi], horizontal)) {
            // The runs ended before their starts agreed, so no straight piece can move without
            // tearing a tile.
            if (ni == 0)
                return nullptr;
            --ni;
        } else {
            if (fi == 0)
                return nullptr;
            --fi;
        }
    }
    // Mirrors the loop above at the far end: the run that ends earlier takes in its next tile.
    while (End(nearRun[nj], horizontal) != End(far[fj], horizontal)) {
        if (End(nearRun[nj], horizontal) < End(far[fj], horizontal)) {
            if (nj + 1 >= nearRun.size())
                return nullptr;
            ++nj;
        } else {
            if (fj + 1 >= far.size())
                return nullptr;
            ++fj;
        }
    }
    result->kind = segmentKind;
    for (size_t i = ni; i <= nj; ++i)
        addNear(*result, nearRun[i]);
    for (size_t i = fi; i <= fj; ++i)
        addFar(*result, far[i]);
    return result.release();
}

// Reads the tiles as they are now, so it must run after the new edges are set. Moved tiles are
// checked against the entire list, other moved ones included, and an inverted tile counts as an
// overlap. Shared sides do not.
bool CQV_MivoTilingData::MovedTilesOverlap(const std::vector<std::pair<Tile*, CQV_Rect<int64_t>>>& moved) const
{
    auto overlap = [](const Tile& a, const Tile& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (const auto& [t, was] : moved) {
        (void)was;
        if (t->left > t->right || t->top > t->bottom)
            return true;
        for (const auto& other : m_Tiles)
            if (other.get() != t && overlap(*t, *other))
                return true;
    }
    return false;
}

// Moves the edge to the point, using y for a horizontal boundary and x for a vertical one. On
// refusal it returns false with the tiles as before.
bool CQV_MivoTilingData::MoveBoundary(QV_TILE_BOUNDARY* b, double x, double y)
{
    if (!b)
        return false;
    // While either direction is still even or fixed, dragging an outer border changes the extent
    // and rebuilds the grid. Only with both custom are the border tiles themselves stretched.
    const bool automatic = m_nWidthMode < kModeCustom || m_nHeightMode < kModeCustom;
    const bool horizontal = b->IsHorizontal();
    QV_TILE_BOUNDARY::Side& before = horizontal ? b->aboveSide : b->leftSide;
    QV_TILE_BOUNDARY::Side& after = horizontal ? b->belowSide : b->rightSide;
    const int64_t v = horizontal ? ToUnits(y) : ToUnits(x);
    if (before.tiles.empty() && after.tiles.empty())
        return false;
    auto resize = [&](bool startSide) {
        CQV_Rect<int64_t> r;
        GetBounds(r);
        if (horizontal)
            (startSide ? r.top : r.bottom) = v;
        else
            (startSide ? r.left : r.right) = v;
        // A border dragged past the opposite one swaps the edges instead of inverting the extent:
        // 0..100 with its left moved to 150 becomes 100..150.
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        // The grabbed tiles are gone with the old layout.
        before.tiles.clear();
        after.tiles.clear();
        SetSingleTile(r);
        Recompute();
        return true;
    };
    // No tiles before the boundary means the layout's left or top border, so only the limit of the
    // tiles after it applies.
    if (before.tiles.empty()) {
        if (automatic)
            return resize(true);
        if (v >= after.limit)
            return false;
    } else if (after.tiles.empty()) {
        if (automatic)
            return resize(false);
        if (v <= before.limit)
            return false;
    } else if (!(before.limit < v && v < after.limit)) {
        // The move must stay strictly between the limits, or a tile would shrink to nothing or
        // turn over. Limits 0 and 30 allow 1 to 29.
        return false;
    }
    // Parts of zero size (a split on a tile's side) can leave a boundary whose sides do
    // not meet; moving it would lay tiles over each other, so such a move is refused.
    std::vector<std::pair<Tile*, CQV_Rect<int64_t>>> kept;
    // Full rectangles are saved so that a refused move can be undone exactly.
    for (Tile* t : before.tiles)
        kept.emplace_back(t, CQV_Rect<int64_t>(t->left, t->top, t->right, t->bottom));
    for (Tile* t : after.tiles)
        kept.emplace_back(t, CQV_Rect<int64_t>(t->left, t->top, t->right, t->bottom));
    // Only the edges on the boundary change. The limits come from the opposite edges, so they
    // still hold if the same boundary is moved again.
    for (Tile* t : before.tiles)
        (horizontal ? t->bottom : t->right) = v;
    for (Tile* t : after.tiles)
        (horizontal ? t->top : t->left) = v;
    if (MovedTilesOverlap(kept)) {
        for (auto& [t, r] : kept)
            t->left = r.left, t->top = r.top, t->right = r.right, t->bottom = r.bottom;
        return false;
    }
    // The positions no longer follow from counts or fixed sizes. The resize path above leaves the
    // modes alone because it rebuilds from them.
    m_nWidthMode = kModeCustom;
    m_nHeightMode = kModeCustom;
    return true;
}

void CQV_MivoTilingData::ReleaseBoundary()
{
    delete m_pBoundary;
    // Reset to null so that a second call or the destructor deletes nothing twice.
    m_pBoundary = nullptr;
}

void CQV_MivoTilingData::ReplaceBySplit(size_t index, bool horizontal, int64_t at)
{
    // A copy is needed because the tile is destroyed when first takes its slot.
    const Tile old = *m_Tiles[index];
    auto first = std::make_unique<Tile>(this);
    auto second = std::make_unique<Tile>(this);
    first->left = second->left = old.left;
    first->top = second->top = old.top;
    first->right = second->right = old.right;
    first->bottom = second->bottom = old.bottom;
    // A horizontal cut at 40 turns a tile of 0..100 into 0..40 above and 40..100 below.
    if (horizontal)
        first->bottom = second->top = at;
    else
        first->right = second->left = at;
    if (m_Tiles[index].get() == m_pHotTile)
        m_pHotTile = nullptr;
    m_Tiles[index] = std::move(first);
    // The second part goes directly behind the first, a position the loop in Split relies on.
    m_Tiles.insert(m_Tiles.begin() + std::ptrdiff_t(index) + 1, std::move(second));
}

// Kinds 1 and 4 cut the tiles that a line through the point crosses, while 2 and 8 cut only the
// tile under it. Kinds 1 and 2 cut horizontally at y, 4 and 8 vertically at x; any other kind is
// refused.
bool CQV_MivoTilingData::Split(int kind, double x, double y)
{
    const int64_t X = ToUnits(x), Y = ToUnits(y);
    bool split = false;
    if (kind == 1 || kind == 4) {
        const bool horizontal = kind == 1;
        for (size_t i = 0; i < m_Tiles.size(); ++i) {
            const Tile& t = *m_Tiles[i];
            // Edges count as crossed, so a cut exactly on a side makes a part of zero size.
            const bool across = horizontal ? (t.top <= Y && Y <= t.bottom) : (t.left <= X && X <= t.right);
            if (!across)
                continue;
            ReplaceBySplit(i, horizontal, horizontal ? Y : X);
            // The second part starts on the cutting line and would otherwise be found and cut
            // again, without end.
            ++i;  // past the second part
            split = true;
        }
    } else if (kind == 2 || kind == 8) {
        Tile* t = TileAt(x, y);
        if (t) {
            for (size_t k = 0; k < m_Tiles.size(); ++k)
                if (m_Tiles[k].get() == t) {
                    ReplaceBySplit(k, kind == 2, kind == 2 ? Y : X);
                    // t is destroyed by the split, so the search must end here.
                    break;
                }
            split = true;
        }
    } else {
        return false;
    }
    if (!split)
        return false;
    // Only the direction that was cut becomes custom; the other keeps its mode.
    if (kind == 1 || kind == 2)
        m_nHeightMode = kModeCustom;
    else
        m_nWidthMode = kModeCustom;
    return true;
}

// Closes the gap by growing neighbours into it, trying those above, below, left and right in that
// order. Returns false with nothing changed when no side matches, which includes the last
// remaining tile.
bool CQV_MivoTilingData::RemoveTile(CQV_MivoTilingData_Tile* q)
{
    if (!q)
        return false;
    size_t at = m_Tiles.size();
    for (size_t k = 0; k < m_Tiles.size(); ++k)
        if (m_Tiles[k].get() == q)
            at = k;
    // A tile that is not in this list is refused.
    if (at == m_Tiles.size())
        return false;
    // Neighbours on one side whose run covers exactly q's side take its place.
    auto neighbours = [&](bool horizontal, auto&& facing) {
        TileList run;
        for (const auto& t : m_Tiles)
            if (t.get() != q && facing(t.get()) && Overlaps(t.get(), q, horizontal))
                run.push_back(t.get());
        Order(run, horizontal);
        const bool aligned = !run.empty() && Start(run.front(), horizontal) == Start(q, horizontal) &&
                             End(run.back(), horizontal) == End(q, horizontal);
        return aligned ? run : TileList{};
    };
    TileList run;
    // The condition assigns run and tests it at once. For q spanning 0..40, tiles above at 0..15
    // and 15..40 line up with both ends, and their bottoms move down to q's.
    if (!(run = neighbours(true, [q](const Tile* t) { return t->bottom == q->top; })).empty()) {
        for (Tile* t : run)
            t->bottom = q->bottom;
    } else if (!(run = neighbours(true, [q](const Tile* t) { return t->top == q->bottom; })).empty()) {
        for (Tile* t : run)
            t->top = q->top;
    } else if (!(run = neighbours(false, [q](const Tile* t) { return t->right == q->left; })).empty()) {
        for (Tile* t : run)
            t->right = q->right;
    } else if (!(run = neighbours(false, [q](const Tile* t) { return t->left == q->right; })).empty()) {
        for (Tile* t : run)
            t->left = q->left;
    } else {
        return false;
    }
    // Comes after the neighbours have grown, since they read their new edge from q. The list has
    // not changed in between, so the index still fits.
    DeleteTile(at);
    m_nWidthMode = kModeCustom;
    m_nHeightMode = kModeCustom;
    return true;
}
