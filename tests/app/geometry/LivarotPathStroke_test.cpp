// Polyline strokes, plain and dashed, against the buffers GEOS makes of the same polylines
// (see make_stroke_fixtures.py), and strokes scanned into a band against the same areas.
#include "app/geometry/LigneBand.h"
#include "app/geometry/LivarotPath.h"
#include "app/geometry/PixelBlock.h"
#include "app/geometry/Shape.h"
#include "app/geometry/ShapeRenderers.h"

#include "PathEngineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One block of the fixture file. The width is half the full stroke width, as the stroke calls
// expect, and a case without dashes is stroked plainly.
struct StrokeCase {
    std::string name;
    double width = 0;
    int join = 0;
    double area = 0;
    std::vector<std::pair<double, double>> line;
    std::vector<LivarotDash> dashes;
    std::vector<pathtest::Ring> rings;
};

std::vector<StrokeCase> LoadStrokeCases()
{
    std::vector<StrokeCase> cases;
    // A file that can't be opened gives an empty list and no error here. The count check in the
    // first test turns that into a failure.
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/stroke_buffers.txt");
    std::string text;
    StrokeCase c;
    while (std::getline(in, text)) {
        std::istringstream ls(text);
        std::string word;
        ls >> word;
        double x, y;
        if (word == "case") {
            // Resetting here keeps the line, dashes and rings of the previous block out of this
            // one. A block is stored only at its "end" line, so a truncated last block is dropped.
            c = StrokeCase();
            ls >> c.name >> c.width >> c.join >> c.area;
        } else if (word == "line") {
            while (ls >> x >> y) {
                c.line.emplace_back(x, y);
            }
        } else if (word == "dash") {
            // The flag is read as an int because extraction into a uint8_t would take the
            // character '1', value 49, and not the number 1.
            int on;
            double len;
            while (ls >> on >> len) {
                c.dashes.push_back({static_cast<uint8_t>(on), len});
            }
        } else if (word == "ring") {
            pathtest::Ring r;
            while (ls >> x >> y) {
                r.emplace_back(x, y);
            }
            c.rings.push_back(r);
        } else if (word == "end") {
            cases.push_back(c);
        }
    }
    return cases;
}

// Needs at least one point. Flattening comes last because the strokes work on the flattened
// points, not on the records.
void Polyline(LivarotPath& p, const std::vector<std::pair<double, double>>& pts)
{
    p.MoveTo(pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); i++) {
        p.LineTo(pts[i].first, pts[i].second);
    }
    p.FlattenPlain(0.25);
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double ex = bx - ax, ey = by - ay;
    const double l2 = ex * ex + ey * ey;
    // Projects the point on the segment's line and clamps to the segment. From (0, 0) to (10, 0),
    // the point (3, 4) gives t = 0.3 and distance 4, while (13, 4) gives 1.3, clamped to 1, and
    // distance 5. A segment without length falls back to its first point.
    double t = l2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - ax - t * ex, py - ay - t * ey);
}

// Symmetric vertex-to-boundary Hausdorff distance between a clean shape and rings.
double Hausdorff(const Shape& s, const std::vector<pathtest::Ring>& rings)
{
    double worst = 0;
    for (int i = 0; i < s.PointCount(); i++) {
        double best = 1e300;
        for (const pathtest::Ring& r : rings) {
            // No side is added from the last point back to the first, so a ring has to repeat its
            // first point at the end to be measured in full.
            for (size_t k = 0; k + 1 < r.size(); k++) {
                best = std::min(best, SegmentDistance(s.Point(i).x, s.Point(i).y, r[k].first, r[k].second,
                                                      r[k + 1].first, r[k + 1].second));
            }
        }
        worst = std::max(worst, best);
    }
    // The other direction is needed too: a ring that the shape lacks entirely, such as a hole,
    // would go unnoticed above. If the shape has no edges, best stays at 1e300 and the caller's
    // limit fails.
    for (const pathtest::Ring& r : rings) {
        for (const auto& [x, y] : r) {
            double best = 1e300;
            for (int e = 0; e < s.EdgeCount(); e++) {
                const SHAPE_EDGE& ed = s.Edge(e);
                best = std::min(best, SegmentDistance(x, y, s.Point(ed.tail).x, s.Point(ed.tail).y, s.Point(ed.head).x,
                                                      s.Point(ed.head).y));
            }
            worst = std::max(worst, best);
        }
    }
    return worst;
}

}  // namespace

TEST(LivarotPathStroke, PlainAndDashedStrokesMatchGeosBuffers)
{
    const std::vector<StrokeCase> cases = LoadStrokeCases();
    ASSERT_GE(cases.size(), 7u);
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LivarotPath path;
        Polyline(path, c.line);
        Shape raw, clean;
        if (c.dashes.empty()) {
            path.StrokeToShape(&raw, false, c.join, 0, c.width, 5 * c.width, false);
        } else {
            path.DashedStroke(&raw, false, c.join, 0, static_cast<int>(c.dashes.size()), c.width, 5 * c.width,
                              c.dashes.data(), false);
        }
        // The raw stroke may overlap itself at joins, so area and boundary are meaningful only
        // after normalizing.
        ASSERT_EQ(clean.Normalize(&raw, 1, false), 0);
        EXPECT_NEAR(pathtest::ShapeArea(clean), c.area, 0.01 * c.area);
        // Equal areas could still hide a shifted outline, so the boundary may also stray by no
        // more than a tenth of the half width.
        EXPECT_LE(Hausdorff(clean, c.rings), c.width / 10);
    }
}

