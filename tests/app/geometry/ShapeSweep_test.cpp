/*
 * Exercises the Shape pipeline: rings are loaded as directed edges, Normalize resolves their
 * crossings on a coordinate grid under a fill rule, and the clean result feeds Boolean, Offset or
 * ToPath. Offset gives a raw outline that has to be normalised again with rule 2 before its area
 * means anything. Expected values are areas and edge counts worked out by hand, or identities
 * between results where the input is random. Return code 0 means done and 5 means refused. The
 * path tests at the end go the other way, from flattened curves through a Shape and back to curve
 * records by means of back references.
 */
#include "app/geometry/Shape.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using pathtest::AllOnGrid;
using pathtest::CircleRing;
using pathtest::ConsistentGraph;
using pathtest::NormalizedRings;
using pathtest::Ring;
using pathtest::ShapeArea;
using pathtest::Square;

// Gathers the conditions a normalised result has to meet, since Boolean and Offset refuse a shape
// that is not clean. The checks are EXPECT and not ASSERT, so one bad case reports all its broken
// conditions, labelled with name, and the table goes on.
void ExpectClean(const Shape& s, const char* name)
{
    EXPECT_TRUE(s.IsBalanced(true)) << name;
    EXPECT_TRUE(ConsistentGraph(s)) << name;
    EXPECT_TRUE(AllOnGrid(s)) << name;
    // The mark is state of its own beside the geometry: a shape filled by hand may be balanced and
    // on the grid and still be turned away by the later operations.
    EXPECT_EQ(s.CleanMark(), 1) << name;
}

// Pins the meaning of the three rules through areas that differ between them for the same rings.
// Two nested squares give 100 - 36 = 64 when the doubly wound middle is left out and 100 when it
// is filled.
TEST(ShapeNormalize, FillRulesOnSimpleFigures)
{
    // The two diagonals cross at (5, 5), which is not an input point. Normalising has to create
    // it, leaving two triangles of area 10 * 5 / 2 = 25 with three edges each, hence area 50 and 6
    // edges.
    const Ring figureEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        // 0 fills where the winding is odd, 1 where it is not zero, 2 where it is positive. Two
        // identical squares have winding 2, so rule 0 empties them while rule 2 keeps them.
        int rule;
        // Turns the sense of the winding round before the rule is applied: a reversed square has
        // winding -1 and vanishes under rule 2, but is kept when inverted.
        bool invert;
        double area;
        int edges;  // -1: not checked
    };
    const Case cases[] = {
        {"square rule 0", {Square(0, 0, 10)}, 0, false, 100, 4},
        {"square clockwise rule 0", {Square(0, 0, 10, false)}, 0, false, 100, 4},
        {"clockwise square rule 1", {Square(0, 0, 10, false)}, 1, false, 100, 4},
        {"reversed square rule 2 vanishes", {Square(0, 0, 10, false)}, 2, false, 0, 0},
        {"reversed square rule 2 inverted", {Square(0, 0, 10, false)}, 2, true, 100, 4},
        {"figure eight rule 0", {figureEight}, 0, false, 50, 6},
        {"two identical squares rule 2", {Square(0, 0, 10), Square(0, 0, 10)}, 2, false, 100, 4},
        {"two identical squares rule 0", {Square(0, 0, 10), Square(0, 0, 10)}, 0, false, 0, 0},
        {"nested squares rule 0 leave a hole", {Square(0, 0, 10), Square(2, 2, 6)}, 0, false, 64, 8},
        {"nested squares rule 1 fill", {Square(0, 0, 10), Square(2, 2, 6)}, 1, false, 100, 4},
        {"overlapping squares rule 1", {Square(0, 0, 10), Square(5, 5, 10)}, 1, false, 175, 8},
        {"overlapping squares rule 0", {Square(0, 0, 10), Square(5, 5, 10)}, 0, false, 150, -1},
    };
    for (const Case& c : cases) {
        Shape s;
        EXPECT_EQ(NormalizedRings(s, c.rings, c.rule, c.invert), 0) << c.name;
        ExpectClean(s, c.name);
        EXPECT_NEAR(ShapeArea(s), c.area, 1e-9) << c.name;
        if (c.edges >= 0) {
            EXPECT_EQ(s.EdgeCount(), c.edges) << c.name;
        }
    }
}

