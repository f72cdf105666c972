#include "app/geometry/QV_Clipper.h"

#include <limits>

#include <gtest/gtest.h>

using namespace ClipperLib;

namespace {

TEST(ClipperHelpers, RoundsHalfAwayFromZeroAndRefusesBadValues)
{
    struct Case {
        double v;
        cInt expected;
    } cases[] = {{1.125, 113}, {-1.125, -113}, {0.004, 0}, {0.0049, 0}, {-2.5, -250}, {0, 0}};
    for (const Case& c : cases) {
        cInt out = 12345;
        ASSERT_TRUE(QV_ClipperToInt(c.v, kQvClipperScale, out)) << c.v;
        EXPECT_EQ(out, c.expected) << c.v;
    }
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1e14}) {
        cInt out = 7;
        EXPECT_FALSE(QV_ClipperToInt(bad, kQvClipperScale, out)) << bad;
        EXPECT_EQ(out, 7);
    }
    EXPECT_DOUBLE_EQ(QV_ClipperToDouble(250), 2.5);
}

TEST(ClipperHelpers, PolylineRunsOutAndBack)
{
    Path path;
    ASSERT_TRUE(QV_ClipperPolylineToPath({{0.9, 0}, {10.7, 0}, {10, 5.2}, {0, 5}}, path));
    const Path expected{IntPoint(0, 0), IntPoint(10, 0), IntPoint(10, 5), IntPoint(0, 5), IntPoint(10, 5),
                        IntPoint(10, 0)};
    EXPECT_EQ(path, expected);
    EXPECT_FALSE(QV_ClipperPolylineToPath({}, path));
    EXPECT_FALSE(QV_ClipperPolylineToPath({{std::numeric_limits<double>::quiet_NaN(), 0}}, path));
}

TEST(ClipperHelpers, BoundsAndEvenOddContainment)
{
    cInt l, t, r, b;
    EXPECT_FALSE(QV_ClipperPathBounds(Path(), l, t, r, b));
    EXPECT_EQ(l, 0);
    const Path outer{IntPoint(0, 0), IntPoint(1000, 0), IntPoint(1000, 1000), IntPoint(0, 1000)};
    const Path hole{IntPoint(250, 250), IntPoint(750, 250), IntPoint(750, 750), IntPoint(250, 750)};
    ASSERT_TRUE(QV_ClipperPathBounds(outer, l, t, r, b));
    EXPECT_EQ(r, 1000);
    EXPECT_EQ(b, 1000);
    const Paths frame{outer, hole};
    EXPECT_TRUE(QV_ClipperPointInPaths(1, 1, frame));
    EXPECT_FALSE(QV_ClipperPointInPaths(5, 5, frame));  // inside the hole
    EXPECT_FALSE(QV_ClipperPointInPaths(11, 5, frame));
}

TEST(ClipperHelpers, NothingToClipIsAnEmptyResult)
{
    Clipper c;
    PolyTree tree;
    EXPECT_TRUE(QV_ClipperExecute(c, ctUnion, tree));
    EXPECT_EQ(tree.Total(), 0);
    Paths out{Path{IntPoint(0, 0)}};
    EXPECT_TRUE(QV_ClipperSimplify(Paths(), out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
