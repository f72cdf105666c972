#pragma once
// A page's tile layout: rectangular panels over the design, so that a design larger
// than the material is cut or exported piece by piece. Tiles are in 1/96 inch in the
// page's coordinates; sizes, overlaps and the margin are in inches.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoPage;
class CQV_MivoTilingData;

class CQV_MivoTilingData_Tile {
public:
    explicit CQV_MivoTilingData_Tile(CQV_MivoTilingData* owner) : m_pOwner(owner) {}

    // The rectangle widened by the owner's overlaps that are in force, on every side,
    // the layout's outer border included.
    void GetRectWithOverlap(CQV_Rect<int64_t>& out) const;
    // The same as left, top, right, bottom, for callers that keep four numbers.
    void GetRectWithOverlap(int64_t* out) const
    {
        CQV_Rect<int64_t> r;
        GetRectWithOverlap(r);
        out[0] = r.left, out[1] = r.top, out[2] = r.right, out[3] = r.bottom;
    }

    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool bActive = true;
    CQV_MivoTilingData* m_pOwner;
};

// A tile boundary grabbed in the tiling dialog: the tiles on either side whose facing
// sides move together.
struct QV_TILE_BOUNDARY {
    enum { kLine = 1, kSegment = 2, kColumnLine = 4, kColumnSegment = 8 };

    struct Side {
        std::vector<CQV_MivoTilingData_Tile*> tiles;
        CQV_Rect<int64_t> box;
        int64_t limit = 0;
    };

    int kind = 0;
    Side leftSide;   // left of a vertical boundary: their right moves
    Side rightSide;  // right of it: their left moves
    Side aboveSide;  // above a horizontal boundary: their bottom moves
    Side belowSide;  // below it: their top moves

    bool IsHorizontal() const { return kind == kLine || kind == kSegment; }
    bool IsValid() const;
    // Each adds a tile once; a null tile or one already there changes nothing.
    void AddLeft(CQV_MivoTilingData_Tile* tile);
    void AddRight(CQV_MivoTilingData_Tile* tile);
    void AddAbove(CQV_MivoTilingData_Tile* tile);
    void AddBelow(CQV_MivoTilingData_Tile* tile);
};

class CQV_MivoTilingData {
public:
    enum { kModeEven = 0, kModeFixed = 1, kModeCustom = 2 };
    // The tiling dialog's range: more parts than this are refused.
    static constexpr int64_t kMaxCount = 500;
    // The most tiles a layout holds: the dialog's columns by its rows.
    static constexpr int64_t kMaxTiles = kMaxCount * kMaxCount;
    // How far from the page's origin a tile side may lie, in units: four of the
    // largest mat's longer side.
    static int64_t MaxTileCoordinate();

    CQV_MivoTilingData();
    ~CQV_MivoTilingData();
    CQV_MivoTilingData(const CQV_MivoTilingData&) = delete;
    CQV_MivoTilingData& operator=(const CQV_MivoTilingData&) = delete;

    // Copies the settings and the rectangles; every copied tile is active.
    void Assign(const CQV_MivoTilingData& source);
    void ClearTiles();
    CQV_MivoTilingData_Tile* GetTile(int64_t index) const;
    // The union of the tiles; four zeros without tiles.
    void GetBounds(CQV_Rect<int64_t>& out) const;
    // The first tile whose closed rectangle holds the point (inches), or null.
    CQV_MivoTilingData_Tile* TileAt(double x, double y) const;
    void SetAllActive(bool active);
    bool MoveTile(int64_t from, int64_t to);
    void SetSingleTile(const CQV_Rect<int64_t>& rect);
    // Appends an active tile, empty until the caller sets it.
    CQV_MivoTilingData_Tile& AppendTile();

    // Setters answer false for a refused value and keep the stored one. A fixed size
    // under 1/96 inch and counts above kMaxCount are refused.
    bool SetWidthMode(int32_t mode);
    bool SetHeightMode(int32_t mode);
    bool SetColumns(int64_t count);
    bool SetRows(int64_t count);
    bool SetTileWidth(double inches);
    bool SetTileHeight(double inches);
    void SetOverlapX(double inches) { m_fOverlapX = inches; }
    void SetOverlapY(double inches) { m_fOverlapY = inches; }
    void SetOverlapXOn(bool on) { m_bOverlapX = on; }
    void SetOverlapYOn(bool on) { m_bOverlapY = on; }

    void Recompute();
    bool FitToPage(const CQV_MivoPage* page);

    // Editing in the tiling dialog; points in inches.
    QV_TILE_BOUNDARY* FindBoundary(unsigned flags, double x, double y) const;
    bool MoveBoundary(QV_TILE_BOUNDARY* boundary, double x, double y);
    void ReleaseBoundary();
    bool Split(int kind, double x, double y);
    bool RemoveTile(CQV_MivoTilingData_Tile* tile);
    // The same editing under the names the tile preview uses: the boundary (divider)
    // under the point, within 4 units; the grabbed one moved and let go; lines added
    // across the tiles or through one; a tile merged into its neighbours.
    QV_TILE_BOUNDARY* HitTestDivider(unsigned flags, double x, double y) const { return FindBoundary(flags, x, y); }
    bool MoveDivider(QV_TILE_BOUNDARY* divider, double x, double y) { return MoveBoundary(divider, x, y); }
    void ReleaseDivider() { ReleaseBoundary(); }
    bool SplitTiles(int kind, double x, double y) { return Split(kind, x, y); }
    bool MergeTile(CQV_MivoTilingData_Tile* tile) { return RemoveTile(tile); }

    std::vector<std::unique_ptr<CQV_MivoTilingData_Tile>> m_Tiles;
    QV_TILE_BOUNDARY* m_pBoundary = nullptr;  // owned
    double m_fMargin = 0.1;
    int32_t m_nWidthMode = kModeEven;
    int32_t m_nHeightMode = kModeEven;
    int64_t m_nColumns = 1;
    int64_t m_nRows = 1;
    double m_fTileWidth = 1.0;
    double m_fTileHeight = 1.0;
    double m_fOverlapX = 0.0;
    double m_fOverlapY = 0.0;
    bool m_bOverlapX = false;
    bool m_bOverlapY = false;
    // Outlined as highlighted by the previews; not owned.
    CQV_MivoTilingData_Tile* m_pHotTile = nullptr;

private:
    // True when a tile just moved lies over another or has turned inside out.
    bool MovedTilesOverlap(const std::vector<std::pair<CQV_MivoTilingData_Tile*, CQV_Rect<int64_t>>>& moved) const;
    void ReplaceBySplit(size_t index, bool horizontal, int64_t at);
    void DeleteTile(size_t index);
    void SetTileRectAppend(int64_t l, int64_t t, int64_t r, int64_t b);
};

// The page's tile layout as the page, the previews and the exporters name it.
using CQV_MivoTileLayout = CQV_MivoTilingData;