// A point touching the inside of an edge has to become a shared graph point; otherwise the two
// contours would touch in space without being joined there.
TEST(ShapeNormalize, CornerOnEdgeSplitsIt)
{
    // The second square's corner (10, 5) lies on the first square's right edge.
    Shape s;
    const Ring diamond = {{10, 5}, {13, 8}, {16, 5}, {13, 2}};
    ASSERT_EQ(NormalizedRings(s, {Square(0, 0, 10), diamond}, 1), 0);
    ExpectClean(s, "corner");
    int at = -1;
    for (int i = 0; i < s.PointCount(); i++) {
        if (s.Point(i).x == 10 && s.Point(i).y == 5) {
            at = i;
        }
    }
    ASSERT_GE(at, 0);
    // Two halves of the split edge and two diamond edges meet here, so the degrees add up to 4.
    // Without the split the sum would be 2.
    EXPECT_EQ(s.Point(at).inDegree + s.Point(at).outDegree, 4);
    // The diamond has diagonals of 6 and 6, so its area is 6 * 6 / 2 = 18.
    EXPECT_NEAR(ShapeArea(s), 100 + 18, 1e-9);
}

// Separates input that is refused from input that merely has nothing to fill. Both leave the
// result empty, so a caller has to look at the return code to tell them apart.
TEST(ShapeNormalize, Refusals)
{
    Shape open;
    open.NewPoint(0, 0);
    open.NewPoint(1, 0);
    open.NewPoint(1, 1);
    open.NewEdge(0, 1);
    // The chain ends at point 2 without returning to point 0: point 0 has only an outgoing edge
    // and point 2 only an incoming one, so no winding can be defined.
    open.NewEdge(1, 2);
    Shape r;
    EXPECT_EQ(r.Normalize(&open, 0, false), 5);
    EXPECT_EQ(r.PointCount(), 0);

    Shape single;
    single.NewPoint(0, 0);
    single.NewPoint(1, 0);
    single.NewEdge(0, 1);
    // One edge is unbalanced too, but it cannot enclose anything, so it counts as an empty figure
    // with code 0 and not as a refusal.
    EXPECT_EQ(r.Normalize(&single, 0, false), 0);
    EXPECT_EQ(r.EdgeCount(), 0);
    EXPECT_EQ(r.Normalize(nullptr, 0, false), 5);
}

// Non-finite coordinates used to reach an undefined integer conversion in the grid rounding.
TEST(ShapeNormalize, NonFiniteInputIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1e300 is finite, so a test for NaN and infinity alone would let it through, yet it lies far
    // outside the range of a 64-bit integer.
    for (double bad : {nan, inf, 1e300}) {
        Shape s;
        s.NewPoint(0, 0);
        s.NewPoint(bad, 0);
        s.NewPoint(0, 5);
        s.NewEdge(0, 1);
        s.NewEdge(1, 2);
        s.NewEdge(2, 0);
        Shape r;
        EXPECT_EQ(r.Normalize(&s, 0, false), 5) << bad;
        EXPECT_EQ(r.PointCount(), 0);
    }
}

// Input that holds no area in places, or that repeats itself, has to come out clean with code 0.
// Rule 0 is used throughout, so what survives depends on the parity of the winding.
TEST(ShapeNormalize, DegenerateInputs)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        double area;
    };
    std::vector<Ring> coincident;
    // The count is even, so rule 0 leaves nothing: winding 2000 on the inside. An odd count would
    // leave a single square of area 100.
    for (int i = 0; i < 2000; i++) {
        coincident.push_back(Square(0, 0, 10));
    }
    std::vector<Ring> tinyPieces;
    Ring zigzag;
    // x runs up to 0.199, several grid steps of 1/32, but y is at most 0.001 and rounds to 0. The
    // ring therefore becomes a flat line walked both ways and has to cancel out.
    for (int i = 0; i < 200; i++) {
        zigzag.emplace_back(i * 0.001, (i % 2) * 0.001);  // everything below the grid step
    }
    // The self-touching ring loses two triangles of 25 from a square of 100, both with their tip
    // at (5, 5), which leaves 50. The spike runs out to x = 30 and back along the same line, so
    // its edges cancel and the plain square remains.
    const Case cases[] = {
        {"zero-length segments", {{{0, 0}, {0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {10, 0}}}, 100},
        {"self-touching ring", {{{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}, {5, 5}}}, 50},
        // Copies of one contour used to meet each other in about 0.6 n² crossings.
        {"2000 coincident squares", coincident, 0},
        {"three squares and two reversed", {Square(0, 0, 10), Square(0, 0, 10), Square(0, 0, 10, false),
                                            Square(0, 0, 10), Square(0, 0, 10, false)}, 100},
        {"collapsed zigzag", {zigzag}, 0},
        {"collinear back and forth", {{{0, 0}, {10, 0}, {5, 0}, {20, 0}}}, 0},
        {"spike", {{{0, 0}, {0, 10}, {10, 10}, {10, 5}, {30, 5}, {10, 5}, {10, 0}}}, 100},
    };
    for (const Case& c : cases) {
        Shape s;
        EXPECT_EQ(NormalizedRings(s, c.rings, 0), 0) << c.name;
        ExpectClean(s, c.name);
        EXPECT_NEAR(ShapeArea(s), c.area, 1e-9) << c.name;
    }
}

