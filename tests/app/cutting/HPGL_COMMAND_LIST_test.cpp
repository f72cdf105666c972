/*
 * Checks how cut paths are reshaped for a blade whose tip needs an offset, and how drawing calls
 * become a command list. Some tests hand points straight to Mivo_HpglProcessPath and compare
 * m_Output with hand-computed positions; others drive CQV_MivoHpglCommandBuilder and inspect its
 * commands or its current path. Results depend on the direction the blade was left in, given as a
 * previous start and end point, and on global parameters that the fixture resets around its tests.
 * The word cipher is tested separately, without that fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every test starts from the default blade parameters and leaves them so.
class HpglOffsetTest : public ::testing::Test {
protected:
    void SetUp() override { Mivo_HpglResetParams(); }
    void TearDown() override { Mivo_HpglResetParams(); }

    // Builds a cut path on the heap, which the calling test deletes. The closed argument just sets
    // the flag and adds no point, so a closed shape has to repeat its first point in pts.
    static CQV_MivoHpglCommand* Path(const std::vector<std::pair<double, double>>& pts, bool closed)
    {
        auto* path = new CQV_MivoHpglCommandCutPath;
        for (auto [x, y] : pts) {
            QV_HPGL_POINT p;
            p.x = x;
            p.y = y;
            path->m_Input.push_back(p);
        }
        path->m_bClosed = closed;
        return path;
    }
};

// The tolerance absorbs rounding from the sine and cosine steps; what names the point or case in a
// failure message.
void ExpectPoint(const QV_HPGL_POINT& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(HpglOffsetTest, SquareGetsCornerArcsEvery22Degrees)
{
    for (const double side : {28.0, 100.0}) {
        SCOPED_TRACE(side);
        const double s = side;
        CQV_MivoHpglCommand* path = Path({{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}}, true);
        QV_HPGL_POINT prevStart, prevEnd;
        // Previous start (0, 0) and previous end (0, 1) describe a blade left pointing along +y,
        // that is at 90 degrees.
        prevEnd.y = 1.0;
        // The first flag turns on the blade offset, here 28 units, and the second the overcut,
        // here 56 units. With the overcut off, the output holds just moved points and corner arcs.
        Mivo_HpglProcessPath(path, true, false, prevStart, prevEnd, 28.0, 56.0);
        const std::vector<QV_HPGL_POINT>& out = path->m_Output;
        // The blade points along +y, so the path starts on the side from (s, 0) down.
        ASSERT_GE(out.size(), 9u);
        ExpectPoint(out[0], s, 28, "start moved along the first side");
        ExpectPoint(out[1], s, s + 28, "corner moved 28 along the incoming side");
        // Arc about the corner (s, s) from 90 to 180 degrees in steps of 22.
        size_t i = 2;
        // The angles are 90, 112, 134, 156 and 178, so five points fill out[2] to out[6], the
        // first of them repeating out[1]. The next step would be 200, past the outgoing direction,
        // so the arc is closed by a separate point at exactly 180 degrees.
        for (double a = 90.0; a < 180.0; a += 22.0, ++i) {
            const double r = a * kPi / 180.0;
            ExpectPoint(out[i], s + 28 * std::cos(r), s + 28 * std::sin(r), "arc point");
        }
        ExpectPoint(out[i], s - 28, s, "arc end at the outgoing direction");
        ExpectPoint(out[i + 1], s - 28, s, "last point 28 along the outgoing side");
        ExpectPoint(out[i + 2], -28, s, "next corner moved along its incoming side");
        // Every point lies on the circle of the offset around one of the corners (on a
        // square wider than two offsets, where no circle passes another corner).
        for (const QV_HPGL_POINT& p : out) {
            // On the side of 28 the check cannot hold: out[0] is (28, 28), which is the corner (s,
            // s) itself, so its smallest distance is 0 and not 28.
            if (s <= 56.0)
                break;
            const double d = std::min({std::hypot(p.x - s, p.y - s), std::hypot(p.x, p.y - s), std::hypot(p.x, p.y),
                                       std::hypot(p.x - s, p.y)});
            EXPECT_NEAR(d, 28.0, 1e-9);
        }
        delete path;
    }
}

TEST_F(HpglOffsetTest, GentleTurnsGetNoArcs)
{
    // Turns of 20 degrees; the third side is shorter than 10 units.
    const double a = 20.0 * kPi / 180.0;
    // The sides run at 0, 20 and 40 degrees with lengths 100, 100 and 5. Four points in and four
    // out means that neither turn produced an arc, unlike the 90 degree corners of the square.
    CQV_MivoHpglCommand* path =
        Path({{0, 0}, {100, 0}, {100 + 100 * std::cos(a), 100 * std::sin(a)},
              {100 + 100 * std::cos(a) + 5 * std::cos(2 * a), 100 * std::sin(a) + 5 * std::sin(2 * a)}},
             false);
    QV_HPGL_POINT s, e;
    e.y = 1.0;
    Mivo_HpglProcessPath(path, true, false, s, e, 28.0, 56.0);
    ASSERT_EQ(path->m_Output.size(), 4u);
    const std::vector<QV_HPGL_POINT>& in = path->m_Input;
    const std::vector<QV_HPGL_POINT>& out = path->m_Output;
    EXPECT_NEAR(std::hypot(out[2].x - in[2].x, out[2].y - in[2].y), 28.0, 1e-9);
    // The end of the open path is moved 32 units, 4 more than the point before it. Just the
    // distance is compared here, not the direction.
    EXPECT_NEAR(std::hypot(out[3].x - in[3].x, out[3].y - in[3].y), 32.0, 1e-9);
    delete path;
}

TEST_F(HpglOffsetTest, Overcut)
{
    // Expected points are the whole output. In the closed rectangle the 56 units are spent as 40
    // up the first side to (0, 40) and the remaining 16 along the second, ending at (-16, 40). The
    // path of no length can never use up its 56 units, so the lap limit ends it: three input
    // points plus two repeated ones.
    struct Case {
        const char* name;
        int mode;
        bool closed;
        std::vector<std::pair<double, double>> in;
        std::vector<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        {"mode 1 extends both ends of an open line", 1, false, {{0, 0}, {100, 0}}, {{-56, 0}, {0, 0}, {100, 0}, {156, 0}}},
        {"closed path repeats its start for 56 units", 0, true,
         {{0, 0}, {0, 40}, {-100, 40}, {-100, 0}, {0, 0}},
         {{0, 0}, {0, 40}, {-100, 40}, {-100, 0}, {0, 0}, {0, 40}, {-16, 40}}},
        {"open path without mode 1 has no overcut", 0, false, {{0, 0}, {100, 0}}, {{0, 0}, {100, 0}}},
        // A closed path of no length used to walk its start forever.
        {"closed path of no length ends after one lap", 0, true, {{5, 5}, {5, 5}, {5, 5}},
         {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        // The mode is a global, so each case sets its own value instead of inheriting the previous
        // one.
        g_nHpglOvercutMode = c.mode;
        CQV_MivoHpglCommand* path = Path(c.in, c.closed);
        QV_HPGL_POINT s, e;
        e.y = 1.0;
        Mivo_HpglProcessPath(path, false, true, s, e, 28.0, 56.0);
        ASSERT_EQ(path->m_Output.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            ExpectPoint(path->m_Output[i], c.expected[i].first, c.expected[i].second, c.name);
        delete path;
    }
}

TEST_F(HpglOffsetTest, ClosedStartAlignment)
{
    // The blade angle is in degrees. At 92 the side at 90 is 2 degrees away, so the path starts at
    // that side's first point (100, 0). At 200 the closest side is the one at 180, 20 degrees
    // away, which begins at (100, 100).
    struct Case {
        const char* name;
        double blade;
        double expectedX, expectedY;
    };
    // A square traced with its sides at 0, 90, 180 and 270 degrees.
    const Case cases[] = {
        {"first side already within 5 degrees", 3.0, 0, 0},
        {"first side within 5 degrees found later", 92.0, 100, 0},
        {"nearest side when none is within 5", 200.0, 100, 100},
    };
    for (const Case& c : cases) {
        std::vector<QV_HPGL_POINT> pts(5);
        const double xy[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
        for (int i = 0; i < 5; ++i) {
            pts[i].x = xy[i][0];
            pts[i].y = xy[i][1];
        }
        // This is the mark that MarkPassStart puts on a path's first point. It has to be on
        // whichever point becomes the new start, or the pass would no longer be marked at its
        // beginning.
        pts[0].nFlags = 1;
        pts[0].nValue = 1;
        Mivo_HpglAlignClosedStart(pts, c.blade);
        // Rotating the start must keep the path closed: still five points, with the last one equal
        // to the new first one.
        ASSERT_EQ(pts.size(), 5u) << c.name;
        ExpectPoint(pts[0], c.expectedX, c.expectedY, c.name);
        ExpectPoint(pts[4], c.expectedX, c.expectedY, c.name);
        EXPECT_EQ(pts[0].nFlags & 1, 1u) << c.name;
    }
}

TEST_F(HpglOffsetTest, LeadInOfFirstAndLaterPaths)
{
    // The builder carries the blade direction from one path to the next, so the three paths below
    // depend on their order. The first two both leave the blade pointing along +y.
    CQV_MivoHpglCommandBuilder builder;
    builder.Begin();
    builder.MoveTo(0, 0);
    builder.CutLine(0, 0, 0, 100);
    builder.EndPath(0);
    // First path: a second move, no swivel.
    ASSERT_EQ(builder.GetCommandCount(), 3);
    EXPECT_EQ(builder.m_List.m_Commands[0]->GetKind(), kHpglMove);
    EXPECT_EQ(builder.m_List.m_Commands[1]->GetKind(), kHpglMove);
    EXPECT_EQ(builder.m_List.m_Commands[2]->GetKind(), kHpglCutPath);
    // Same direction as the blade: no swivel.
    builder.MoveTo(200, 0);
    builder.CutLine(200, 0, 200, 100);
    builder.EndPath(0);
    ASSERT_EQ(builder.GetCommandCount(), 5);
    EXPECT_EQ(builder.m_List.m_Commands[4]->GetKind(), kHpglCutPath);
    // A quarter turn from the blade: a swivel before the path, ending on its first side.
    builder.MoveTo(400, 0);
    builder.CutLine(400, 0, 500, 0);
    builder.EndPath(0);
    // Three commands are added this time: the move, the swivel and the path.
    ASSERT_EQ(builder.GetCommandCount(), 8);
    const CQV_MivoHpglCommand* swivel = builder.m_List.m_Commands[6];
    ASSERT_EQ(swivel->GetKind(), kHpglCutLineStart);
    EXPECT_NEAR(swivel->m_Pivot.x, 400, 1e-9);
    EXPECT_NEAR(swivel->m_Pivot.y, 0, 1e-9);
    ExpectPoint(swivel->m_Points.back(), 428, 0, "swivel ends along the first side");
    // The command before the swivel ends up at x 428, not at the 400 given to MoveTo, so the
    // lead-in also shifts the position by the 28 unit offset.
    EXPECT_NEAR(builder.m_List.m_Commands[5]->x, 428, 1e-9);
}

TEST_F(HpglOffsetTest, PiercePathIsCopiedThrough)
{
    // Offset and overcut are both requested below, yet the points must come out unmoved and the
    // coinciding pair must survive, because m_bPierce overrides both.
    CQV_MivoHpglCommand* path = Path({{0, 0}, {0, 0}, {50, 50}}, false);
    path->m_bPierce = true;
    QV_HPGL_POINT s, e;
    e.y = 1.0;
    Mivo_HpglProcessPath(path, true, true, s, e, 28.0, 56.0);
    ASSERT_EQ(path->m_Output.size(), 3u);
    ExpectPoint(path->m_Output[2], 50, 50, "pierce point");
    delete path;
}

// Degenerate input must end: a single point, coincident points, many tiny steps.
TEST_F(HpglOffsetTest, DegenerateInputEnds)
{
    CQV_MivoHpglCommandBuilder builder;
    builder.Begin();
    builder.MoveTo(0, 0);
    builder.CutLine(0, 0, 0, 0);
    builder.EndPath(1);
    // The zero-length line is dropped, so EndPath has no path to append and the move stays the
    // sole command.
    EXPECT_EQ(builder.GetCommandCount(), 1);

    CQV_MivoHpglCommand* path = Path({{0, 0}}, true);
    QV_HPGL_POINT s, e;
    Mivo_HpglProcessPath(path, true, true, s, e, 28.0, 56.0);
    EXPECT_EQ(path->m_Output.size(), 1u);
    delete path;

    // A zigzag of steps about 0.0014 long, marked closed although its ends differ. Lengths this
    // close to zero are where a division could yield infinities or NaN, hence the isfinite check
    // on the output.
    std::vector<std::pair<double, double>> tiny;
    for (int i = 0; i < 50000; ++i)
        tiny.emplace_back(i * 0.001, (i % 2) * 0.001);
    path = Path(tiny, true);
    Mivo_HpglProcessPath(path, true, true, s, e, 28.0, 56.0);
    EXPECT_GE(path->m_Output.size(), tiny.size());
    for (const QV_HPGL_POINT& p : path->m_Output)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    delete path;
}

TEST_F(HpglOffsetTest, BuilderDropsShortLines)
{
    // The limit applies per axis, not to the length: 0.9 by 0.9 is about 1.27 long and is still
    // dropped, while 1.5 in x alone is enough.
    struct Case {
        const char* name;
        double dx, dy;
        size_t points;
    };
    const Case cases[] = {
        {"0.9 in both axes is dropped", 0.9, 0.9, 0},
        {"1.5 in x enters with both ends", 1.5, 0.0, 2},
    };
    for (const Case& c : cases) {
        CQV_MivoHpglCommandBuilder builder;
        builder.Begin();
        builder.CutLine(10, 10, 10 + c.dx, 10 + c.dy);
        // A dropped first line may leave no current path at all, which counts as zero points.
        const size_t n = builder.m_pCurrentPath ? builder.m_pCurrentPath->m_Input.size() : 0;
        EXPECT_EQ(n, c.points) << c.name;
    }
}

TEST_F(HpglOffsetTest, CurveFlatteningSteps)
{
    // A chord of 50 is not used as given: it would make 4 steps, whereas 200 / 30 = 6.67 is cut to
    // 6 steps, hence 7 points. 620 / 40 = 15.5 gives 15 steps and 16 points. The short curve is
    // raised to the minimum of 3 steps.
    struct Case {
        const char* name;
        double length;
        int chord;
        size_t points;
    };
    const Case cases[] = {
        {"200 units at resolution 50 use chords of 30", 200, 50, 7},
        {"20 units still get 3 steps", 20, 50, 4},
        {"620 units at chord 40", 620, 40, 16},
    };
    for (const Case& c : cases) {
        g_nHpglCurveChord = c.chord;
        CQV_MivoHpglCommandBuilder builder;
        builder.Begin();
        // Evenly spaced control points on a line make the curve a straight run of exactly the
        // given length, so the step count can be worked out by hand.
        builder.CutCurve(0, 0, c.length / 3, 0, 2 * c.length / 3, 0, c.length, 0);
        ASSERT_NE(builder.m_pCurrentPath, nullptr) << c.name;
        EXPECT_EQ(builder.m_pCurrentPath->m_Input.size(), c.points) << c.name;
        EXPECT_NEAR(builder.m_pCurrentPath->m_Input.back().x, c.length, 1e-3) << c.name;
    }
}

TEST_F(HpglOffsetTest, BuilderPathsAndPassMarks)
{
    CQV_MivoHpglCommandBuilder builder;
    builder.Begin();
    builder.MoveTo(5, 5);
    builder.EndPath(0);
    EXPECT_EQ(builder.GetCommandCount(), 1) << "EndPath right after a move appends nothing";
    // There is no path point to carry the mark yet, so the call reports false.
    EXPECT_FALSE(builder.MarkPassStart(1));

    // Outside pierce mode these zero-length lines would be dropped.
    builder.BeginPierce();
    builder.CutLine(5, 5, 5, 5);
    builder.CutLine(5, 5, 5, 5);
    ASSERT_NE(builder.m_pCurrentPath, nullptr);
    EXPECT_EQ(builder.m_pCurrentPath->m_Input.size(), 2u) << "a pierce path keeps coinciding points";
    builder.EndPath(0);
    builder.EndPierce();

    builder.MoveTo(0, 0);
    builder.CutLine(0, 0, 0, 50);
    EXPECT_TRUE(builder.MarkPassStart(1));
    EXPECT_EQ(builder.m_pCurrentPath->m_Input[0].nFlags & 1, 1u);
    EXPECT_EQ(builder.m_pCurrentPath->m_Input[0].nValue, 1);
}

// Mirroring one axis still truncates the other axis to whole units.
TEST_F(HpglOffsetTest, MirrorTruncatesEveryTouchedCoordinate)
{
    CQV_MivoHpglCommandBuilder builder;
    builder.Begin();
    builder.MoveTo(10.7, 20.6);
    // Mirrors x about 100. Truncation comes first: 10.7 becomes 10 and 200 - 10 = 190, whereas
    // mirroring first would give 189.3. The stored command is changed in place, so the pointer
    // taken next sees the later call too.
    builder.MirrorPoint(false, true, 100, 100);
    const CQV_MivoHpglCommand* move = builder.m_List.m_Commands[0];
    EXPECT_EQ(move->x, 190.0);
    EXPECT_EQ(move->y, 20.0);
    builder.MirrorPoint(false, false, 100, 100);
    EXPECT_EQ(move->x, 190.0);
}

// The sign of the count selects the direction: 4 encodes four 32-bit words in place and -4 decodes
// them. The result is 0 on success and 1 for a count of zero.
TEST(HpglXxtea, RoundTrip)
{
    const uint32_t key[4] = {1, 2, 3, 4};
    uint32_t words[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    const uint32_t original[4] = {words[0], words[1], words[2], words[3]};
    EXPECT_EQ(Mivo_XxteaCode(words, 4, key), 0);
    EXPECT_NE(words[0], original[0]);
    EXPECT_EQ(Mivo_XxteaCode(words, -4, key), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(words[i], original[i]);
    EXPECT_EQ(Mivo_XxteaCode(words, 0, key), 1);
}

} // namespace
