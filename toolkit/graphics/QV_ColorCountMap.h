#pragma once
// How many objects use each colour, keyed by the packed colour so that colours
// equal at 8 bits per channel count as one; the colours pane lists them in key order.

#include <cstdint>
#include <map>

class CQV_Color;

typedef std::map<uint64_t, int64_t> QV_COLOR_COUNT_MAP;

// Adds one to the colour's count (inserting it with 1); always true.
bool Mivo_CountColor(QV_COLOR_COUNT_MAP* pMap, const CQV_Color* pColor);
// Adds every count of the other map into this one; null or empty changes nothing.
void Mivo_AddColorCounts(QV_COLOR_COUNT_MAP* pMap, const QV_COLOR_COUNT_MAP* pOther);