// Rings of 40 random points cross themselves heavily, which no hand-made table covers. The seed is
// fixed so that a failure can be run again, and the round and rule are printed to find it.
TEST(ShapeNormalize, ManyCrossingStarsStayClean)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> coord(0, 50);
    for (int round = 0; round < 30; round++) {
        Ring ring;
        for (int i = 0; i < 40; i++) {
            ring.emplace_back(coord(rng), coord(rng));
        }
        for (int rule = 0; rule < 3; rule++) {
            Shape s;
            EXPECT_EQ(NormalizedRings(s, {ring}, rule), 0) << round << " " << rule;
            ExpectClean(s, "random ring");
            // The signed area must not be negative: filled regions come out with the positive
            // orientation under every rule, and the small margin only absorbs summation error.
            EXPECT_GE(ShapeArea(s), -1e-9);
            // Normalising a clean result again keeps it: only an edge passing within a grid cell of
            // a point is routed through that point, which moves the area by a sliver.
            Shape again;
            // Rule 0 results are taken through rule 1 here, while a rule 2 result keeps rule 2, so
            // that a region with the wrong orientation would vanish and show up in the area
            // comparison.
            EXPECT_EQ(again.Normalize(&s, rule == 2 ? 2 : 1, false), 0);
            ExpectClean(again, "normalised again");
            double perimeter = 0;
            for (int e = 0; e < s.EdgeCount(); e++) {
                const SHAPE_POINT& a = s.Point(s.Edge(e).tail);
                const SHAPE_POINT& b = s.Point(s.Edge(e).head);
                perimeter += std::hypot(b.x - a.x, b.y - a.y);
            }
            EXPECT_NEAR(ShapeArea(again), ShapeArea(s), perimeter / 256) << round << " " << rule;
        }
    }
}

// With a grid step of 1/32, the limit for snapping is 1/64, about 0.0156. The gap of 0.001 is
// below it, so x = 10.001 rounds to 10 and 20.001 to 20.
TEST(ShapeNormalize, NearlyCoincidentEdgesSnapTogether)
{
    // Two squares apart by less than half a grid step share their edges after rounding.
    Shape s;
    ASSERT_EQ(NormalizedRings(s, {Square(0, 0, 10), Square(10.001, 0, 10)}, 1), 0);
    ExpectClean(s, "snap");
    EXPECT_NEAR(ShapeArea(s), 200, 1e-9);
    // The shared side disappears, but its end points (10, 0) and (10, 10) stay as points on the
    // outline. Top and bottom are thus two edges each, which with the two outer sides makes 6
    // instead of 4.
    EXPECT_EQ(s.EdgeCount(), 6);
}

// Makes operands for Boolean and Offset, which need normalised input. The return code is dropped,
// so a failure in here only shows up in the checks of the calling test.
void Clean(Shape& s, const std::vector<Ring>& rings) { NormalizedRings(s, rings, 0); }

// The same two squares overlap in a 5 by 5 corner, which links the rows: union 200 - 25 = 175,
// difference 100 - 25 = 75, symmetric difference 175 - 25 = 150. Edge counts also catch leftover
// inner edges, which an area alone can miss.
TEST(ShapeBoolean, Operations)
{
    struct Case {
        const char* name;
        Ring a, b;
        int op;
        double area;
        int edges;
    };
    const Case cases[] = {
        {"union of overlapping squares", Square(0, 0, 10), Square(5, 5, 10), Shape::kUnion, 175, 8},
        {"intersection of overlapping squares", Square(0, 0, 10), Square(5, 5, 10), Shape::kIntersection, 25, 4},
        {"intersection of disjoint squares", Square(0, 0, 10), Square(20, 0, 10), Shape::kIntersection, 0, 0},
        {"difference, B covers A", Square(2, 2, 5), Square(0, 0, 10), Shape::kDifference, 0, 0},
        {"difference, B inside A", Square(0, 0, 10), Square(2, 2, 5), Shape::kDifference, 75, 8},
        {"difference of overlapping squares", Square(0, 0, 10), Square(5, 5, 10), Shape::kDifference, 75, 6},
        {"symmetric difference", Square(0, 0, 10), Square(5, 5, 10), Shape::kSymmetricDifference, 150, 12},
        {"union of touching squares", Square(0, 0, 10), Square(10, 0, 10), Shape::kUnion, 200, 6},
        {"unknown operation is union", Square(0, 0, 10), Square(5, 5, 10), 17, 175, 8},
        {"union of identical squares", Square(0, 0, 10), Square(0, 0, 10), Shape::kUnion, 100, 4},
        {"intersection of identical squares", Square(0, 0, 10), Square(0, 0, 10), Shape::kIntersection, 100, 4},
        {"difference of identical squares", Square(0, 0, 10), Square(0, 0, 10), Shape::kDifference, 0, 0},
        {"symmetric difference of identical squares", Square(0, 0, 10), Square(0, 0, 10),
         Shape::kSymmetricDifference, 0, 0},
    };
    for (const Case& c : cases) {
        Shape a;
        Clean(a, {c.a});
        Shape b;
        Clean(b, {c.b});
        Shape r;
        EXPECT_EQ(r.Boolean(&a, &b, c.op), 0) << c.name;
        ExpectClean(r, c.name);
        EXPECT_NEAR(ShapeArea(r), c.area, 1e-9) << c.name;
        EXPECT_EQ(r.EdgeCount(), c.edges) << c.name;
    }
}

