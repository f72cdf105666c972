/*
 * Builds, combines, applies and inverts 3x3 matrices held as nine doubles in row order. Points are
 * row vectors multiplied from the left, so a translation sits in m[6] and m[7], and a matrix
 * multiplied on the right takes effect after what m already does. The translate, scale, rotate and
 * skew functions extend m that way. Lists collect separate matrices and are later folded into one
 * product.
 */
#include "app/geometry/Mivo_Matrix.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

double& At(double* m, int r, int c) { return m[3 * r + c]; }
double At(const double* m, int r, int c) { return m[3 * r + c]; }

// With row vectors this sign layout takes (1, 0) to about (0, -1) at 90 degrees.
void Rotation(double* r, double degrees)
{
    const double a = degrees * kRadiansPerDegree;
    Mivo_MatrixSet(r, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1);
}

}  // namespace

void Mivo_MatrixIdentity(double* m)
{
    Mivo_MatrixSet(m, 1, 0, 0, 0, 1, 0, 0, 0, 1);
}

void Mivo_MatrixZero(double* m)
{
    for (int i = 0; i < 9; ++i)
        m[i] = 0.0;
}

void Mivo_MatrixSet(double* m, double m00, double m01, double m02, double m10, double m11,
                    double m12, double m20, double m21, double m22)
{
    m[0] = m00; m[1] = m01; m[2] = m02;
    m[3] = m10; m[4] = m11; m[5] = m12;
    m[6] = m20; m[7] = m21; m[8] = m22;
}

void Mivo_MatrixFromAffine(double* m, double a, double b, double c, double d, double e, double f)
{
    // Gives x' = a*x + c*y + e and y' = b*x + d*y + f; the fixed third column keeps the matrix
    // affine.
    Mivo_MatrixSet(m, a, b, 0, c, d, 0, e, f, 1);
}

void Mivo_MatrixCopy(const double* source, double* destination)
{
    // memmove permits overlap, so copying a matrix onto itself is allowed.
    std::memmove(destination, source, 9 * sizeof(double));
}

double* Mivo_MatrixAssign(double* destination, const double* source)
{
    Mivo_MatrixCopy(source, destination);
    return destination;
}

// Compares exactly: an entry off by rounding, or a NaN, makes the answer false, while -0.0 still
// matches 0.
bool Mivo_MatrixIsIdentity(const double* m)
{
    static const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        if (!(m[i] == id[i]))
            return false;
    return true;
}

void Mivo_MatrixMultiply(const double* a, const double* b, double* out)
{
    // Collected in a local array because out may be a or b; Mivo_MatrixPostMultiply passes m as
    // both input and output.
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = At(a, i, 0) * At(b, 0, j) + At(a, i, 1) * At(b, 1, j) + At(a, i, 2) * At(b, 2, j);
    Mivo_MatrixCopy(r, out);
}

// Order matters: starting from identity, a translation by (10, 0) followed by a scale of 2 takes x
// = 1 to (1 + 10) * 2 = 22, the reverse order to 12.
void Mivo_MatrixPostMultiply(double* m, const double* b)
{
    Mivo_MatrixMultiply(m, b, m);
}

void Mivo_MatrixTranslate(double* m, double tx, double ty)
{
    double t[9];
    Mivo_MatrixSet(t, 1, 0, 0, 0, 1, 0, tx, ty, 1);
    Mivo_MatrixPostMultiply(m, t);
}

void Mivo_MatrixScale(double* m, double sx, double sy)
{
    double s[9];
    Mivo_MatrixSet(s, sx, 0, 0, 0, sy, 0, 0, 0, 1);
    Mivo_MatrixPostMultiply(m, s);
}

// For finite values this equals Mivo_MatrixScale, done in place: multiplying by a scale on the
// right only scales the first two columns, translation included.
void Mivo_MatrixScaleColumns(double* m, double sx, double sy)
{
    for (int r = 0; r < 3; ++r) {
        At(m, r, 0) *= sx;
        At(m, r, 1) *= sy;
    }
}

void Mivo_MatrixRotate(double* m, double degrees)
{
    double r[9];
    Rotation(r, degrees);
    Mivo_MatrixPostMultiply(m, r);
}

void Mivo_MatrixRotateAbout(double* m, double degrees, double cx, double cy)
{
    // Move the centre to the origin, turn, move back: (cx, cy) stays in place.
    Mivo_MatrixTranslate(m, -cx, -cy);
    Mivo_MatrixRotate(m, degrees);
    Mivo_MatrixTranslate(m, cx, cy);
}

void Mivo_MatrixSkewY(double* m, double degrees)
{
    double k[9];
    // The tangent in row 0, column 1 adds a share of x to y: at 45 degrees (2, 0) goes to about
    // (2, 2).
    Mivo_MatrixSet(k, 1, std::tan(degrees * kRadiansPerDegree), 0, 0, 1, 0, 0, 0, 1);
    Mivo_MatrixPostMultiply(m, k);
}

void Mivo_MatrixSkewX(double* m, double degrees)
{
    double k[9];
    // Here the tangent adds a share of y to x instead.
    Mivo_MatrixSet(k, 1, 0, 0, std::tan(degrees * kRadiansPerDegree), 1, 0, 0, 0, 1);
    Mivo_MatrixPostMultiply(m, k);
}

void Mivo_MatrixApply(const double* m, double& x, double& y)
{
    // Both results are computed before x is overwritten, since the second still needs the old x.
    // The third column is ignored, so m is taken as affine.
    const double nx = At(m, 0, 0) * x + At(m, 1, 0) * y + At(m, 2, 0);
    const double ny = At(m, 0, 1) * x + At(m, 1, 1) * y + At(m, 2, 1);
    x = nx;
    y = ny;
}

