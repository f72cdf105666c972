#pragma once
// Douglas-Peucker thinning of recorded pointer strokes before they are fitted with
// curves.

#include <vector>

#include "toolkit/core/CQV_Point.h"

// Appends a new copy of every kept point to output (the caller owns the copies);
// the input is not changed.
void Mivo_SimplifyPoints(const std::vector<CQV_Point<double>*>& input, std::vector<CQV_Point<double>*>& output,
                         double tolerance);
// Appends pointers to the kept input points (no copies).
void Mivo_DouglasPeucker(std::vector<CQV_Point<double>*>& output, const std::vector<CQV_Point<double>*>& input,
                         double tolerance);
// Distance from p to the infinite line through a and b; |p.x - a.x| when a.x == b.x.
double Mivo_PerpendicularDistance(const CQV_Point<double>& p, const CQV_Point<double>& a,
                                  const CQV_Point<double>& b);
// The stroke recorders' thinning: new copies of the kept points appended to output.
inline void Mivo_SimplifyPolyline(const std::vector<CQV_Point<double>*>& input, std::vector<CQV_Point<double>*>& output,
                                  double tolerance)
{
    Mivo_SimplifyPoints(input, output, tolerance);
}