// The refusals differ in what they do to the result: the same shape given as both operands leaves
// it as it was, whereas an operand that is not clean empties it.
TEST(ShapeBoolean, Refusals)
{
    Shape a;
        Clean(a, {Square(0, 0, 10)});
    Shape r;
        // The result starts with edges of its own, so that both keeping and clearing them can be
        // observed.
        Clean(r, {Square(0, 0, 3)});
    const int before = r.EdgeCount();
    EXPECT_EQ(r.Boolean(&a, &a, Shape::kUnion), 5);
    EXPECT_EQ(r.EdgeCount(), before);  // untouched
    EXPECT_EQ(r.Boolean(nullptr, &a, Shape::kUnion), 5);

    Shape raw;
    pathtest::FillRings(raw, {Square(0, 0, 4)});
    EXPECT_EQ(r.Boolean(&a, &raw, Shape::kUnion), 5);
    EXPECT_EQ(r.EdgeCount(), 0);
}

// Outward joins change the area only at the four corners, and inward ones not at all for a convex
// figure: each join shrinks the square to 8 * 8 = 64.
TEST(ShapeOffset, SquareJoins)
{
    struct Case {
        const char* name;
        // 0 is a bevel, 1 is round and 2 is a miter; other values are treated as a bevel.
        int join;
        double width;
        double area;
        double tolerance;
    };
    // At width 1 the miter gives 12 * 12 = 144, and a bevel cuts 0.5 from each corner, giving 142.
    // At width 5 the round corner has S = (5, 0), Q = (5, 5), E = (0, 5), so the middle point is
    // (3.75, 3.75). Each corner then adds two triangles of 5 * 3.75 / 2 = 9.375, together 18.75.
    const Case cases[] = {
        {"miter grows", 2, 1, 144, 1e-9},
        {"bevel grows", 0, 1, 142, 1e-9},
        {"round grows, small width stays a bevel", 1, 1, 142, 1e-9},
        // Flatness 5 cuts a quarter circle of radius 5 into two chords through (S + 2Q + E) / 4.
        {"round grows", 1, 5, 100 + 200 + 4 * 18.75, 1e-9},
        {"miter shrinks", 2, -1, 64, 1e-9},
        {"bevel shrinks", 0, -1, 64, 1e-9},
        {"round shrinks", 1, -1, 64, 1e-9},
        {"unknown join is bevel", 9, 1, 142, 1e-9},
        {"shrinks to nothing", 1, -6, 0, 1e-9},
    };
    for (const Case& c : cases) {
        Shape src;
        Clean(src, {Square(0, 0, 10)});
        Shape raw;
        EXPECT_EQ(raw.Offset(&src, c.join, c.width, 90), 0) << c.name;
        // The raw outline may overlap itself but has to be closed, because Normalize refuses an
        // unbalanced shape with code 5.
        EXPECT_TRUE(raw.IsBalanced(true)) << c.name;
        Shape out;
        EXPECT_EQ(out.Normalize(&raw, 2, false), 0) << c.name;
        ExpectClean(out, c.name);
        EXPECT_NEAR(ShapeArea(out), c.area, c.tolerance) << c.name;
    }
}

// At width 1 the tip of a square corner lies about 1.414 from the corner, beyond the limit of 1.2.
// The area must fall strictly between a full bevel, 142, and an uncut miter, 144; the limit of 90
// in the other tests never cuts these corners.
TEST(ShapeOffset, MiterLimitCutsTip)
{
    Shape src;
        Clean(src, {Square(0, 0, 10)});
    Shape raw, out;
    EXPECT_EQ(raw.Offset(&src, 2, 1, 1.2), 0);
    EXPECT_EQ(out.Normalize(&raw, 2, false), 0);
    const double area = ShapeArea(out);
    EXPECT_GT(area, 142);
    EXPECT_LT(area, 144);
}

