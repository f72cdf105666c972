#pragma once
// The dash styles imported shapes take from the stroke style list shared by every document.

#include <vector>

class CQV_MivoStroke;

// The style of the dash lengths (at most 32, an even count), added to the shared
// list when no equal one is there; null when the list cannot be had. The phase
// is how far into the pattern each sub-path starts (a dash offset).
CQV_MivoStroke* QV_FindOrAddImportStroke(const std::vector<double>& lengths, double phase = 0.0);
