#pragma once
// The cut lines of a tile layout: each line knows its position, its kind and
// where it is cut; the tiles box keeps one list of horizontal and one of
// vertical lines.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoObjectList;

enum : uint64_t {
    QV_TILE_LINE_KIND_MASK = 0xFF,
    QV_TILE_LINE_HORIZONTAL = 0x1000,
    QV_TILE_LINE_VERTICAL = 0x2000,
};

struct QV_TILE_LINE {
    QV_TILE_LINE(uint64_t nFlags, double fX, double fY) : x(fX), y(fY), flags(nFlags) {}

    // True when the point lies within 3 internal units across the line; the
    // line counts as endless along its own direction.
    bool HitTest(double px, double py) const;

    double x;
    double y;
    uint64_t flags;
    std::vector<double> cutPositions; // internal units, ascending after a recompute
};

typedef std::vector<QV_TILE_LINE*> QV_TILE_LINE_LIST;

void Mivo_TileLinesAdd(QV_TILE_LINE_LIST* pList, QV_TILE_LINE* pLine);
QV_TILE_LINE* Mivo_TileLinesFindHit(const QV_TILE_LINE_LIST* pList, double px, double py);
bool Mivo_TileLinesRemove(QV_TILE_LINE_LIST* pList, QV_TILE_LINE* pLine);
void Mivo_TileLinesClear(QV_TILE_LINE_LIST* pList);
void Mivo_TileLinesRecompute(QV_TILE_LINE_LIST* pList, const CQV_MivoObjectList* pObjects,
                             const CQV_Rect<double>& box);

// Rebuilds one line's cut positions from the objects it crosses; provided by the
// effects, which replace the toolkit's empty default.
void Mivo_ComputeTileLinePositions(QV_TILE_LINE* pLine, const CQV_MivoObjectList* pObjects, double left,
                                   double top, double right, double bottom);
