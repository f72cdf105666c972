/*
 * Arranges page objects for cutting and checks both what goes out and that the page itself is left
 * alone. Each test fills a CutJobPage, hands it to the layout with AddObjects, runs Arrange and
 * then reads the result through CollectPaths or the layout's lists; Clear drops the result before
 * the next round. The page objects are linked to what goes out for them by their layout partner
 * and replacement, so the tests look at those links too. The geometry of welds and of crops to the
 * sheet is written to text files and judged by Python scripts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "tests/app/document/MivoTestPixels_p.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using opstest::Circle;
using opstest::Rect;

// Page units per inch: the 12-inch sheet is 1152 units wide and high.
constexpr double kInch = 96.0;

// The tests declare this before the layout, so the layout, which holds plain pointers to the
// page's objects, is destroyed first.
struct CutJobPage {
    CQV_MivoPage page{nullptr};

    // Returns the pointer it was given, so a test can create an object in place and later compare
    // it by identity with the output.
    CQV_MivoObject* Add(CQV_MivoObject* o, bool weld = false)
    {
        page.m_pRoot->AddChild(o);
        if (weld)
            o->SetWeld(true);
        return o;
    }

    // Fills the layout with the page's drawable objects, arranges it and collects everything.
    std::vector<CQV_MivoObject*> Arrange(CQV_MivoCutJobObjects& layout,
                                         const CQV_MivoCutJobObjects::SETTINGS& settings = {})
    {
        // Objects have to be added before Arrange, and CollectPaths reads what Arrange produced;
        // flags of 0 ask for no extra filtering.
        layout.AddObjects(&page);
        layout.Arrange(settings);
        std::vector<CQV_MivoObject*> out;
        layout.CollectPaths(out, 0);
        return out;
    }
};

// What a page object looks like from outside, to tell that arranging left it alone.
struct CutJobLook {
    CQV_Rect<double> bounds;
    int64_t points = 0;
    bool weld = false;
    bool dash = false;
};

// The looks are kept in child order, so two lists taken from the same page can be compared index
// by index.
std::vector<CutJobLook> CutJobLooks(CQV_MivoPage& page)
{
    std::vector<CutJobLook> out;
    for (CQV_MivoObject* o : page.m_pRoot->m_Children) {
        CutJobLook look;
        look.bounds = o->m_Bounds;
        look.points = o->CountPoints(true);
        o->GetWeld(&look.weld);
        // Only whether a dash companion exists is recorded, not which object it is.
        look.dash = o->m_pDash != nullptr;
        out.push_back(look);
    }
    return out;
}

void CutJobExpectSameLooks(const std::vector<CutJobLook>& before, const std::vector<CutJobLook>& after)
{
    // Fatal on purpose: the loop uses the size of the first list to index both.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Compared exactly, without a tolerance, because an object that was left alone has no
        // rounding differences.
        EXPECT_EQ(before[i].bounds.left, after[i].bounds.left) << i;
        EXPECT_EQ(before[i].bounds.top, after[i].bounds.top) << i;
        EXPECT_EQ(before[i].bounds.right, after[i].bounds.right) << i;
        EXPECT_EQ(before[i].bounds.bottom, after[i].bounds.bottom) << i;
        EXPECT_EQ(before[i].points, after[i].points) << i;
        EXPECT_EQ(before[i].weld, after[i].weld) << i;
        EXPECT_EQ(before[i].dash, after[i].dash) << i;
    }
}

// Writes one line for each sub-path: the tag, then the x and y of every polygon point, separated
// by spaces.
void CutJobWriteRings(std::ostream& out, const char* tag, const CQV_MivoObject* o)
{
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        out << tag;
        for (const CQV_Point<double>& p : opstest::Polygon(sp))
            out << ' ' << p.x << ' ' << p.y;
        out << '\n';
    }
}

// m_Count tells how many of the lengths are in use, here one dash and one gap.
CQV_MivoStroke CutJobDashes(double on, double off)
{
    CQV_MivoStroke pattern;
    pattern.m_Lengths[0] = on;
    pattern.m_Lengths[1] = off;
    pattern.m_Count = 2;
    return pattern;
}

CQV_MivoObjectShape* CutJobTriangle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(0, x1, y1);
    s->m_PathList.LineTo(x2, y2);
    s->m_PathList.LineTo(x3, y3);
    s->m_PathList.EndPath(1);
    // The points went straight into the path list, so the bounds are computed once the path is
    // complete.
    s->RecomputeBounds();
    return s;
}

}  // namespace

// The weld output of overlapping shapes is their union: checked against Shapely.
TEST(CutJobObjects, WeldEqualsTheShapelyUnion)
{
    // Holds functions rather than objects, so each case makes fresh shapes for its own page.
    struct Case {
        const char* name;
        std::vector<CQV_MivoObject* (*)()> shapes;
    } cases[] = {
        {"two squares and a circle",
         {[]() -> CQV_MivoObject* { return Rect(100, 100, 300, 300); },
          []() -> CQV_MivoObject* { return Rect(250, 200, 450, 380); },
          []() -> CQV_MivoObject* { return Circle(420, 420, 90); }}},
        {"circles in a chain",
         {[]() -> CQV_MivoObject* { return Circle(200, 200, 100); },
          []() -> CQV_MivoObject* { return Circle(330, 220, 80); },
          []() -> CQV_MivoObject* { return Circle(430, 260, 60); }}},
        {"a square and a triangle through it, with a hole left between",
         {[]() -> CQV_MivoObject* { return Rect(100, 100, 500, 160); },
          []() -> CQV_MivoObject* { return Rect(100, 100, 160, 500); },
          []() -> CQV_MivoObject* { return CutJobTriangle(480, 120, 120, 480, 520, 520); }}},
        // The third touches neither of the others, only the box around them.
        {"one lying only inside the bounds of the others",
         {[]() -> CQV_MivoObject* { return Rect(100, 100, 200, 200); },
          []() -> CQV_MivoObject* { return Rect(190, 190, 400, 400); },
          []() -> CQV_MivoObject* { return Rect(300, 110, 380, 170); }}},
    };
    const std::string script = std::string(MIVORA_SOURCE_DIR) + "/tests/app/operations/check_weld_union.py";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutJobPage p;
        std::vector<CQV_MivoObject*> inputs;
        for (auto make : c.shapes)
            inputs.push_back(p.Add(make(), true));
        // Lies well clear of the weld shapes, whose coordinates go no further than 520 in any
        // case.
        CQV_MivoObject* plain = p.Add(Rect(700, 700, 760, 760));

        CQV_MivoCutJobObjects layout;
        const std::vector<CQV_MivoObject*> out = p.Arrange(layout);
        // Four objects go in and two come out: the three marked shapes as one weld, then the plain
        // square.
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1], plain);  // not marked for welding: goes out as it is
        ASSERT_EQ(layout.m_Welds.size(), 1u);
        CQV_MivoObject* welded = out[0];
        EXPECT_EQ(welded, layout.m_Welds[0]);

        mivora_test::TempDir dir;
        const std::string file = dir.File("weld.txt");
        {
            // The inner block closes the file, so the script finds all of it.
            std::ofstream f(file);
            // The default of six significant digits would round a value such as 123.45678 to
            // 123.457 and blur the comparison.
            f.precision(10);
            for (CQV_MivoObject* o : inputs)
                CutJobWriteRings(f, "in", o);
            CutJobWriteRings(f, "out", welded);
        }
        // The system interpreter: the Debian package is where Shapely comes from.
        const std::string command = "/usr/bin/python3 '" + script + "' '" + file + "'";
        const int status = std::system(command.c_str());
        // The result of system is a wait status, so the exit code may be read only after this
        // shows that the process ended normally.
        ASSERT_TRUE(WIFEXITED(status));
        // Exit code 77 is the script's sign that Shapely is missing. The skip leaves the whole
        // test, not just this case.
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "python3-shapely is not installed";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Weld candidates R1, R2, R3 with R3 far away: R3 is taken first and stays alone, R2
// then finds R1; the union stands for R2, R1 goes out only within it.
TEST(CutJobObjects, WeldClustersFollowTheWorkingOrder)
{
    CutJobPage p;
    CQV_MivoObject* r1 = p.Add(Rect(0, 0, 100, 100), true);
    CQV_MivoObject* r2 = p.Add(Rect(50, 50, 150, 150), true);
    CQV_MivoObject* r3 = p.Add(Rect(600, 600, 700, 700), true);

    CQV_MivoCutJobObjects layout;
    layout.AddObjects(&p.page);
    layout.Arrange({});
    ASSERT_EQ(layout.m_Welds.size(), 1u);
    EXPECT_EQ(r2->GetLayoutPartner(), layout.m_Welds[0]);
    // Null marks an object that goes out only as part of another's weld, while an object that goes
    // out alone, like r3, is its own partner.
    EXPECT_EQ(r1->GetLayoutPartner(), nullptr);
    EXPECT_EQ(r3->GetLayoutPartner(), r3);
    bool weld = false;
    r3->GetWeld(&weld);
    EXPECT_TRUE(weld);  // switched off only while arranging
    EXPECT_EQ(layout.m_Output, (std::vector<CQV_MivoObject*>{layout.m_Welds[0], r3}));
    // Each square has an area of 10000 and they share the 50 by 50 corner, so the union is 20000 -
    // 2500 = 17500.
    EXPECT_DOUBLE_EQ(opstest::NetArea(layout.m_Welds[0]), 100 * 100 * 2 - 50 * 50);
}

TEST(CutJobObjects, ObjectsCrossingTheSheetAreCutAtItsEdges)
{
    CutJobPage p;
    // Centred on the right edge of the sheet: it spans 11 to 13 inches, and only the half up to 12
    // may go out.
    CQV_MivoObject* across = p.Add(Circle(12 * kInch, 6 * kInch, kInch));
    CQV_MivoObject* inside = p.Add(Circle(6 * kInch, 6 * kInch, kInch));
    CQV_MivoObject* outside = p.Add(Rect(20 * kInch, kInch, 21 * kInch, 2 * kInch));

    CQV_MivoCutJobObjects layout;
    const std::vector<CQV_MivoObject*> out = p.Arrange(layout);
    ASSERT_EQ(out.size(), 3u);
    CQV_MivoObject* piece = out[0];
    // The crop is a new object; the page's circle stays whole and refers to the piece as its
    // replacement.
    EXPECT_NE(piece, across);
    EXPECT_EQ(out[1], inside);  // wholly inside: unchanged
    EXPECT_EQ(across->GetLayoutReplacement(), piece);

    // Starts inside out, so the extent of the first sub-path replaces all four sides.
    CQV_Rect<double> r(1e300, 1e300, -1e300, -1e300);
    for (const CQV_MivoSubPath* sp : piece->m_PathList.SubPaths()) {
        const CQV_Rect<double> e = opstest::Extent(sp);
        r = {std::min(r.left, e.left), std::min(r.top, e.top), std::max(r.right, e.right),
             std::max(r.bottom, e.bottom)};
    }
    // The half circle runs from 1056 to 1152 across and from 480 to 672 down; half a unit of
    // tolerance is about 0.005 inch.
    EXPECT_NEAR(r.left, 11 * kInch, 0.5);
    EXPECT_NEAR(r.right, 12 * kInch, 0.5);
    EXPECT_NEAR(r.top, 5 * kInch, 0.5);
    EXPECT_NEAR(r.bottom, 7 * kInch, 0.5);

    // Wholly outside: a crop without paths stands for it.
    EXPECT_EQ(out[2], outside->GetLayoutReplacement());
    // The empty crop still takes its place in the output, which is why three objects come back and
    // not two.
    EXPECT_EQ(out[2]->GetSubPathCount(), 0);
}

// Outlines that cross the 12 x 12 in sheet with a side lying on its border, at each
// border and corner: the crop keeps every edge on the sheet, the border included, as
// shapely's intersection with the closed sheet does.
TEST(CutJobObjects, CropToTheSheetKeepsTheEdgesLyingOnItsBorder)
{
    const double S = 12 * kInch;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> ring;  // inches
    } cases[] = {
        {"a 19 x 9 frame on the bottom border", {{0.5, 3}, {19.5, 3}, {19.5, 12}, {0.5, 12}}},
        {"a frame on the top border, past the right", {{2, 0}, {14, 0}, {14, 5}, {2, 5}}},
        {"a frame on the left border, past the bottom", {{0, 4}, {5, 4}, {5, 15}, {0, 15}}},
        {"a frame on the right border, past the left", {{-3, 2}, {12, 2}, {12, 6}, {-3, 6}}},
        {"a square over the top-left corner", {{-2, -2}, {3, -2}, {3, 3}, {-2, 3}}},
        {"a frame in the top-left corner, past both far sides", {{0, 0}, {13, 0}, {13, 14}, {0, 14}}},
        {"a triangle on the top border at the top-right corner", {{8, 0}, {15, 0}, {10, 3}}},
        {"a frame on the right border, past the bottom-right corner", {{10, 10}, {12, 10}, {12, 14}, {10, 14}}},
        {"an L on the left and bottom borders", {{0, 8}, {4, 8}, {4, 12}, {2, 12}, {2, 13}, {-1, 13}, {-1, 12}, {0, 12}}},
        {"the sheet itself, grown on one side", {{0, 0}, {12, 0}, {12, 12.5}, {0, 12.5}}},
        {"a zigzag along the bottom border", {{1, 12}, {3, 11}, {5, 12}, {7, 13}, {9, 12}, {11, 12}, {11, 14}, {1, 14}}},
    };
    // All cases are gathered in one text and judged by a single run of the script, after the loop.
    std::ostringstream file;
    file.precision(10);
    // The first line gives the sheet as left, top, right and bottom in page units: 0 0 1152 1152.
    file << "sheet 0 0 " << S << ' ' << S << '\n';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutJobPage p;
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.MoveTo(0, c.ring[0].first * kInch, c.ring[0].second * kInch);
        for (size_t i = 1; i < c.ring.size(); ++i)
            shape->m_PathList.LineTo(c.ring[i].first * kInch, c.ring[i].second * kInch);
        // Closes the ring, so the tables do not repeat the first point at the end.
        shape->m_PathList.EndPath(1);
        shape->RecomputeBounds();
        p.Add(shape);
        CQV_MivoCutJobObjects layout;
        const std::vector<CQV_MivoObject*> out = p.Arrange(layout);
        ASSERT_EQ(out.size(), 1u);
        // A different pointer shows that a crop was made; an outline wholly on the sheet would go
        // out as itself.
        EXPECT_NE(out[0], shape) << "the outline crosses the sheet";
        // Each case is a line with its name, one "in" line with the ring in page units, and one
        // "out" line for each sub-path of the crop.
        file << "case " << c.name << "\nin";
        for (const auto& [x, y] : c.ring)
            file << ' ' << x * kInch << ' ' << y * kInch;
        file << '\n';
        for (const CQV_MivoSubPath* sp : out[0]->m_PathList.SubPaths()) {
            file << "out";
            // The stored points are written as they are, since the outlines have only straight
            // sides.
            for (const CQV_MivoPoint* pt : sp->m_Points)
                file << ' ' << pt->x << ' ' << pt->y;
            file << '\n';
        }
    }
    mivora_test::TempDir dir;
    const std::string path = dir.File("crop_sheet.txt");
    {
        std::ofstream f(path);
        f << file.str();
    }
    const std::string command = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                "/tests/app/operations/check_crop_to_sheet.py' '" + path + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    // On failure the whole text is printed, because the temporary file goes away with its folder.
    EXPECT_EQ(WEXITSTATUS(status), 0) << file.str();
}

TEST(CutJobObjects, DashedOutlinesGoOutAsDashObjects)
{
    CQV_MivoStroke pattern = CutJobDashes(10, 5);
    CutJobPage p;
    CQV_MivoObject* dashed = p.Add(Rect(100, 100, 300, 200));
    dashed->SetLineStyle(&pattern, true);
    CQV_MivoObject* plain = p.Add(Rect(400, 100, 500, 200));
    // Taken after the line style is set, so the dash companion belongs to the state that must come
    // back.
    const std::vector<CutJobLook> before = CutJobLooks(p.page);

    CQV_MivoCutJobObjects layout;
    const std::vector<CQV_MivoObject*> out = p.Arrange(layout);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->m_Type, kMivoTypeDash);
    EXPECT_GT(out[0]->GetSubPathCount(), 4);  // many dashes, not one outline
    EXPECT_EQ(out[1], plain);
    // Lists only the dash objects made for the output; the plain square is not among them.
    EXPECT_EQ(layout.m_OutputDashes, std::vector<CQV_MivoObject*>{out[0]});
    EXPECT_NE(dashed->m_pDash, out[0]);  // the page object keeps a companion of its own

    // Without the dash step the outline goes out whole.
    CQV_MivoCutJobObjects::SETTINGS noDash;
    noDash.bDashOutlines = false;
    // Drops the first arrangement, so the second one starts from the page's own objects again.
    layout.Clear();
    layout.AddObjects(&p.page);
    layout.Arrange(noDash);
    EXPECT_EQ(layout.m_Output.size(), 2u);
    layout.Clear();
    // Compared after Clear, once both the dashed and the undashed arrangement have been thrown
    // away.
    CutJobExpectSameLooks(before, CutJobLooks(p.page));
}

// Welds, crops and dashes are made and thrown away without a trace on the page.
TEST(CutJobObjects, ClearLeavesThePageAsItWas)
{
    CQV_MivoStroke pattern = CutJobDashes(8, 8);
    CutJobPage p;
    p.Add(Rect(100, 100, 300, 300), true);
    p.Add(Circle(300, 300, 80), true);
    // Runs from 1100 to 1300, over the sheet's edge at 1152, and has a dash pattern, so cropping
    // and dashing both concern it.
    p.Add(Rect(1100, 500, 1300, 600))->SetLineStyle(&pattern, true);
    p.Add(Rect(900, 900, 1000, 1000), true);  // weld-marked, alone
    p.Add(CutJobTriangle(500, 500, 600, 500, 550, 580));
    const size_t count = p.page.m_pRoot->m_Children.size();
    const std::vector<CutJobLook> before = CutJobLooks(p.page);

    CQV_MivoCutJobObjects layout;
    // The second round shows that a cleared layout can be filled again and gives the same number
    // of objects.
    for (int round = 0; round < 2; ++round) {
        layout.AddObjects(&p.page);
        layout.Arrange({});
        // Five objects give four: the square and the circle overlap and become one weld, the other
        // three go out singly.
        EXPECT_EQ(layout.m_Output.size(), 4u);
        layout.Clear();
        EXPECT_TRUE(layout.m_Sources.empty());
        // An unchanged count shows that no weld, crop or dash object was left among the page's
        // children.
        EXPECT_EQ(p.page.m_pRoot->m_Children.size(), count);
        CutJobExpectSameLooks(before, CutJobLooks(p.page));
        for (CQV_MivoObject* o : p.page.m_pRoot->m_Children) {
            EXPECT_EQ(o->GetLayoutPartner(), nullptr);
            EXPECT_EQ(o->GetLayoutReplacement(), nullptr);
            // Objects marked for welding are left out of this check. The others must give their
            // own dash companion if they have one, and otherwise themselves.
            if (!o->m_Weld) {  // nothing left that would stand in for it
                EXPECT_EQ(o->GetOutputSubstitute(0, nullptr), o->m_pDash ? o->m_pDash : o);
            }
        }
    }
}

TEST(CutJobObjects, WithEveryStepOffTheSourcesGoOutOnceEach)
{
    CutJobPage p;
    CQV_MivoObject* a = p.Add(Rect(0, 0, 100, 100));
    CQV_MivoObject* b = p.Add(Rect(2000, 0, 2100, 100));  // past the sheet, but no crop
    CQV_MivoCutJobObjects layout;
    layout.AddObjects(&p.page);
    // Adding the same page again, by either call, must not list an object twice, and a null page
    // adds nothing.
    layout.AddObjects(&p.page);
    layout.AddPage(&p.page);
    layout.AddPage(nullptr);
    EXPECT_EQ(layout.m_Sources, (std::vector<CQV_MivoObject*>{a, b}));
    CQV_MivoCutJobObjects::SETTINGS off;
    // With welding, cropping and dashing all off, the output is the source list itself, in the
    // same order.
    off.bWeld = off.bCrop = off.bDashOutlines = false;
    layout.Arrange(off);
    EXPECT_EQ(layout.m_Output, (std::vector<CQV_MivoObject*>{a, b}));
}

TEST(CutJobObjects, CollectPathsFilters)
{
    // The objects lie apart and unmarked for welding, so each goes out singly and only the flags
    // and their own settings decide what is collected.
    CutJobPage p;
    CQV_MivoObject* cut = p.Add(Rect(0, 0, 10, 10));
    CQV_MivoObject* type3 = p.Add(Rect(20, 0, 30, 10));
    type3->SetCutDrawType(3);
    CQV_MivoObject* selected = p.Add(Rect(40, 0, 50, 10));
    selected->SetSelected(true, false);
    CQV_MivoObject* clipped = p.Add(Rect(60, 0, 70, 10));
    clipped->SetCutDrawType(3);
    // Has cut type 3 like type3 but is also a clip, and the table expects it to be kept when that
    // type is skipped.
    clipped->SetClip(1);
    CQV_MivoObject* hidden = p.Add(Rect(80, 0, 90, 10));
    CQV_MivoCutJobObjects layout;
    layout.AddObjects(&p.page);
    layout.Arrange({});
    // Hidden only after Arrange, so it is already in the arrangement and CollectPaths itself has
    // to leave it out.
    hidden->SetVisible(false);

    // The expected lists also fix the order, which is that of the page. No object here is given
    // type 4, so the second row loses only type3.
    struct {
        unsigned flags;
        std::vector<CQV_MivoObject*> expected;
    } cases[] = {
        {0, {cut, type3, selected, clipped}},
        {CQV_MivoCutJobObjects::kSkipCutType3 | CQV_MivoCutJobObjects::kSkipCutType4, {cut, selected, clipped}},
        {CQV_MivoCutJobObjects::kOnlySelected, {selected}},
    };
    for (const auto& c : cases) {
        std::vector<CQV_MivoObject*> out;
        layout.CollectPaths(out, c.flags);
        EXPECT_EQ(out, c.expected) << c.flags;
    }
}

// The cut-order preview draws what goes out: a welded pair as its one weld outline,
// and nothing for an object the crop leaves out; the plain preview draws them all.
TEST(CutJobObjects, PreviewDrawsTheObjectsAsTheyAreCut)
{
    CutJobPage p;
    // Covers 1 to 3 inches across and 1 to 2 down, the next one 2 to 4 and 1.5 to 3; they overlap
    // from 2 to 3 and from 1.5 to 2.
    CQV_MivoObject* a = p.Add(Rect(1 * kInch, 1 * kInch, 3 * kInch, 2 * kInch), true);
    CQV_MivoObject* b = p.Add(Rect(2 * kInch, 1.5 * kInch, 4 * kInch, 3 * kInch), true);
    CQV_MivoObject* off = p.Add(Rect(13 * kInch, 1 * kInch, 14 * kInch, 2 * kInch));  // beyond the 12-inch sheet
    // Red is the low byte of the colour value.
    const CQV_Color red(0x0000FFu);
    for (CQV_MivoObject* o : {a, b, off})
        o->m_StrokeColor = red;
    CQV_MivoCutJobObjects layout;
    // The returned list is not needed; the call is there for the links it sets on the page
    // objects, and the layout stays uncleared while they are drawn.
    p.Arrange(layout);
    ASSERT_EQ(layout.m_Welds.size(), 1u);

    CQV_MivoObjectPreview list;
    // The list holds the page's own objects, not the output, so the cut preview has to find what
    // stands for each of them.
    list.m_Objects = {a, b, off};
    const long w = 1400, h = 300;
    constexpr uint64_t kOutlineInColour = 0x200 | 0x10;
    auto draw = [&](CQV_MivoGfxContext& c, bool asCut) {
        ASSERT_TRUE(c.Create(w, h, QV_GFX_KIND_ARGB32));
        c.Clear(0xFFFFFF);
        if (asCut)
            list.DrawCutObjects(nullptr, c, CQV_Rect<long>(0, 0, w, h), kOutlineInColour, nullptr, &red);
        else
            list.Draw(c, CQV_Rect<long>(0, 0, w, h), kOutlineInColour);
    };
    // Red, or the pink of a line half over a pixel, within a pixel of an inch position.
    auto redNear = [&](CQV_MivoGfxContext& c, double x, double y) {
        long vx = 0, vy = 0;
        // Takes inches here, although the objects are placed in units of 1/96 inch. Both pictures
        // have the same size and are read after both are drawn, so one mapping serves them.
        list.DocumentToView(x, y, &vx, &vy);
        for (long dy = -1; dy <= 1; ++dy)
            for (long dx = -1; dx <= 1; ++dx) {
                const MivoTestBgra px = Mivo_TestPixelAt(c, vx + dx, vy + dy);
                // White fails because its channels are equal; full red differs by 255, and a
                // half-covered pixel of about 255, 128, 128 still differs by 127.
                if (px.r > 200 && px.r - px.g > 40 && px.r - px.b > 40)
                    return true;
            }
        return false;
    };
    struct Spot {
        const char* name;
        double x, y;
        bool cut;  // drawn in the cut preview
    };
    // The two inner edges lie within the union, so welding removes them: x = 3 at y = 1.75 is
    // inside the second square, and y = 1.5 at x = 2.5 is inside the first.
    const Spot spots[] = {
        {"the weld's top edge", 1.5, 1, true},
        {"the weld's bottom edge", 3.5, 3, true},
        {"the weld's right edge", 4, 2.5, true},
        {"the first square's right edge inside the second", 3, 1.75, false},
        {"the second square's top edge inside the first", 2.5, 1.5, false},
        {"the object beyond the sheet", 13.5, 1, false},
    };
    CQV_MivoGfxContext cut, plain;
    draw(cut, true);
    draw(plain, false);
    for (const Spot& s : spots) {
        EXPECT_EQ(redNear(cut, s.x, s.y), s.cut) << s.name;
        // Every spot must be red in the plain picture, which proves that the position is right and
        // that a spot missing from the cut picture was really left out.
        EXPECT_TRUE(redNear(plain, s.x, s.y)) << s.name << " (plain preview)";
    }
}
