/*
 * Checks the 3 x 3 matrix helpers, which work on plain arrays of nine doubles. Points are treated
 * as row vectors, so x' = m[0]x + m[3]y + m[6], and in a product a x b the matrix a acts first.
 * The in-place calls append their transform after the existing one, whereas a matrix list applies
 * its last entry first. Most checks push a point through a matrix, since that exposes a wrong
 * order or sign at once.
 */
#include "app/geometry/Mivo_Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The coordinates are passed by value because the apply call overwrites them in place.
void ExpectPoint(const double* m, double x, double y, double ex, double ey, const char* what)
{
    Mivo_MatrixApply(m, x, y);
    EXPECT_NEAR(x, ex, 1e-12) << what;
    EXPECT_NEAR(y, ey, 1e-12) << what;
}

TEST(Matrix, IdentityZeroSetCopy)
{
    double m[9], n[9];
    Mivo_MatrixIdentity(m);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(m));
    Mivo_MatrixZero(n);
    EXPECT_FALSE(Mivo_MatrixIsIdentity(n));
    Mivo_MatrixSet(n, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(n[5], 6);
    Mivo_MatrixCopy(n, m);
    EXPECT_EQ(m[8], 9);
    double k[9];
    EXPECT_EQ(Mivo_MatrixAssign(k, m), k);
    EXPECT_EQ(k[3], 4);
    Mivo_MatrixIdentity(m);
    // One NaN entry must be enough to deny identity, which a test written as "no entry differs by
    // more than a limit" would miss.
    m[4] = NAN;
    EXPECT_FALSE(Mivo_MatrixIsIdentity(m));
}

TEST(Matrix, AffineApply)
{
    double m[9];
    Mivo_MatrixFromAffine(m, 1, 0, 0, 1, 5, 7);
    ExpectPoint(m, 0, 0, 5, 7, "translation");
    double dx = 3, dy = 4;
    // The linear form skips the translation (5, 7), as fits directions and offsets, so (3, 4)
    // comes back unchanged.
    Mivo_MatrixApplyLinear(m, dx, dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 4);
    Mivo_MatrixFromAffine(m, 2, 1, 3, 4, 5, 6);  // x' = 2x + 3y + 5, y' = x + 4y + 6
    ExpectPoint(m, 1, 1, 10, 11, "general affine");
}

// Each call acts on the result of those before it. The origin moves to (1, 0), and the quarter
// turn takes it to (0, -1), which also shows that positive angles turn +x towards -y. Likewise
// scaling then translating sends (1, 1) to (2, 3) and on to (3, 4).
TEST(Matrix, InPlaceTransformsApplyAfterTheExisting)
{
    double m[9];
    Mivo_MatrixIdentity(m);
    Mivo_MatrixTranslate(m, 1, 0);
    Mivo_MatrixRotate(m, 90);
    ExpectPoint(m, 0, 0, 0, -1, "translate then rotate");

    Mivo_MatrixIdentity(m);
    Mivo_MatrixRotate(m, 90);
    ExpectPoint(m, 1, 0, 0, -1, "rotation sense");

    Mivo_MatrixIdentity(m);
    Mivo_MatrixScale(m, 2, 3);
    Mivo_MatrixTranslate(m, 1, 1);
    ExpectPoint(m, 1, 1, 3, 4, "scale then translate");

    double a[9], b[9];
    Mivo_MatrixFromAffine(a, 1, 2, 3, 4, 5, 6);
    Mivo_MatrixCopy(a, b);
    Mivo_MatrixScale(a, 2, -3);
    // Under the row vector convention a scale applied afterwards multiplies the x' and y' columns,
    // so both calls must agree in all nine entries.
    Mivo_MatrixScaleColumns(b, 2, -3);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(a[i], b[i]) << i;

    Mivo_MatrixIdentity(m);
    Mivo_MatrixSkewX(m, 45);
    // The tangent of 45 degrees is 1, so x grows by the full y: (0, 2) goes to (2, 2).
    ExpectPoint(m, 0, 2, 2, 2, "skew x");
    Mivo_MatrixIdentity(m);
    Mivo_MatrixSkewY(m, 45);
    ExpectPoint(m, 2, 0, 2, 2, "skew y");
}

TEST(Matrix, RotateAboutKeepsTheCentre)
{
    // Regression: composing T(c) R T(-c) turned about (-cx, -cy) instead of (cx, cy).
    double m[9];
    Mivo_MatrixIdentity(m);
    Mivo_MatrixRotateAbout(m, 90, 10, 20);
    ExpectPoint(m, 10, 20, 10, 20, "centre stays");
    ExpectPoint(m, 11, 20, 10, 19, "a point one unit right of the centre turns like (1, 0)");
}