TEST(ShapeOffset, ZeroWidthAndRefusals)
{
    Shape raw;
    pathtest::FillRings(raw, {Square(0, 0, 4)});
    Shape r;
    // Width 0 is a plain copy and is accepted even for a shape that was not normalised. The same
    // shape is refused below as soon as the width is not zero.
    EXPECT_EQ(r.Offset(&raw, 0, 0.0, 90), 0);
    EXPECT_EQ(r.EdgeCount(), raw.EdgeCount());
    EXPECT_EQ(r.PointCount(), raw.PointCount());
    EXPECT_EQ(r.Offset(&raw, 0, 1.0, 90), 5);  // not clean
    EXPECT_EQ(r.PointCount(), 0);
    Shape src;
        Clean(src, {Square(0, 0, 10)});
    EXPECT_EQ(r.Offset(&src, 0, std::numeric_limits<double>::quiet_NaN(), 90), 5);
}

// Checks the many small joins of a nearly smooth outline, where an error at each of 200 corners
// would add up.
TEST(ShapeOffset, CircleOffsetMatchesRadius)
{
    Shape src;
        Clean(src, {CircleRing(0, 0, 20, 200)});
    Shape raw, out;
    ASSERT_EQ(raw.Offset(&src, 1, 3, 90), 0);
    ASSERT_EQ(out.Normalize(&raw, 2, false), 0);
    ExpectClean(out, "circle");
    // A regular 200-gon's area is close to the circle's; the offset adds a band of width 3.
    const double inner = 0.5 * 200 * 20 * 20 * std::sin(2 * M_PI / 200);
    // The band is perimeter times width plus a full circle of the width: about 1256.4 + 377.0 +
    // 28.3 = 1661.7. The tolerance of 2 covers grid rounding and the polygon's slightly shorter
    // perimeter.
    EXPECT_NEAR(ShapeArea(out), inner + 3 * 2 * M_PI * 20 + M_PI * 9, 2.0);
}

TEST(ShapeToPath, CleanSquare)
{
    Shape s;
        Clean(s, {Square(0, 0, 10)});
    LivarotPath p;
    s.ToPath(&p);
    // A move, three records between, and the close, which draws the fourth side itself.
    ASSERT_EQ(p.RecordCount(), 5);
    EXPECT_EQ(p.Record(0).Kind(), LivarotPath::kMove);
    EXPECT_EQ(p.Record(4).Kind(), LivarotPath::kClose);
    p.FlattenPlain(1);
    EXPECT_NEAR(pathtest::PolylineArea(p), 100, 1e-9);
}

// Both squares pass through (10, 10), where the trace has a choice of outgoing edges. Whichever it
// takes, both contours must be walked once and in the same sense, or the areas would not add up to
// 200.
TEST(ShapeToPath, TouchingContoursAndUnbalanced)
{
    Shape s;
        Clean(s, {Square(0, 0, 10), Square(10, 10, 10)});
    LivarotPath p;
    s.ToPath(&p);
    p.FlattenPlain(1);
    EXPECT_NEAR(pathtest::PolylineArea(p), 200, 1e-9);

    Shape open;
    open.NewPoint(0, 0);
    open.NewPoint(1, 0);
    open.NewPoint(1, 1);
    open.NewEdge(0, 1);
    open.NewEdge(1, 2);
    LivarotPath q;
    q.MoveTo(7, 7);
    open.ToPath(&q);
    // An unbalanced shape has no closed contours to trace, so the path keeps just the move it
    // already had.
    EXPECT_EQ(q.RecordCount(), 1);
}

// Flattening turns the circle into many short edges. The back references kept through Normalize
// let ToPathWithSources join them into cubics again.
TEST(ShapeToPath, RebuildsCurvesFromSources)
{
    LivarotPath src;
    // A circle of four cubics.
    const double k = 0.5522847498 * 10 * 3;
    // The last four arguments are tangents, not control points. The derivative at the end of a
    // cubic is three times its handle, hence the factor 3 in k beside the usual circle constant
    // and the radius 10.
    src.MoveTo(10, 0);
    src.CubicTo(0, 10, 0, k, -k, 0);
    src.CubicTo(-10, 0, -k, 0, 0, -k);
    src.CubicTo(0, -10, 0, -k, k, 0);
    src.CubicTo(10, 0, k, 0, 0, k);
    src.Close();
    src.Flatten(0.01);
    Shape raw, clean;
    src.Fill(&raw, 0, false, true, false);
    ASSERT_EQ(clean.Normalize(&raw, 1, false), 0);
    ASSERT_TRUE(clean.HasFlags(Shape::kHasBackRefs));
    LivarotPath out;
    LivarotPath* sources[] = {&src};
    clean.ToPathWithSources(&out, 1, sources);
    int cubics = 0;
    for (int i = 0; i < out.RecordCount(); i++) {
        cubics += out.Record(i).Kind() == LivarotPath::kCubic;
    }
    EXPECT_GE(cubics, 4);
    // Four cubics with a move and a close make 6 records. The bound leaves room for a curve split
    // where the trace starts, but not for an outline returned as short lines.
    EXPECT_LE(out.RecordCount(), 12);
    out.FlattenPlain(0.01);
    EXPECT_NEAR(std::fabs(pathtest::PolylineArea(out)), M_PI * 100, 1.0);
}

