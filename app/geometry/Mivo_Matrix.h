#pragma once
// Plain 3 x 3 double matrices for every transform: nine values row-major (3 r + c),
// points as row vectors [x y 1] x M, translation in row 2; a x b applies a, then b.

#include <array>
#include <vector>

void Mivo_MatrixIdentity(double* m);
void Mivo_MatrixZero(double* m);
void Mivo_MatrixSet(double* m, double m00, double m01, double m02, double m10, double m11,
                    double m12, double m20, double m21, double m22);
// The six affine values in PostScript / PDF / SVG order: rows (a, b, 0), (c, d, 0), (e, f, 1).
void Mivo_MatrixFromAffine(double* m, double a, double b, double c, double d, double e, double f);
void Mivo_MatrixCopy(const double* source, double* destination);
double* Mivo_MatrixAssign(double* destination, const double* source);
// Exact comparison; false for any NaN.
bool Mivo_MatrixIsIdentity(const double* m);

// out = a x b; out may be a or b.
void Mivo_MatrixMultiply(const double* a, const double* b, double* out);
// m = m x b
void Mivo_MatrixPostMultiply(double* m, const double* b);

// In-place transforms: the new transform applies after the existing one.
void Mivo_MatrixTranslate(double* m, double tx, double ty);
void Mivo_MatrixScale(double* m, double sx, double sy);
void Mivo_MatrixScaleColumns(double* m, double sx, double sy);
// 90 degrees takes (1, 0) to (0, -1).
void Mivo_MatrixRotate(double* m, double degrees);
// Rotation that keeps (cx, cy) in place.
void Mivo_MatrixRotateAbout(double* m, double degrees, double cx, double cy);
void Mivo_MatrixSkewY(double* m, double degrees);
void Mivo_MatrixSkewX(double* m, double degrees);

void Mivo_MatrixApply(const double* m, double& x, double& y);
// Without the translation row, for distances.
void Mivo_MatrixApplyLinear(const double* m, double& x, double& y);
// Divides by w'. A point that maps to w' = 0 (the horizon) has no image: false,
// and the output is the point unchanged.
bool Mivo_MatrixApplyProjective(const double* m, double& outX, double& outY, double x, double y);

// Determinant of the linear 2 x 2 part.
double Mivo_MatrixDeterminant(const double* m);
double Mivo_MatrixMinor(int row, int column, const double* m);
// Affine inverse in place; false and m unchanged when the determinant is 0.
bool Mivo_MatrixInvert(double* m);
// out = inverse of m, or the identity when m cannot be inverted.
void Mivo_MatrixInverseOf(double* out, const double* m);

// A list of matrices composed so that the last pushed applies first.
using Mivo_MatrixList = std::vector<std::array<double, 9>>;
void Mivo_MatrixListPush(Mivo_MatrixList& list, const double* m);
void Mivo_MatrixListPushTranslate(Mivo_MatrixList& list, double tx, double ty);
void Mivo_MatrixListPushScale(Mivo_MatrixList& list, double sx, double sy);
void Mivo_MatrixListPushRotate(Mivo_MatrixList& list, double degrees);
void Mivo_MatrixListClear(Mivo_MatrixList& list);
void Mivo_MatrixListFree(Mivo_MatrixList& list);
void Mivo_MatrixListCompose(const Mivo_MatrixList& list, double* out);
