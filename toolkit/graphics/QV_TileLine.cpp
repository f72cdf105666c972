#include "toolkit/graphics/QV_TileLine.h"

#include <algorithm>
#include <cmath>

namespace {
// Internal drawing units per inch (1/96 inch), the document's fixed scale.
constexpr double kUnitsPerInch = 96.0;
constexpr double kHitUnits = 3.0;
} // namespace

bool QV_TILE_LINE::HitTest(double px, double py) const
{
    double distance = (flags & QV_TILE_LINE_HORIZONTAL) ? std::fabs(py - y) : std::fabs(px - x);
    return distance * kUnitsPerInch < kHitUnits;
}

void Mivo_TileLinesAdd(QV_TILE_LINE_LIST* pList, QV_TILE_LINE* pLine)
{
    if (pList && pLine)
        pList->push_back(pLine);
}

QV_TILE_LINE* Mivo_TileLinesFindHit(const QV_TILE_LINE_LIST* pList, double px, double py)
{
    if (!pList)
        return nullptr;
    for (QV_TILE_LINE* pLine : *pList)
        if (pLine && pLine->HitTest(px, py))
            return pLine;
    return nullptr;
}

bool Mivo_TileLinesRemove(QV_TILE_LINE_LIST* pList, QV_TILE_LINE* pLine)
{
    if (!pList)
        return false;
    auto it = std::find(pList->begin(), pList->end(), pLine);
    if (it == pList->end())
        return false;
    delete *it;
    pList->erase(it);
    return true;
}

void Mivo_TileLinesClear(QV_TILE_LINE_LIST* pList)
{
    if (!pList)
        return;
    for (QV_TILE_LINE* pLine : *pList)
        delete pLine;
    pList->clear();
}

void Mivo_TileLinesRecompute(QV_TILE_LINE_LIST* pList, const CQV_MivoObjectList* pObjects,
                             const CQV_Rect<double>& box)
{
    if (!pList)
        return;
    for (QV_TILE_LINE* pLine : *pList)
        if (pLine)
            Mivo_ComputeTileLinePositions(pLine, pObjects, box.left, box.top, box.right, box.bottom);
}

// The tiles box, which lives above the toolkit, provides the real computation;
// until it is linked in, a line keeps the cut positions it has.
__attribute__((weak)) void Mivo_ComputeTileLinePositions(QV_TILE_LINE*, const CQV_MivoObjectList*, double, double,
                                                         double, double)
{
}
