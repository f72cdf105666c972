/*
 * Checks how a sub-path turns into builder calls, by letting Mivo_CutOutput write to a builder
 * that records each call as text. The points pass through the test cutter's ToDeviceCoordinates,
 * which scales them and applies the process-wide orientation and correction, before they reach the
 * recorder. The tests then compare the order, number and coordinates of the recorded calls.
 * Because the correction and the rotation are global state, tests set or reset the correction
 * before cutting, and the one that changes both puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/drivers/CQV_MivoSubPathCutOutput.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoPathList.h"

namespace {

// Records every call as text; optionally accepts pass marks like the HPGL builders.
class SubPathRecordingBuilder : public CQV_MivoCommandBuilderBase {
public:
    explicit SubPathRecordingBuilder(bool acceptsMarks = false) : m_Accepts(acceptsMarks) {}
    void BeginBlackout() override { m_Calls.push_back("begin-blackout"); }
    void EndBlackout() override { m_Calls.push_back("end-blackout"); }
    void BeginPierce() override { m_Calls.push_back("begin-pierce"); }
    void EndPierce() override { m_Calls.push_back("end-pierce"); }
    void MultiCutPass(int64_t n) override { m_Calls.push_back("passes " + std::to_string(n)); }
    // A refused mark leaves no trace in the list; the answer tells the caller whether the builder
    // handles passes by marks.
    bool SetPathOption(int64_t pass) override
    {
        if (m_Accepts)
            m_Calls.push_back("mark " + std::to_string(pass));
        return m_Accepts;
    }
    void MoveTo(double x, double y) override { m_Calls.push_back("move " + P(x, y)); }
    void CutLine(double x0, double y0, double x1, double y1) override
    {
        m_Calls.push_back("line " + P(x0, y0) + " " + P(x1, y1));
    }
    // Only the two end points are recorded, so a change in the control points would go unnoticed
    // by these tests.
    void CutCurve(double x0, double y0, double, double, double, double, double x3, double y3) override
    {
        m_Calls.push_back("curve " + P(x0, y0) + " " + P(x3, y3));
    }
    void EndPath(int closed) override { m_Calls.push_back(closed ? "end closed" : "end open"); }

    // Counts the calls that start with the prefix. A short prefix catches more than one kind:
    // "end" matches "end closed" and "end open" but also "end-blackout" and "end-pierce".
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : m_Calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }

    // Rounding to whole units keeps tiny floating-point errors out of the text comparison, so
    // 109.9999 and 110 both read "110".
    static std::string P(double x, double y)
    {
        return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
    }

    std::vector<std::string> m_Calls;
    bool m_Accepts;
};

// A cutter of 100 device units per inch that applies the process-wide orientation and
// correction the way cutter models do.
class SubPathTestCutter : public CQV_MivoCutter {
public:
    SubPathTestCutter() : m_Settings(this, "Test") {}
    int GetOriginCorner() const override { return 0; }
    // No driver is needed, because the output goes straight to the recording builder.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    void ToDeviceCoordinates(double* outX, double* outY, double x, double y) override
    {
        // Document units are 96 to the inch, so a point at 96 lands on device unit 100.
        double dx = x / 96.0 * 100.0, dy = y / 96.0 * 100.0;
        // The orientation comes before the registration correction, so the correction works on
        // points that are already turned; swapping the two would change the result whenever both
        // are active.
        if (m_Orient)
            Mivo_ApplyCutRotation(dx, dy, 100.0, 100.0);
        Mivo_ApplyRegMarksTransform(dx, dy, 100.0, 100.0);
        *outX = dx;
        *outY = dy;
    }
    // The orientation is applied above, where these tests choose it.
    void ToDeviceOrientation(double*, double*) override {}
    bool m_Orient = false;
    CQV_MivoCutterSettings m_Settings;
};

// The sides of 96 become 100 device units. The sub-path is reached through the list, so a test has
// to keep the list alive while it uses the sub-path.
std::unique_ptr<CQV_MivoPathList> SubPathSquare()
{
    auto list = std::make_unique<CQV_MivoPathList>();
    list->AddRect(CQV_Rect<double>(0, 0, 96, 96));
    return list;
}

} // namespace

TEST(SubPathOutput, OpenLineWithThreePasses)
{
    // The correction is shared by the whole process, so it is cleared in case another test left
    // one behind.
    Mivo_ResetRegMarksTransform();
    CQV_MivoSubPath sp;
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 0, 0));
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 96, 0));
    SubPathTestCutter cutter;
    cutter.m_Settings.m_Tool0.m_nPasses = 3;
    SubPathRecordingBuilder b;
    ASSERT_TRUE(Mivo_CutOutput(sp, &cutter, &b));
    // The pass count is announced once, then every pass repeats move, line and end. An open path
    // finishes away from its start, so the tool has to travel back before the next pass.
    const std::vector<std::string> expected = {"passes 3",           "move 0,0",  "line 0,0 100,0", "end open",
                                               "move 0,0",           "line 0,0 100,0", "end open",
                                               "move 0,0",           "line 0,0 100,0", "end open"};
    EXPECT_EQ(b.m_Calls, expected);
    EXPECT_FALSE(Mivo_CutOutput(sp, nullptr, &b));
}

TEST(SubPathOutput, ClosedSquareIsCutWithoutLifting)
{
    Mivo_ResetRegMarksTransform();
    auto list = SubPathSquare();
    SubPathTestCutter cutter;
    // Set to 1 so that the 3 passes expected below can only come from the preset.
    cutter.m_Settings.m_Tool0.m_nPasses = 1;
    CQV_MivoCutMaterialPreset preset;
    preset.SetPasses(3, true);
    SubPathRecordingBuilder b;
    b.MaterialPreset(&preset);  // its own pass count wins over the cutter's
    ASSERT_TRUE(Mivo_CutOutput(*list->GetSubPath(0), &cutter, &b));
    EXPECT_EQ(b.m_Calls.front(), "passes 3");
    EXPECT_EQ(b.Count("move"), 1);
    // A sub-path of n stored points gives n - 1 lines per pass. All three passes follow a single
    // move, since each lap of a closed path ends where the next begins.
    EXPECT_EQ(b.Count("line"), 3 * (list->GetSubPath(0)->GetPointCount() - 1));
    EXPECT_EQ(b.Count("end"), 1);
    EXPECT_EQ(b.m_Calls.back(), "end closed");
}

TEST(SubPathOutput, EnclosedPiercedSubPathBrackets)
{
    Mivo_ResetRegMarksTransform();
    auto list = SubPathSquare();
    CQV_MivoSubPath* sp = list->GetSubPath(0);
    sp->m_State = 2;
    sp->m_Pierce = true;
    SubPathTestCutter cutter;
    // The builder accepts marks here, since refused ones would not be recorded and could not be
    // counted.
    SubPathRecordingBuilder b(true);
    ASSERT_TRUE(Mivo_CutOutput(*sp, &cutter, &b));
    EXPECT_EQ(b.m_Calls[0], "begin-blackout");
    EXPECT_EQ(b.m_Calls[1], "begin-pierce");
    // The brackets close in the order in which they were opened: blackout first, then pierce.
    EXPECT_EQ(b.m_Calls[b.m_Calls.size() - 2], "end-blackout");
    EXPECT_EQ(b.m_Calls.back(), "end-pierce");
    // The start poke marks pass 0; the first segment marks pass 1 and the builder accepts it.
    EXPECT_EQ(b.Count("mark 0"), 1);
    EXPECT_EQ(b.Count("mark 1"), 1);
    for (const std::string& c : b.m_Calls)
        if (c.rfind("line", 0) == 0) {
            const auto space = c.find(' ', 5);
            EXPECT_EQ(c.substr(5, space - 5), c.substr(space + 1)) << "every cut is a poke: " << c;
        }
}

// The first point, (96, 0), is (100, 0) in device units before any transform. The 0.1 inch offset
// adds 10 units, and the 6 inch extents count as 600, so the unturned orientation gives 600 - 100
// = 500 in x.
TEST(SubPathOutput, CorrectionAndOrientationReachTheCutPoints)
{
    CQV_MivoSubPath sp;
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 96, 0));
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 96, 96));
    SubPathTestCutter cutter;

    struct Case {
        const char* name;
        double offsetX, rotation;
        bool orient;
        int64_t angle;
        const char* firstMove;
    } cases[] = {
        {"identity after reset", 0, 0, false, 0, "move 100,0"},
        {"offset 0.1 inch in x", 0.1, 0, false, 0, "move 110,0"},
        {"rotation 90 degrees", 0, 90, false, 0, "move 0,-100"},
        {"quarter-turn orientation", 0, 0, true, 90, "move 600,500"},
        {"unturned orientation mirrors x", 0, 0, true, 0, "move 500,0"},
    };
    for (const Case& c : cases) {
        Mivo_SetRegMarksTransform(c.offsetX, 0, 1, 1, c.rotation, 0, 0);
        Mivo_SetCutRotation(c.angle, 6.0, 6.0);
        cutter.m_Orient = c.orient;
        SubPathRecordingBuilder b;
        ASSERT_TRUE(Mivo_CutOutput(sp, &cutter, &b)) << c.name;
        ASSERT_GE(b.m_Calls.size(), 2u) << c.name;
        // Entry 0 is the pass count, so the first move is entry 1.
        EXPECT_EQ(b.m_Calls[1], c.firstMove) << c.name;
    }
    // Both settings outlive this test. Angle 0 still mirrors x when it is applied, so other tests
    // are unaffected because m_Orient starts out false.
    Mivo_ResetRegMarksTransform();
    Mivo_SetCutRotation(0, 6.0, 6.0);
}