TEST(PathEngine, DescriptionToOutlineAndBack)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    p.LineTo(0, 20);
    p.CubicTo(20, 20, 10, 10, 10, -10);
    p.LineTo(20, 0);
    p.Close();
    p.FlattenPlain(0.5);
    Shape raw, clean, offset, outline;
    p.Fill(&raw, 0, false, true, false);
    ASSERT_EQ(clean.Normalize(&raw, 0, false), 0);
    const double area = ShapeArea(clean);
    // The straight sides span a 20 by 20 square, and the cubic bulges outward from its fourth
    // side, so the area is more than 400.
    EXPECT_GT(area, 400);
    ASSERT_EQ(offset.Offset(&clean, 1, 2, 90), 0);
    ASSERT_EQ(outline.Normalize(&offset, 2, false), 0);
    // The three straight sides alone, 60 long, add 60 * 2 at width 2; the curve and the corners
    // add more.
    EXPECT_GT(ShapeArea(outline), area + 2 * 60);
    LivarotPath back;
    outline.ToPath(&back);
    // FitCurves works on the points of the stepped flattening, so that comes first. The fitted
    // records are then flattened once more, because PolylineArea measures points and not records.
    back.FlattenStepped(0.2);
    back.FitCurves(0.2);
    back.FlattenPlain(0.05);
    EXPECT_NEAR(pathtest::PolylineArea(back), ShapeArea(outline), ShapeArea(outline) * 0.01);
}

// Rings on a coarse lattice: coincident points, collinear and overlapping edges everywhere.
TEST(ShapeStress, LatticeRingsThroughEveryOperation)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> cell(0, 6);
    for (int round = 0; round < 60; round++) {
        std::vector<Ring> rings;
        const int ringCount = 1 + round % 4;
        for (int r = 0; r < ringCount; r++) {
            Ring ring;
            const int n = 3 + static_cast<int>(rng() % 8);
            for (int i = 0; i < n; i++) {
                // Steps of 1/64 put some points exactly half way between grid points.
                ring.emplace_back(cell(rng) * 2.0 + (rng() % 3) / 64.0, cell(rng) * 2.0);
            }
            rings.push_back(ring);
        }
        for (int rule = 0; rule < 3; rule++) {
            Shape s;
            ASSERT_EQ(NormalizedRings(s, rings, rule), 0) << round << " rule " << rule;
            ExpectClean(s, "lattice");
            Shape raw, grown;
            // Join and sign run through all six combinations in six rounds. The Offset result only
            // has to be 0 when there is something to offset, as a rule may have emptied the shape.
            ASSERT_EQ(raw.Offset(&s, round % 3, (round % 2 ? 0.5 : -0.5), 90) == 0 || s.EdgeCount() < 2, true);
            if (s.EdgeCount() >= 2) {
                ASSERT_EQ(grown.Normalize(&raw, 2, false), 0) << round;
                ExpectClean(grown, "lattice offset");
            }
            Shape other, combined;
            NormalizedRings(other, {Square(2, 2, 6)}, 0);
            // The same result object is reused for the four operations, so each one also has to
            // replace what the last one left.
            for (int op = 0; op < 4; op++) {
                const int code = combined.Boolean(&s, &other, op);
                ASSERT_TRUE(code == 0 || (code == 5 && s.EdgeCount() == 0)) << round << " op " << op;
                ExpectClean(combined, "lattice boolean");
            }
            LivarotPath back;
            s.ToPath(&back);
            back.FlattenPlain(1);
            EXPECT_NEAR(pathtest::PolylineArea(back), s.EdgeCount() >= 2 ? ShapeArea(s) : 0, 1e-6);
        }
    }
}

