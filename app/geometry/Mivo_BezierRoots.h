#pragma once
// Root finding behind the Bézier queries: nearest point on a cubic by subdividing a
// fifth-degree Bézier polynomial, and the degree 1 to 3 solver of the line crossing.

#include <array>
#include <vector>

#include "toolkit/core/CQV_Point.h"

// The point of the cubic v0..v3 nearest to p; its parameter goes to t when given.
CQV_Point<double> Mivo_NearestPointOnBezier(CQV_Point<double> v0, CQV_Point<double> v1,
                                            CQV_Point<double> v2, CQV_Point<double> v3,
                                            const CQV_Point<double>& p, double* t);

// Point at t of the Bézier of the given degree (0 to 3); (0, 0) for other degrees.
CQV_Point<double> Mivo_BezierEvaluate(int degree, const CQV_Point<double>* points, double t);

// Point at t of a Bézier of degree at most 5, and the control polygons of the two
// halves when left / right are given ((0, 0) and nothing written for other degrees).
CQV_Point<double> Mivo_BezierSubdivide(const CQV_Point<double>* points, int degree, double t,
                                       CQV_Point<double>* left, CQV_Point<double>* right);

// Bézier form (x = k / 5) of (B(t) - p) . B'(t) for the cubic v.
std::array<CQV_Point<double>, 6> Mivo_BezierToDistancePolynomial(const CQV_Point<double>& p,
                                                                 const CQV_Point<double>* v);

// Largest number of roots Mivo_BezierFindRoots writes (one per degree).
constexpr int kMivoBezierMaxRoots = 5;

// Roots in [0, 1] of the Bézier polynomial w (degree at most 5, y values over x);
// writes at most `degree` values to roots and returns how many.
int Mivo_BezierFindRoots(const CQV_Point<double>* w, int degree, double* roots, int depth);
bool Mivo_BezierControlPolygonFlat(const CQV_Point<double>* w, int degree);
// Sign changes of the y values (0 counts as positive).
int Mivo_BezierCrossingCount(const CQV_Point<double>* w, int degree);
// Where the chord from w[0] to w[degree] crosses y = 0.
double Mivo_BezierXIntercept(const CQV_Point<double>* w, int degree);

// Polynomials are ascending coefficient vectors c0, c1, ...
void Mivo_PolyTrim(std::vector<double>& coeffs);
int Mivo_PolySolve(std::vector<double>& coeffs, std::vector<double>& roots);
int Mivo_PolySolveLinear(const std::vector<double>& coeffs, std::vector<double>& roots);
int Mivo_PolySolveQuadratic(const std::vector<double>& coeffs, std::vector<double>& roots);
int Mivo_PolySolveCubic(const std::vector<double>& coeffs, std::vector<double>& roots);

double Mivo_VecSquaredLength(const CQV_Point<double>& p);
void Mivo_VecSub(const CQV_Point<double>& p, const CQV_Point<double>& q, CQV_Point<double>& out);
double Mivo_VecDot(const CQV_Point<double>& p, const CQV_Point<double>& q);
void Mivo_VecScale(CQV_Point<double>& out, const CQV_Point<double>& p, double s);
