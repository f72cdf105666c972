#pragma once
// Turns the points of a freehand stroke into a smooth sub-path of cubics: one cubic
// per stretch with fixed end tangents, split at the worst point where the fit is not
// good enough, smooth across every split.

#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoPoint;
class CQV_MivoSubPath;

// The new sub-path (also through out), or null for no points. The error is compared
// with squared distances.
CQV_MivoSubPath* Mivo_FitFreehandPath(CQV_MivoSubPath*& out, const std::vector<CQV_MivoPoint*>& points, double error);
CQV_MivoSubPath* Mivo_FitFreehandPath(CQV_MivoSubPath*& out, const std::vector<CQV_Point<double>*>& points,
                                      double error);
