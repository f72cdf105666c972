/*
 * Tallies colours in a map by packed value and merges such tallies.
 */
#include "toolkit/graphics/QV_ColorCountMap.h"

#include "toolkit/core/CQV_Color.h"

bool Mivo_CountColor(QV_COLOR_COUNT_MAP* pMap, const CQV_Color* pColor)
{
    if (!pMap || !pColor)
        return true;
    ++(*pMap)[uint64_t(pColor->GetPackedRgb())];
    return true;
}

void Mivo_AddColorCounts(QV_COLOR_COUNT_MAP* pMap, const QV_COLOR_COUNT_MAP* pOther)
{
    // Merging a map into itself would double its counts, so it is skipped.
    if (!pMap || !pOther || pOther == pMap)
        return;
    for (const auto& [key, count] : *pOther)
        (*pMap)[key] += count;
}