// Dense rings within a few grid steps: almost every edge is shorter than the rounding.
TEST(ShapeStress, RingsSmallerThanTheGrid)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> tiny(0, 0.25);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    for (int round = 0; round < 200; round++) {
        Ring ring;
        const int n = 3 + static_cast<int>(rng() % 30);
        const bool far = round % 5 == 0;
        for (int i = 0; i < n; i++) {
            ring.emplace_back(far ? wide(rng) : tiny(rng), far ? wide(rng) : tiny(rng));
        }
        for (int rule = 0; rule < 3; rule++) {
            Shape s;
            // The ring is passed twice, so each winding is even. Rule 0 therefore leaves nothing,
            // while rules 1 and 2 still have a figure to offset.
            ASSERT_EQ(NormalizedRings(s, {ring, ring}, rule), 0) << round;
            ExpectClean(s, "tiny");
            Shape raw, out;
            if (s.EdgeCount() >= 2) {
                ASSERT_EQ(raw.Offset(&s, 2, 0.1, 90), 0);
                ASSERT_EQ(out.Normalize(&raw, 2, false), 0) << round;
                ExpectClean(out, "tiny offset");
            }
        }
    }
}

// WindingAt is asked on the raw shape, before normalising, where the inner square still raises the
// winding to 2.
TEST(ShapeWinding, WindingAtPositions)
{
    Shape s;
    pathtest::FillRings(s, {Square(0, 0, 10), Square(2, 2, 4)});
    struct Case {
        const char* name;
        double x, y;
        int winding;
    };
    // The inner square spans 2 to 6 on both axes. The last row puts x exactly in line with its
    // left side and y outside its span, so its corners must not be counted and only the outer
    // square remains.
    const Case cases[] = {
        {"outside", 20, 5, 0},
        {"inside the outer square", 1, 8, 1},
        {"inside both", 3, 3, 2},
        {"below a corner column", 2, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.WindingAt(c.x, c.y), c.winding) << c.name;
    }
    Shape clean;
    EXPECT_EQ(clean.NormalizeBalanced(&s), 0);
    // NormalizeBalanced drops the doubly wound middle, like rule 0 would: 100 - 16 = 84.
    EXPECT_NEAR(ShapeArea(clean), 84, 1e-9);
}

TEST(LivarotPathMerge, CollinearRecordsMerge)
{
    LivarotPath p;
    p.MoveTo(0, 0);
    for (int i = 1; i <= 10; i++) {
        p.LineTo(i * 3.0, 0);
    }
    p.MergePieces(0.25);
    EXPECT_LT(p.RecordCount(), 4);
    p.FlattenPlain(0.1);
    // Merging may drop inner points but not move the end, hence the exact comparison.
    EXPECT_EQ(p.Point(p.PointCount() - 1).x, 30);
}

// Areas of the four operations agree with each other on random overlapping polygons.
TEST(ShapeBooleanProperties, AreaIdentities)
{
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> coord(0, 40);
    for (int round = 0; round < 40; round++) {
        std::vector<Ring> ra(1), rb(1);
        for (int i = 0; i < 12; i++) {
            ra[0].emplace_back(coord(rng), coord(rng));
            rb[0].emplace_back(coord(rng), coord(rng));
        }
        Shape a, b;
        ASSERT_EQ(NormalizedRings(a, ra, round % 2), 0);
        ASSERT_EQ(NormalizedRings(b, rb, round % 2), 0);
        double area[4];
        for (int op = 0; op < 4; op++) {
            Shape r;
            ASSERT_EQ(r.Boolean(&a, &b, op), 0) << round << " op " << op;
            ExpectClean(r, "boolean");
            area[op] = ShapeArea(r);
        }
        // Every rounded crossing moves its edges by at most a grid step: allow that along both outlines.
        double perimeter = 0;
        // The dx and dy of an edge give its length directly, and both operands count since either
        // outline may be shifted by a rounded crossing.
        for (const Shape* sh : {&a, &b}) {
            for (int e = 0; e < sh->EdgeCount(); e++) {
                perimeter += std::hypot(sh->Edge(e).dx, sh->Edge(e).dy);
            }
        }
        const double tol = perimeter / 64;
        // With squares of 100 that overlap in 25 the three identities read 175 + 25 = 100 + 100,
        // 150 = 175 - 25 and 75 = 175 - 100. The index is the operation code: 0 union, 1
        // intersection, 2 difference, 3 symmetric difference.
        EXPECT_NEAR(area[0] + area[1], ShapeArea(a) + ShapeArea(b), tol) << round;
        EXPECT_NEAR(area[3], area[0] - area[1], tol) << round;
        EXPECT_NEAR(area[2], area[0] - ShapeArea(b), tol) << round;
    }
}

