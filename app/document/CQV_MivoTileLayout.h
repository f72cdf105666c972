#pragma once
// The tile grid over a page's design for cutting it in panels, built and edited by the
// tiling command.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class CQV_MivoTileLayout;

// One tile of a layout, in 1/96 inch.
struct QV_TILE {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    bool enabled = true;
    CQV_MivoTileLayout* pOwner = nullptr;
    // Overlaps of the layout this tile belongs to; zero when the switches are off.
    int64_t nOverlapX = 0;
    int64_t nOverlapY = 0;

    // Left, top, right, bottom widened by the layout's overlaps.
    void GetRectWithOverlap(int64_t* out) const
    {
        out[0] = left - nOverlapX;
        out[1] = top - nOverlapY;
        out[2] = right + nOverlapX;
        out[3] = bottom + nOverlapY;
    }
};

class CQV_MivoTileLayout {
public:
    virtual ~CQV_MivoTileLayout() = default;

    // Width and height modes: 0 even, 1 fixed, 2 custom.
    void SetWidthMode(int32_t mode) { Change(m_WidthMode, mode); }
    void SetHeightMode(int32_t mode) { Change(m_HeightMode, mode); }
    void SetColumns(int64_t count) { Change(m_Columns, count); }
    void SetRows(int64_t count) { Change(m_Rows, count); }
    void SetTileWidth(double width) { Change(m_TileWidth, width); }
    void SetTileHeight(double height) { Change(m_TileHeight, height); }
    void ClearTiles()
    {
        m_Tiles.clear();
        m_pHotTile = nullptr;
    }
    // The tile at the index, or null.
    const QV_TILE* GetTile(int64_t index) const
    {
        return index >= 0 && index < int64_t(m_Tiles.size()) ? m_Tiles[size_t(index)].get() : nullptr;
    }
    // The union of the tiles (left, top, right, bottom); zeros without tiles.
    void GetUnionRect(int64_t* out) const
    {
        out[0] = out[1] = out[2] = out[3] = 0;
        for (size_t i = 0; i < m_Tiles.size(); ++i) {
            const QV_TILE& t = *m_Tiles[i];
            out[0] = i == 0 ? t.left : std::min(out[0], t.left);
            out[1] = i == 0 ? t.top : std::min(out[1], t.top);
            out[2] = i == 0 ? t.right : std::max(out[2], t.right);
            out[3] = i == 0 ? t.bottom : std::max(out[3], t.bottom);
        }
    }
    QV_TILE& AppendTile()
    {
        m_Tiles.push_back(std::make_unique<QV_TILE>());
        m_Tiles.back()->pOwner = this;
        return *m_Tiles.back();
    }

    // Takes the tile at from out and puts it back so that it stands before the tile
    // that was at to (to == count: at the end). False for an index out of range.
    bool MoveTile(int64_t from, int64_t to)
    {
        const int64_t count = int64_t(m_Tiles.size());
        if (from < 0 || from >= count || to < 0 || to > count)
            return false;
        // Once the tile is out, the places after it move up by one.
        const int64_t at = to > from ? to - 1 : to;
        std::unique_ptr<QV_TILE> tile = std::move(m_Tiles[size_t(from)]);
        m_Tiles.erase(m_Tiles.begin() + from);
        m_Tiles.insert(m_Tiles.begin() + at, std::move(tile));
        return true;
    }

    std::vector<std::unique_ptr<QV_TILE>> m_Tiles;
    // The tile the user picked last in the cut window's tile list, which the previews
    // outline as highlighted; not owned, null for none.
    const QV_TILE* m_pHotTile = nullptr;
    int32_t m_WidthMode = 0;
    int32_t m_HeightMode = 0;
    int64_t m_Columns = 1;
    int64_t m_Rows = 1;
    double m_TileWidth = 12.0;
    double m_TileHeight = 12.0;
    bool m_OverlapH = false;
    double m_OverlapHSize = 0.0;
    bool m_OverlapV = false;
    double m_OverlapVSize = 0.0;

protected:
    // The grid is laid out over the page's design by the tiling command; without one
    // there is nothing to recompute.
    virtual void RecomputeTiles() {}

private:
    template <typename T>
    void Change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        RecomputeTiles();
    }
};