// The band holds the stroke's pieces capped at one line's height: its coverage adds up to the
// stroke's area within the overlap of pieces in partly covered pixels.
TEST(LivarotPathStroke, StrokeIntoBandCoversTheBuffer)
{
    for (const StrokeCase& c : LoadStrokeCases()) {
        if (!c.dashes.empty() || c.name == "long_thin_mitre") {
            continue;
        }
        SCOPED_TRACE(c.name);
        LivarotPath path;
        Polyline(path, c.line);
        // The band's range of -20 to 140 matches the block below, which starts at -20 and is 160
        // high.
        LigneBand band(-20, 140, 1, 4);
        path.StrokeToBand(&band, false, c.join, 0, c.width, 5 * c.width);
        band.BuildRuns();
        band.CapValues();
        PixelBlock block(200, 160);
        block.SetOrigin(-20, -20);
        // The sum below runs over the whole block, so pixels the stroke doesn't touch must start
        // at zero.
        block.Fill(0);
        PaintColor white;
        white.red = white.green = white.blue = 255;
        white.opaquePixel = 0xFFFFFFFF;
        ASSERT_TRUE(RenderBand(block, band, white));
        double sum = 0;
        for (int i = 0; i < block.width * block.height; i++) {
            // With opaque paint on an empty block, the top byte of a pixel is its coverage from 0
            // to 255. Divided by 255 and summed, it gives the area in pixels.
            sum += (block.pixels[i] >> 24) / 255.0;
        }
        EXPECT_NEAR(sum, c.area, 0.03 * c.area);
    }
}

TEST(LivarotPathStroke, EdgeCases)
{
    // Fewer than two points: a cleared, empty shape.
    LivarotPath one;
    one.MoveTo(5, 5);
    one.FlattenPlain(0.25);
    Shape s;
    // This stray point makes the clearing visible: the count must drop from 1 to 0.
    s.NewPoint(1, 1);
    one.StrokeToShape(&s, false, 1, 0, 2.0, 10, false);
    EXPECT_EQ(s.PointCount(), 0);
    EXPECT_EQ(s.EdgeCount(), 0);

    // A dash count below 1 strokes plainly.
    LivarotPath path;
    Polyline(path, {{0, 0}, {50, 10}, {80, 60}});
    Shape plain, dashed;
    path.StrokeToShape(&plain, false, 2, 1, 3.0, 15, false);
    LivarotDash d[1] = {{1, 5.0}};
    path.DashedStroke(&dashed, false, 2, 1, 0, 3.0, 15, d, false);
    ASSERT_EQ(plain.PointCount(), dashed.PointCount());
    ASSERT_EQ(plain.EdgeCount(), dashed.EdgeCount());
    for (int i = 0; i < plain.PointCount(); i++) {
        // Exact equality is intended, because a zero dash count has to give the same stroke and
        // not merely a similar one.
        EXPECT_EQ(plain.Point(i).x, dashed.Point(i).x);
        EXPECT_EQ(plain.Point(i).y, dashed.Point(i).y);
    }

    // Cap types: butt only joins the two sides, pointed adds one tip a half width beyond.
    Shape cap;
    int first, second;
    LivarotPath::StrokeCap(&cap, 0, first, second, 2.0, 10, 10, 1, 0);
    EXPECT_EQ(cap.PointCount(), 2);
    EXPECT_EQ(cap.EdgeCount(), 1);
    Shape tip;
    LivarotPath::StrokeCap(&tip, 3, first, second, 2.0, 10, 10, 1, 0);
    ASSERT_EQ(tip.PointCount(), 3);
    // The cap sits at (10, 10) facing along x with half width 2, so the tip is at 10 + 2 = 12 on
    // the same y.
    EXPECT_DOUBLE_EQ(tip.Point(2).x, 12);
    EXPECT_DOUBLE_EQ(tip.Point(2).y, 10);

    // Hostile polylines give an empty stroke or a finite one, never a hang.
    LivarotPath bad;
    bad.MoveTo(0, 0);
    bad.LineTo(std::nan(""), 5);
    bad.LineTo(10, 10);
    bad.FlattenPlain(0.25);
    Shape none;
    bad.StrokeToShape(&none, false, 1, 2, 2.0, 10, false);
    // One NaN coordinate empties the whole stroke; the valid points around it give no partial
    // result.
    EXPECT_EQ(none.EdgeCount(), 0);
    // Dashes of 1e-9 along a length of 1e6 would make about 1e15 pieces, so the call has to give
    // up and leave no edges.
    LivarotDash fine[2] = {{1, 1e-9}, {0, 1e-9}};
    LivarotPath longLine;
    Polyline(longLine, {{0, 0}, {1e6, 0}});
    Shape many;
    longLine.DashedStroke(&many, false, 1, 0, 2, 1.0, 5, fine, false);
    EXPECT_EQ(many.EdgeCount(), 0);
}