// Curves of every kind come back from the back references of their flattened edges.
TEST(ShapeToPath, RebuildsArcsAndQuadratics)
{
    struct Case {
        const char* name;
        int kind;
        // 0 means there is no closed formula; the expected area is then measured on the flattened
        // source.
        double area;
    };
    const Case cases[] = {
        {"arcs", LivarotPath::kArc, M_PI * 100},
        {"quadratic run", LivarotPath::kQuadRun, 0},
    };
    for (const Case& c : cases) {
        LivarotPath src;
        if (c.kind == LivarotPath::kArc) {
            src.MoveTo(10, 0);
            src.EllipticArcTo(-10, 0, 10, 10, 0, false, true);
            src.EllipticArcTo(10, 0, 10, 10, 0, false, true);
            src.Close();
        } else {
            src.MoveTo(0, 0);
            src.QuadRunTo(40, 0);
            src.AddQuadControl(10, 20);
            src.AddQuadControl(30, 20);
            src.EndQuadRun(40, 0);
            src.Close();
        }
        src.Flatten(0.01);
        const double expected = c.area > 0 ? c.area : std::fabs(pathtest::PolylineArea(src));
        Shape raw, clean;
        src.Fill(&raw, 0, false, true, false);
        ASSERT_EQ(clean.Normalize(&raw, 1, false), 0) << c.name;
        LivarotPath out;
        LivarotPath* sources[] = {&src};
        clean.ToPathWithSources(&out, 1, sources);
        int rebuilt = 0;
        for (int i = 0; i < out.RecordCount(); i++) {
            rebuilt += out.Record(i).Kind() == c.kind;
        }
        EXPECT_GE(rebuilt, 1) << c.name;
        // Limits how far the outline may fall apart: a few partial curves are accepted, a chain of
        // flattened edges is not.
        EXPECT_LE(out.RecordCount(), 16) << c.name;
        out.Flatten(0.01);
        EXPECT_NEAR(std::fabs(pathtest::PolylineArea(out)), expected, expected * 0.01) << c.name;
    }
}

// Traced quadratic runs used to come back one piece at a time, each piece a run of its own.
TEST(ShapeToPath, QuadraticRunsAreRebuiltWhole)
{
    // A wave of six pieces closed by a line, inside a square in the second case.
    LivarotPath wave;
    wave.MoveTo(10, 40);
    wave.QuadRunTo(70, 40);
    for (int i = 0; i < 6; i++) {
        wave.AddQuadControl(15 + i * 10, i % 2 ? 30 : 20);
    }
    wave.EndQuadRun(70, 40);
    wave.Close();
    wave.Flatten(0.01);
    LivarotPath square;
    pathtest::AddRing(square, {{0, 0}, {0, 50}, {80, 50}, {80, 0}});
    square.Flatten(0.01);
    struct Case {
        const char* name;
        bool insideSquare;  // the wave is cut out of the square, so its run is traced backward
    };
    for (const Case& c : {Case{"forward", false}, Case{"backward", true}}) {
        Shape raw, clean;
        // The second argument is the index of this path in the sources array further down, so the
        // wave has to be 1 and the square 0. If the two disagreed, edges would be traced back to
        // the wrong path.
        wave.Fill(&raw, 1, false, true, false);
        ASSERT_EQ(clean.Normalize(&raw, 1, false), 0) << c.name;
        Shape difference, rawSquare, cleanSquare;
        if (c.insideSquare) {
            square.Fill(&rawSquare, 0, false, true, false);
            ASSERT_EQ(cleanSquare.Normalize(&rawSquare, 1, false), 0);
            ASSERT_EQ(difference.Boolean(&cleanSquare, &clean, Shape::kDifference), 0);
        }
        Shape& result = c.insideSquare ? difference : clean;
        ASSERT_TRUE(result.HasFlags(Shape::kHasBackRefs)) << c.name;
        LivarotPath out;
        LivarotPath* sources[] = {&square, &wave};
        result.ToPathWithSources(&out, 2, sources);
        int runs = 0, controls = 0;
        for (int i = 0; i < out.RecordCount(); i++) {
            runs += out.Record(i).Kind() == LivarotPath::kQuadRun;
            controls += out.Record(i).Kind() == LivarotPath::kQuadControl;
        }
        // Six pieces come back as whole runs, except the piece the trace starts in, which gives a
        // partial piece at either end of the contour: four runs, seven controls.
        EXPECT_EQ(runs, 4) << c.name;
        // Each piece has one control, so six pieces with one of them split in two give seven.
        EXPECT_EQ(controls, 7) << c.name;
        out.Flatten(0.01);
        const double expected = pathtest::ShapeArea(result);
        // The sign is compared as well, so the run traced backward must keep the direction of the
        // contour it belongs to.
        EXPECT_NEAR(pathtest::PolylineArea(out), expected, std::fabs(expected) * 0.005) << c.name;
    }
}

}  // namespace