// Turning first and translating second would send the origin to (1, 0) instead. The second
// multiply writes over its own input, so the product must not be stored before the inputs have
// been read.
TEST(Matrix, MultiplyOrderAndAliasing)
{
    double t[9], r[9], out[9];
    Mivo_MatrixFromAffine(t, 1, 0, 0, 1, 1, 0);
    Mivo_MatrixIdentity(r);
    Mivo_MatrixRotate(r, 90);
    Mivo_MatrixMultiply(t, r, out);
    ExpectPoint(out, 0, 0, 0, -1, "a x b applies a first");
    Mivo_MatrixMultiply(t, r, t);
    ExpectPoint(t, 0, 0, 0, -1, "output aliasing the input");
    double m[9];
    Mivo_MatrixFromAffine(m, 1, 0, 0, 1, 1, 0);
    Mivo_MatrixPostMultiply(m, r);
    ExpectPoint(m, 0, 0, 0, -1, "post-multiply");
}

TEST(Matrix, Projective)
{
    double m[9];
    Mivo_MatrixSet(m, 1, 0, 0.5, 0, 1, 0, 0, 0, 1);  // w' = 0.5 x + 1
    double x = 0, y = 0;
    // For (2, 4) the divisor is w' = 0.5 * 2 + 1 = 2, giving (1, 2).
    ASSERT_TRUE(Mivo_MatrixApplyProjective(m, x, y, 2, 4));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    // Regression: a point on the horizon divided by w' = 0 and returned infinities.
    EXPECT_FALSE(Mivo_MatrixApplyProjective(m, x, y, -2, 3));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST(Matrix, DeterminantMinorInverse)
{
    double m[9];
    Mivo_MatrixSet(m, 2, 3, 5, 7, 11, 13, 17, 19, 23);
    // The determinant covers the upper left 2 x 2 part alone, 22 - 21 = 1. The full 3 x 3
    // determinant of this matrix would be -78.
    EXPECT_EQ(Mivo_MatrixDeterminant(m), 2 * 11 - 3 * 7);
    EXPECT_EQ(Mivo_MatrixMinor(1, 1, m), 2 * 23 - 5 * 17);
    EXPECT_EQ(Mivo_MatrixMinor(0, 0, m), 11 * 23 - 13 * 19);
    // Minors carry no checkerboard sign: deleting row 2 and column 1 gives 26 - 35 = -9, not the
    // cofactor 9.
    EXPECT_EQ(Mivo_MatrixMinor(2, 1, m), 2 * 13 - 5 * 7);

    double s[9];
    Mivo_MatrixFromAffine(s, 0.5, 0, 0, 0.5, 0, 0);
    ASSERT_TRUE(Mivo_MatrixInvert(s));
    EXPECT_DOUBLE_EQ(s[0], 2);
    EXPECT_DOUBLE_EQ(s[4], 2);

    double a[9], inv[9], prod[9];
    Mivo_MatrixFromAffine(a, 2, 1, 3, 4, 5, 6);
    Mivo_MatrixInverseOf(inv, a);
    Mivo_MatrixMultiply(a, inv, prod);
    double id[9];
    Mivo_MatrixIdentity(id);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(prod[i], id[i], 1e-12) << i;

    // Here 1 * 4 - 2 * 2 = 0, so no inverse exists. The in-place call reports failure and leaves
    // its matrix untouched, while the call with a separate output writes the identity.
    double sing[9];
    Mivo_MatrixFromAffine(sing, 1, 2, 2, 4, 7, 8);
    double keep[9];
    Mivo_MatrixCopy(sing, keep);
    EXPECT_FALSE(Mivo_MatrixInvert(sing));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sing[i], keep[i]);
    Mivo_MatrixInverseOf(inv, sing);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(inv));
}

TEST(Matrix, InvertRefusesOverflow)
{
    // Regression: a subnormal determinant inverted to infinities.
    double m[9];
    Mivo_MatrixFromAffine(m, 1e-300, 0, 0, 1e-300, 1, 1);
    EXPECT_FALSE(Mivo_MatrixInvert(m));
    EXPECT_EQ(m[0], 1e-300);
}

// The push order is the reverse of the in-place calls: rotate is pushed first, yet the translation
// reaches the point first. An empty list composes to the identity. Clearing empties the list, and
// freeing also gives up its storage.
TEST(Matrix, ListComposeAppliesTheLastFirst)
{
    Mivo_MatrixList list;
    Mivo_MatrixListPushRotate(list, 90);
    Mivo_MatrixListPushTranslate(list, 1, 0);
    double out[9];
    Mivo_MatrixListCompose(list, out);
    ExpectPoint(out, 0, 0, 0, -1, "translate (last pushed) before rotate");
    Mivo_MatrixListPushScale(list, 2, 2);
    double m[9];
    Mivo_MatrixIdentity(m);
    Mivo_MatrixListPush(list, m);
    EXPECT_EQ(list.size(), 4u);
    Mivo_MatrixListClear(list);
    EXPECT_TRUE(list.empty());
    Mivo_MatrixListCompose(list, out);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(out));
    Mivo_MatrixListFree(list);
    EXPECT_EQ(list.capacity(), 0u);
}

}  // namespace
