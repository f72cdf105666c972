#pragma once
// Stateless point and straight-segment helpers used by the curves, the object
// operations, the tools and the cut-command builders. Units are the caller's.

#include <vector>

#include "toolkit/core/CQV_Point.h"

// Euclidean distance between (x1, y1) and (x2, y2).
double Mivo_Distance(double x1, double y1, double x2, double y2);
double Mivo_DistancePoints(const CQV_Point<double>& p, const CQV_Point<double>& q);

// out = p + 0.5 (q - p).
void Mivo_MidPoint(const CQV_Point<double>& p, const CQV_Point<double>& q, CQV_Point<double>& out);
void Mivo_MidPointXY(double& x, double& y, double x1, double y1, double x2, double y2);

// Direction angle of line 2 minus that of line 1, in degrees, not normalised
// (between -360 and +360).
double Mivo_AngleBetweenLines(double x1, double y1, double x2, double y2,
                              double x3, double y3, double x4, double y4);

// Segment A (x1,y1)-(x2,y2) against segment B (x3,y3)-(x4,y4).
// 1: they cross (ends included), the point is written to (x, y);
// 0: the lines cross outside a segment; 2: parallel on one line; -1: parallel apart.
int Mivo_SegmentIntersection(double& x, double& y,
                             double x1, double y1, double x2, double y2,
                             double x3, double y3, double x4, double y4);

// p moved by +-distance a quarter turn from the direction p -> q; p itself when p == q.
void Mivo_OffsetPointPerpendicular(const CQV_Point<double>& p, const CQV_Point<double>& q,
                                   CQV_Point<double>& out, bool side, double distance);

// Distance from p to the segment a-b (clamped at its ends); the nearest point
// goes to out when out is given. A zero-length segment leaves out untouched.
double Mivo_DistancePointToSegment(const CQV_Point<double>& p, const CQV_Point<double>& a,
                                   const CQV_Point<double>& b, CQV_Point<double>* out = nullptr);

// out = base + distance along the unit direction a -> b; base when a == b.
void Mivo_PointAlongDirection(const CQV_Point<double>& a, const CQV_Point<double>& b,
                              const CQV_Point<double>& base, CQV_Point<double>& out,
                              double distance);

// Least-squares line through (xs[i], ys[i]); appends the fitted y for every fitted x.
// With a degenerate fit the output becomes a copy of ys.
void Mivo_FitLeastSquaresLine(const std::vector<double>& xs, const std::vector<double>& ys,
                              std::vector<double>& out);
