/*
 * Exercises a calibration tick from three sides: the nodes SetMark lays down, the device points
 * MapPoint gives for them, and the commands and path-writer calls made from its sub-paths. Input
 * coordinates count 96 to the inch, while the expected device values use a scale near 400 per inch
 * with offsets of 202 in x and -38 in y, cut to whole numbers. The mapping tests change the global
 * g_MivoDeviceMapping, so they take a guard before they reset it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/cutting/commands/CQV_MivoObjectCalibrateMark.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/QV_DEVICE_MAPPING.h"

namespace {

// Copies the global mapping when constructed and puts it back on scope exit, also when an ASSERT
// leaves the test early. Declare it before the first write to the global, or the changed values
// are what gets saved.
struct MappingGuard {
    QV_DEVICE_MAPPING saved = g_MivoDeviceMapping;
    ~MappingGuard() { g_MivoDeviceMapping = saved; }
};

std::vector<std::pair<double, double>> Nodes(CQV_MivoObjectCalibrateMark& mark)
{
    std::vector<std::pair<double, double>> out;
    for (CQV_MivoSubPath* sp : mark.GetPathList(255)->SubPaths())
        for (CQV_MivoPoint* p : sp->m_Points)
            out.emplace_back(p->x, p->y);
    return out;
}

}  // namespace

TEST(CQV_MivoObjectCalibrateMark, StrokesByAxisAndIndex)
{
    // Axis 1 strokes along x and axis 2 along y. Indexes 1 to 4 give 0.3 inch, which is 28.8
    // units, with a plus for 1 and 2 and a minus for 3 and 4: 96 - 28.8 = 67.2. Index 7 falls
    // through to 96 units.
    struct Case {
        int64_t axis, index;
        double x, y, endX, endY;
    } cases[] = {
        {1, 3, 96, 96, 67.2, 96},  // minus for index 3
        {2, 7, 0, 0, 0, 96},       // no variant: a full inch
        {1, 1, 10, 20, 38.8, 20},
        {2, 4, 50, 60, 50, 31.2},
        {2, 2, 5, 5, 5, 33.8},
    };
    for (const Case& c : cases) {
        CQV_MivoObjectCalibrateMark mark;
        EXPECT_EQ(mark.m_Type, kMivoTypeShape);
        mark.SetMark(c.axis, c.index, c.x, c.y);
        auto nodes = Nodes(mark);
        ASSERT_EQ(nodes.size(), 2u) << c.axis << "/" << c.index;
        EXPECT_DOUBLE_EQ(nodes[0].first, c.x);
        EXPECT_DOUBLE_EQ(nodes[0].second, c.y);
        EXPECT_NEAR(nodes[1].first, c.endX, 1e-9) << c.axis << "/" << c.index;
        EXPECT_NEAR(nodes[1].second, c.endY, 1e-9) << c.axis << "/" << c.index;
        EXPECT_FALSE(mark.GetPathList(255)->GetSubPath(0)->IsClosed());
    }
    std::unique_ptr<CQV_MivoObject> fresh(CQV_MivoObjectCalibrateMark().NewInstance());
    EXPECT_NE(dynamic_cast<CQV_MivoObjectCalibrateMark*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->m_Type, kMivoTypeShape);
}

TEST(CQV_MivoObjectCalibrateMark, MapsTheAxisAcrossTheTick)
{
    MappingGuard guard;
    g_MivoDeviceMapping = QV_DEVICE_MAPPING();
    g_MivoDeviceMapping.xMax = g_MivoDeviceMapping.yMax = 10.0;
    const double x = 96 * 2.5, y = 96 * 1.5;  // 2.5 in, 1.5 in
    // With plain scales the point maps to 2.5 * 400 + 202 = 1202 and 1.5 * 400 - 38 = 562. A tick
    // on axis 1 changes y instead of x: index 1 gives 1.5 * 405 - 38 = 569.5, cut to 569, and
    // index 3 adds 10 after the cut, giving 572.
    const double plainX = std::trunc(2.5 * 400 + 202), plainY = std::trunc(1.5 * 400 - 38);
    struct Case {
        int64_t axis, index;
        double wantX, wantY;
    } cases[] = {
        {1, 1, plainX, std::trunc(1.5 * 405 - 38)},
        {1, 2, plainX, std::trunc(1.5 * 395 - 38)},
        {1, 3, plainX, plainY + 10},
        {1, 4, plainX, plainY},
        {2, 1, std::trunc(2.5 * 405 + 202), plainY},
        {2, 2, std::trunc(2.5 * 395 + 202), plainY},
        {2, 3, plainX + 10, plainY},
        {2, 9, plainX, plainY},
        {5, 1, plainX, plainY},  // neither axis: no change
    };
    for (const Case& c : cases) {
        CQV_MivoObjectCalibrateMark mark;
        mark.SetMark(c.axis, c.index, x, y);
        double dx, dy;
        mark.MapPoint(x, y, dx, dy);
        EXPECT_DOUBLE_EQ(dx, c.wantX) << c.axis << "/" << c.index;
        EXPECT_DOUBLE_EQ(dy, c.wantY) << c.axis << "/" << c.index;
    }
}

TEST(CQV_MivoObjectCalibrateMark, NoMappedPointLeavesTheRanges)
{
    MappingGuard guard;
    g_MivoDeviceMapping = QV_DEVICE_MAPPING();
    CQV_MivoObjectCalibrateMark mark;
    mark.SetMark(1, 4, 0, 0);
    // The default mapping holds x between 0.286 and 1 inch and y between 0.25 and 1 inch, so the
    // device ranges are 316 to 602 and 62 to 362. NaN is among the inputs because it fails every
    // comparison: a mapping that let it through would fail these checks.
    const double lowX = std::trunc(0.286 * 400 + 202), highX = std::trunc(1.0 * 400 + 202);
    const double lowY = std::trunc(0.25 * 400 - 38), highY = std::trunc(1.0 * 400 - 38);
    for (double v : {-1e9, -96.0, 0.0, 10.0, 27.456, 50.0, 96.0, 200.0, 1e9, std::nan("")}) {
        double dx, dy;
        mark.MapPoint(v, v, dx, dy);
        EXPECT_GE(dx, lowX) << v;
        EXPECT_LE(dx, highX) << v;
        EXPECT_GE(dy, lowY) << v;
        EXPECT_LE(dy, highY) << v;
    }
    double dx, dy;
    mark.MapPoint(-50, 60, dx, dy);  // left of the range: at its minimum
    EXPECT_DOUBLE_EQ(dx, lowX);
}

TEST(CQV_MivoObjectCalibrateMark, CutCommandsRepeatTheFirstStretch)
{
    MappingGuard guard;
    g_MivoDeviceMapping = QV_DEVICE_MAPPING();
    g_MivoDeviceMapping.xMax = g_MivoDeviceMapping.yMax = 20.0;
    CQV_MivoObjectCalibrateMark mark;
    mark.SetMark(1, 1, 96, 192);  // along x, y scale 405
    CQV_MivoCommandList list;
    ASSERT_TRUE(mark.BuildCutCommands(list));
    std::vector<int> kinds;
    for (auto& c : list)
        kinds.push_back(c->GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{CQV_MivoCommand::kLiftBladeForMove, CQV_MivoCommand::kRandSeed,
                                       CQV_MivoCommand::kMove, CQV_MivoCommand::kCutLine, CQV_MivoCommand::kCutLine,
                                       CQV_MivoCommand::kCutLine, CQV_MivoCommand::kFinished}));
    // The stroke runs along x, so the 405 scale acts on y: 2 * 405 - 38 = 772, where the plain
    // scale would give 762.
    const double y = std::trunc(2.0 * 405 - 38);
    auto* move = dynamic_cast<CQV_MivoCommandMove*>(list[2].get());
    ASSERT_TRUE(move);
    EXPECT_DOUBLE_EQ(move->m_X, 602);
    EXPECT_DOUBLE_EQ(move->m_Y, y);
    auto* seventh = dynamic_cast<CQV_MivoCommandCutLine*>(list[3].get());
    auto* end = dynamic_cast<CQV_MivoCommandCutLine*>(list[4].get());
    auto* again = dynamic_cast<CQV_MivoCommandCutLine*>(list[5].get());
    ASSERT_TRUE(seventh && end && again);
    // The first cut stops a seventh of the way along the 0.3 inch stroke, at 619.14 cut to 619.
    // The second goes on to 722, and the third returns to the 619 point, so the first stretch is
    // cut twice.
    EXPECT_DOUBLE_EQ(seventh->m_X, std::trunc((1.0 + 0.3 / 7) * 400 + 202));
    EXPECT_EQ(seventh->m_Mark, 1);
    EXPECT_DOUBLE_EQ(end->m_X, std::trunc(1.3 * 400 + 202));
    EXPECT_DOUBLE_EQ(end->m_Y, y);
    EXPECT_EQ(end->m_Mark, 0);
    EXPECT_DOUBLE_EQ(again->m_X, seventh->m_X);
    EXPECT_DOUBLE_EQ(again->m_Y, seventh->m_Y);
    EXPECT_EQ(again->m_Mark, 2);

    // An object with no geometry appends nothing.
    CQV_MivoObjectCalibrateMark empty;
    CQV_MivoCommandList none;
    EXPECT_TRUE(empty.BuildCutCommands(none));
    EXPECT_TRUE(none.empty());
}

TEST(CQV_MivoObjectCalibrateMark, CurvesAndBlackoutAndPathWriter)
{
    MappingGuard guard;
    g_MivoDeviceMapping = QV_DEVICE_MAPPING();
    g_MivoDeviceMapping.xMax = g_MivoDeviceMapping.yMax = 20.0;
    CQV_MivoObjectCalibrateMark mark;
    mark.SetMark(2, 4, 96, 96);
    CQV_MivoPathList& paths = mark.m_PathList;
    paths.MoveTo(2, 96, 96);
    paths.CurveTo(120, 96, 140, 120, 140, 140);
    paths.LineTo(96, 140);
    paths.EndPath(1);
    CQV_MivoSubPath* hidden = paths.MoveTo(2, 200, 200);
    paths.LineTo(300, 300);
    paths.EndPath(0);
    hidden->m_State = 2;
    mark.m_Style = 2;  // blackout leaves the kind-2 sub-path out

    CQV_MivoCommandList list;
    ASSERT_TRUE(mark.BuildCutCommands(list));
    std::string kinds;
    for (auto& c : list)
        kinds += std::to_string(c->GetKind());
    // tick: lift, seed, move, seventh, end, repeat, finished; closed curve path: lift,
    // seed, move, curve, line, closing line, curve repeat, finished
    EXPECT_EQ(kinds, "4512226" "45132236");
    // The tick takes entries 0 to 6, so the second path starts at 7 with its lift. Its first curve
    // is entry 10, and the repeat after the closing line is entry 13.
    auto* firstCurve = dynamic_cast<CQV_MivoCommandCutCurve*>(list[10].get());
    auto* repeat = dynamic_cast<CQV_MivoCommandCutCurve*>(list[13].get());
    ASSERT_TRUE(firstCurve && repeat);
    EXPECT_EQ(firstCurve->m_Mark, 0);
    EXPECT_EQ(repeat->m_Mark, 2);
    for (int k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ(firstCurve->m_P[k], repeat->m_P[k]);

    struct Recorder : CQV_MivoMarkPathWriter {
        std::string ops;
        void Move(double, double) override { ops += "M"; }
        void Line(double, double) override { ops += "L"; }
        void FirstLinePart(double, double) override { ops += "l"; }
        void ClosingLine(double, double) override { ops += "z"; }
        void Curve(const double*) override { ops += "C"; }
        void FirstCurve(const double*) override { ops += "c"; }
        void ClosingCurve(const double*) override { ops += "Z"; }
        void BeginSubPath() override { ops += "("; }
        void EndSubPath() override { ops += ")"; }
    } rec;
    mark.WritePath(rec);
    // The writer gets the closed path's closing side as a plain line and the repeated first curve
    // as the closing curve. The open tick ends after its second line here, although its cut
    // commands repeat the first stretch. Style 0 brings the hidden sub-path back as a third group.
    EXPECT_EQ(rec.ops, "(MlL)(McLLZ)");
    mark.m_Style = 0;
    rec.ops.clear();
    mark.WritePath(rec);
    EXPECT_EQ(rec.ops, "(MlL)(McLLZ)(MlL)");
}