// Leaves out the translation row, which suits directions and offsets rather than positions.
void Mivo_MatrixApplyLinear(const double* m, double& x, double& y)
{
    const double nx = At(m, 0, 0) * x + At(m, 1, 0) * y;
    const double ny = At(m, 0, 1) * x + At(m, 1, 1) * y;
    x = nx;
    y = ny;
}

bool Mivo_MatrixApplyProjective(const double* m, double& outX, double& outY, double x, double y)
{
    const double nx = At(m, 0, 0) * x + At(m, 1, 0) * y + At(m, 2, 0);
    const double ny = At(m, 0, 1) * x + At(m, 1, 1) * y + At(m, 2, 1);
    const double w = At(m, 0, 2) * x + At(m, 1, 2) * y + At(m, 2, 2);
    // A zero divisor has no finite image; the input point is handed back with false.
    if (w == 0.0) {
        outX = x;
        outY = y;
        return false;
    }
    outX = nx / w;
    outY = ny / w;
    return true;
}

// Uses only the upper left 2x2 block, which equals the full determinant when the third column is
// 0, 0, 1.
double Mivo_MatrixDeterminant(const double* m)
{
    return At(m, 0, 0) * At(m, 1, 1) - At(m, 0, 1) * At(m, 1, 0);
}

// Strikes out one row and one column and returns the determinant of the rest, without the cofactor
// sign. Row 0, column 1 gives m[3] * m[8] - m[5] * m[6]; an index outside 0 to 2 gives 0.
double Mivo_MatrixMinor(int row, int column, const double* m)
{
    if (row < 0 || row > 2 || column < 0 || column > 2)
        return 0.0;
    int rs[2], cs[2];
    for (int i = 0, n = 0; i < 3; ++i)
        if (i != row)
            rs[n++] = i;
    for (int i = 0, n = 0; i < 3; ++i)
        if (i != column)
            cs[n++] = i;
    return At(m, rs[0], cs[0]) * At(m, rs[1], cs[1]) - At(m, rs[0], cs[1]) * At(m, rs[1], cs[0]);
}

// Inverts an affine matrix; the third column is neither read nor changed. All values are worked
// out before the first write, so m is untouched when the answer is false. A scale of 2 with
// translation (10, 0) has determinant 4 and becomes a scale of 0.5 with translation (-5, 0).
bool Mivo_MatrixInvert(double* m)
{
    const double det = Mivo_MatrixDeterminant(m);
    if (det == 0.0)
        return false;
    const double inv = 1.0 / det;
    const double a = At(m, 1, 1) * inv;
    const double b = -At(m, 0, 1) * inv;
    const double c = -At(m, 1, 0) * inv;
    const double d = At(m, 0, 0) * inv;
    const double e = At(m, 2, 0), f = At(m, 2, 1);
    const double tx = -(e * a + f * c), ty = -(e * b + f * d);
    // A determinant too small to invert must not leave infinities in the matrix.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)
        || !std::isfinite(tx) || !std::isfinite(ty))
        return false;
    At(m, 0, 0) = a;
    At(m, 0, 1) = b;
    At(m, 1, 0) = c;
    At(m, 1, 1) = d;
    At(m, 2, 0) = tx;
    At(m, 2, 1) = ty;
    return true;
}

// A matrix that cannot be inverted yields the identity, with no signal to the caller. Working on a
// copy lets out and m be the same matrix.
void Mivo_MatrixInverseOf(double* out, const double* m)
{
    double r[9];
    Mivo_MatrixCopy(m, r);
    if (!Mivo_MatrixInvert(r))
        Mivo_MatrixIdentity(r);
    Mivo_MatrixCopy(r, out);
}

void Mivo_MatrixListPush(Mivo_MatrixList& list, const double* m)
{
    // The list holds its own copy, so the caller may reuse m afterwards.
    std::array<double, 9> copy;
    Mivo_MatrixCopy(m, copy.data());
    list.push_back(copy);
}

void Mivo_MatrixListPushTranslate(Mivo_MatrixList& list, double tx, double ty)
{
    double t[9];
    Mivo_MatrixIdentity(t);
    Mivo_MatrixTranslate(t, tx, ty);
    Mivo_MatrixListPush(list, t);
}

void Mivo_MatrixListPushScale(Mivo_MatrixList& list, double sx, double sy)
{
    double s[9];
    Mivo_MatrixIdentity(s);
    Mivo_MatrixScale(s, sx, sy);
    Mivo_MatrixListPush(list, s);
}

void Mivo_MatrixListPushRotate(Mivo_MatrixList& list, double degrees)
{
    double r[9];
    Rotation(r, degrees);
    Mivo_MatrixListPush(list, r);
}

void Mivo_MatrixListClear(Mivo_MatrixList& list)
{
    list.clear();
}

void Mivo_MatrixListFree(Mivo_MatrixList& list)
{
    list.clear();
    // clear() alone keeps the capacity; this asks for the memory to be released too.
    list.shrink_to_fit();
}

// Multiplies from the last entry to the first, so the entry pushed last acts on a point first.
// After pushing a translation by (10, 0) and then a scale of 2, x = 1 goes to 2 and then 12. An
// empty list gives the identity. Since out is reset at the start, it must not point into an entry
// of the list.
void Mivo_MatrixListCompose(const Mivo_MatrixList& list, double* out)
{
    Mivo_MatrixIdentity(out);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        Mivo_MatrixPostMultiply(out, it->data());
}
