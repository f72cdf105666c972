#pragma once
// The page's drawing units in paint order (leaves, and groups that clip or mask their
// children, which draw as one), each with the box it may paint in 1/96 inch, and a
// uniform grid over the boxes: a redraw of a rectangle asks for the units that meet
// it and draws each once, in paint order.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoObject;

class CQV_MivoMatSceneIndex {
public:
    struct Unit {
        CQV_MivoObject* object = nullptr;
        CQV_Rect<double> box;  // grown by the stroke; 1/96 inch
    };

    // The units of the tree under root, as the mat walks it (hidden subtrees left out).
    static void CollectUnits(CQV_MivoObject* root, std::vector<Unit>& out);

    void Build(CQV_MivoObject* root);
    void Clear();
    bool IsBuilt() const { return m_bBuilt; }
    const std::vector<Unit>& Units() const { return m_Units; }

    // Indices of the units whose box meets r (1/96 inch), ascending: paint order.
    void Query(const CQV_Rect<double>& r, std::vector<uint32_t>& out) const;
    // Whether more than most units meet r; stops counting there.
    bool MeetsMoreThan(const CQV_Rect<double>& r, size_t most) const;

    // Compares the tree with the units indexed. Same units in the same order: the boxes
    // of those that changed are added to changed (before and after), the index takes the
    // new boxes, and true comes back. Otherwise false (the caller redraws all).
    // A few units moved are set aside and met by every query; the grid is made again
    // only when they grow many.
    bool TakeMoves(CQV_MivoObject* root, std::vector<CQV_Rect<double>>& changed);

    // How many units stand outside the grid since it was last made (moved, not large).
    size_t LooseCount() const { return m_Loose.size(); }

private:
    void BuildGrid();
    // Calls take(i) for each unit meeting r, each once, in no order, until it says false.
    template <class Take>
    void Visit(const CQV_Rect<double>& r, Take take) const;
    bool CellRange(const CQV_Rect<double>& r, long* x0, long* y0, long* x1, long* y1) const;

    std::vector<Unit> m_Units;
    bool m_bBuilt = false;
    CQV_Rect<double> m_Extent;
    double m_CellW = 1.0, m_CellH = 1.0;
    long m_Cols = 0, m_Rows = 0;
    // Cell c holds m_CellItems[m_CellStart[c] .. m_CellStart[c + 1]).
    std::vector<uint32_t> m_CellStart;
    std::vector<uint32_t> m_CellItems;
    // Units too large for the grid (or without a usable box): met by every query.
    std::vector<uint32_t> m_Large;
    // Units moved since the grid was made: their cells are stale (a stale cell only
    // costs a failed test), so every query meets them here.
    std::vector<uint32_t> m_Loose;
    std::vector<uint8_t> m_OffGrid;  // 1 in m_Large, 2 in m_Loose
    mutable std::vector<uint32_t> m_Seen;
    mutable uint32_t m_QueryStamp = 0;
};
