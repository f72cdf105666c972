#pragma once
// What the groups' compose of many children shares with the objects' own compose.

#include <vector>

class CQV_MivoObject;

// A compose flag: the object's points were mapped already (by Mivo_MapShapesAhead).
constexpr int kMivoXfPathsMapped = 0x40;

// For each object, whether its points were mapped from their saved places as its own
// ComposeTransform(m, flags) would map them; only plain shapes are, many at once on
// several threads (each touches its own lists only). Empty when none was mapped.
std::vector<char> Mivo_MapShapesAhead(const std::vector<CQV_MivoObject*>& objects, const double* m, int flags);
