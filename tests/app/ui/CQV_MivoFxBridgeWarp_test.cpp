/*
 * Checks the bridge warp at three levels: the point mapping, the settings with their sync rule,
 * and the dialog that drives them. Geometry tests fill a fresh effect through one helper, which
 * ends in Apply, and then map points. Bounds, offsets and sizes are in inches, while MapPoint
 * takes and returns document units, Mivo_UnitsPerInch to the inch. Dialog tests open the window
 * with the mObW command, type and click in a callback while it is open, and keep what they saw in
 * locals to check afterwards. They first set the global g_bAutoPreview to false.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/ui/effects/CQV_MivoFxBridgeWarp.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/support/TestPaths.h"

using mivora_test::FxDialogFixture;

namespace {

// Settings go in before Apply, since the mapping and the guide circles are read only after it. The
// ASSERT macros need a void function, and a failing one leaves this helper alone: Apply is skipped
// and the calling test carries on.
void BridgeWarpPrepare(CQV_MivoFxBridgeWarp& fx, const double* bounds, double top, double bottom, double width,
                       double height, bool straight)
{
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = bounds[i];
    ASSERT_TRUE(fx.m_Settings.SetTopOffset(top) && fx.m_Settings.SetBottomOffset(bottom));
    ASSERT_TRUE(fx.m_Settings.SetWidth(width) && fx.m_Settings.SetHeight(height));
    fx.m_Settings.m_bStraight = straight;
    fx.Apply();
}

// The program's dash styles for the test's length; removed again when made here.
struct BridgeWarpStrokes {
    BridgeWarpStrokes()
    {
        if (!Mivo_FindStrokeList(nullptr)) {
            Mivo_CreateStrokeList(nullptr)->AddDefaults();
            m_bMade = true;
        }
    }
    ~BridgeWarpStrokes()
    {
        if (m_bMade)
            Mivo_DeleteStrokeList(nullptr);
    }
    // Set only when the constructor found no list, so a list that already existed is neither
    // refilled nor deleted.
    bool m_bMade = false;
};

} // namespace

// Every sample of make_bridge_points.py (numpy, from the formulas) lands where it
// says, and the sync rule gives its bottom offsets.
TEST(MivoFxBridgeWarp, MatchesTheIndependentFormulas)
{
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/bridge_points.txt");
    // With an unreadable file the loop below would not run at all, so stop here with a clear
    // failure.
    ASSERT_TRUE(in.good());
    std::string line;
    int maps = 0, syncs = 0, identities = 0;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        double top = 0, bottom = 0, width = 0, height = 0, b[4] = {0, 0, 0, 0};
        int straight = 0;
        // A new effect for each row, so no setting carries over from the row before.
        CQV_MivoFxBridgeWarp fx;
        if (kind == "map") {
            double x = 0, y = 0, ex = 0, ey = 0, ox = 0, oy = 0;
            row >> top >> bottom >> width >> height >> straight >> b[0] >> b[1] >> b[2] >> b[3] >> x >> y >> ex >> ey;
            BridgeWarpPrepare(fx, b, top, bottom, width, height, straight != 0);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            EXPECT_NEAR(ox, ex, 1e-6) << line;
            EXPECT_NEAR(oy, ey, 1e-6) << line;
            // With no arches and the size equal to the bounds, the warp must give each point back,
            // to a tighter tolerance than the general check. The comparison is exact, so a row
            // whose subtraction rounds differently is still checked as a map row but not counted
            // as an identity.
            if (top == 0 && bottom == 0 && width == b[2] - b[0] && height == b[3] - b[1]) {
                EXPECT_NEAR(ox, x, 1e-9) << line;
                EXPECT_NEAR(oy, y, 1e-9) << line;
                ++identities;
            }
            ++maps;
        } else if (kind == "sync") {
            double expected = 0;
            // A sync row has no bottom column; the effect starts with bottom 0 and the rule must
            // supply the expected value.
            row >> top >> width >> height >> straight >> b[0] >> b[1] >> b[2] >> b[3] >> expected;
            BridgeWarpPrepare(fx, b, top, 0, width, height, straight != 0);
            fx.SyncBottomFromTop();
            EXPECT_NEAR(fx.m_Settings.m_BottomOffset, expected, 1e-9) << line;
            ++syncs;
        }
    }
    // Rows of an unknown kind are skipped silently, so these minimum counts keep a shortened or
    // misread data file from passing.
    EXPECT_GE(maps, 200);
    EXPECT_GE(syncs, 5);
    EXPECT_GE(identities, 40);
}

// One row of settings with the landing points worked out by hand. A new size spreads evenly about
// the centre of the bounds: height 2 on edges 1 and 2 gives 0.5 and 2.5, and width 4 on sides 1
// and 3 puts the left side at 0. Since y grows downwards, a top offset of 1 lifts the middle of
// the top edge from 1 to 0 while its corners stay.
struct BridgeWarpEdgeCase {
    const char* name;
    double top, bottom, width, height;
    bool straight;
    // Where the corners and the middle of the top edge land, in inches.
    double topLeftX, topLeftY, topMiddleY, bottomLeftY;
};

// Bounds 1,1 - 3,2 (inches).
const BridgeWarpEdgeCase kBridgeWarpEdges[] = {
    {"HeightGrownByAnInch", 0, 0, 2, 2, false, 1, 0.5, 0.5, 2.5},
    {"WidthDoubled", 0, 0, 4, 1, false, 0, 1, 1, 2},
    {"StraightWithTheTopRaised", 1, 0, 2, 1, true, 1, 1, 0, 2},
};

class MivoFxBridgeWarpEdges : public ::testing::TestWithParam<BridgeWarpEdgeCase> {};

TEST_P(MivoFxBridgeWarpEdges, CornersAndMiddleLand)
{
    const BridgeWarpEdgeCase& c = GetParam();
    const double U = Mivo_UnitsPerInch, bounds[4] = {1, 1, 3, 2};
    CQV_MivoFxBridgeWarp fx;
    BridgeWarpPrepare(fx, bounds, c.top, c.bottom, c.width, c.height, c.straight);
    double x = 0, y = 0;
    fx.MapPoint(1 * U, 1 * U, x, y);
    EXPECT_NEAR(x / U, c.topLeftX, 1e-9);
    EXPECT_NEAR(y / U, c.topLeftY, 1e-9);
    fx.MapPoint(2 * U, 1 * U, x, y);
    // The bounds run from 1 to 3 and every row is symmetric, so the middle must keep x = 2 at any
    // width.
    EXPECT_NEAR(x / U, 2, 1e-9);
    EXPECT_NEAR(y / U, c.topMiddleY, 1e-9);
    fx.MapPoint(1 * U, 2 * U, x, y);
    EXPECT_NEAR(y / U, c.bottomLeftY, 1e-9);
    // The middle line stays half-way between the edges.
    fx.MapPoint(1 * U, 1.5 * U, x, y);
    EXPECT_NEAR(y / U, (c.topLeftY + c.bottomLeftY) / 2, 1e-9);
    // In the straight row the corner is at 1 and the middle at 0, so x = 1.5 must land at 0.5. An
    // arc would pass higher there.
    if (c.straight) {
        // Two straight lines: a quarter of the way along, half the rise.
        fx.MapPoint(1.5 * U, 1 * U, x, y);
        EXPECT_NEAR(y / U, (c.topLeftY + c.topMiddleY) / 2, 1e-9);
    }
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxBridgeWarpEdges, ::testing::ValuesIn(kBridgeWarpEdges),
                         [](const ::testing::TestParamInfo<BridgeWarpEdgeCase>& info) { return info.param.name; });

// The mapped top and bottom edges lie on their guide circles.
TEST(MivoFxBridgeWarp, EdgePointsLieOnTheirGuideCircles)
{
    const double U = Mivo_UnitsPerInch, bounds[4] = {1, 1, 3, 2};
    for (double top : {0.5, -0.3}) {
        CQV_MivoFxBridgeWarp fx;
        BridgeWarpPrepare(fx, bounds, top, 0.3, 2, 1, false);
        // A circle holds centre x, centre y and radius in document units. A positive radius shows
        // that a circle was set for the edge before distances are measured against it.
        ASSERT_GT(fx.m_TopCircle[2], 0);
        ASSERT_GT(fx.m_BottomCircle[2], 0);
        for (int i = 0; i <= 20; ++i) {
            const double sx = (1 + 2.0 * i / 20) * U;
            double x = 0, y = 0;
            fx.MapPoint(sx, 1 * U, x, y);
            EXPECT_NEAR(std::hypot(x - fx.m_TopCircle[0], y - fx.m_TopCircle[1]), fx.m_TopCircle[2], 0.01) << i;
            fx.MapPoint(sx, 2 * U, x, y);
            EXPECT_NEAR(std::hypot(x - fx.m_BottomCircle[0], y - fx.m_BottomCircle[1]), fx.m_BottomCircle[2], 0.01)
                << i;
        }
    }
}

// With sync the bottom arc shares the top arc's centre; no top arch, no bottom arch.
TEST(MivoFxBridgeWarp, SyncMakesTheArcsConcentric)
{
    const double bounds[4] = {1, 1, 3, 2};
    for (double top : {0.5, 1.0, -0.4}) {
        CQV_MivoFxBridgeWarp fx;
        BridgeWarpPrepare(fx, bounds, top, 0, 2, 1, false);
        fx.SyncBottomFromTop();
        // The helper applied the warp with bottom 0, so it is applied again to get circles that
        // match the synced offset.
        fx.Apply();
        EXPECT_NEAR(fx.m_BottomCircle[0], fx.m_TopCircle[0], 1e-6) << top;
        EXPECT_NEAR(fx.m_BottomCircle[1], fx.m_TopCircle[1], 1e-6) << top;
        const double bottom = fx.m_Settings.m_BottomOffset;
        // Clearing the top offset first means the value checked below can only come from
        // SyncTopFromBottom.
        fx.m_Settings.SetTopOffset(0);
        fx.SyncTopFromBottom();
        EXPECT_NEAR(fx.m_Settings.m_TopOffset, top, 1e-9) << "the rule runs both ways from " << bottom;
    }
    CQV_MivoFxBridgeWarp flat;
    // The bottom starts at 0.7 so that the exact 0 below proves it was overwritten.
    BridgeWarpPrepare(flat, bounds, 0, 0.7, 2, 1, false);
    flat.SyncBottomFromTop();
    EXPECT_EQ(flat.m_Settings.m_BottomOffset, 0);
}

// A refused value leaves the setting as it was, so the width is still its default of 1.0 after
// SetWidth(0). Offsets may be negative, unlike sizes, but not NaN.
TEST(MivoFxBridgeWarp, SizeSettersRefuseZeroAndLess)
{
    CQV_MivoFxBridgeWarpSettings s;
    EXPECT_FALSE(s.SetWidth(0));
    EXPECT_FALSE(s.SetHeight(-1));
    EXPECT_FALSE(s.SetTopOffset(NAN));
    EXPECT_DOUBLE_EQ(s.m_Width, 1.0);
    EXPECT_DOUBLE_EQ(s.m_BottomOffset, 0.1);
    EXPECT_TRUE(s.SetTopOffset(-3));
}

// The preview shows the curves as one dashed shape without fill; OK commits the
// warped square alone.
TEST(MivoFxBridgeWarp, GuidesArePreviewedNotCommitted)
{
    // Declared before the fixture, so it is destroyed after it and the stroke list outlives the
    // document that uses its styles.
    BridgeWarpStrokes strokes;
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    size_t children = 0;
    int fill = -1;
    const CQV_MivoStroke* dash = nullptr;
    f.Run(QV_FourCC("mObW"), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Type(w, "eTof", "0.5");
        FxDialogFixture::Click(w, "bUpd");
        ASSERT_EQ(f.Previews(), 1u);
        const CQV_MivoObject* group = f.mat->GetPreviewList(2).front();
        children = group->m_Children.size();
        // Calling back() on an empty vector is undefined; if there are no children, fill stays -1
        // and dash stays null, and the checks after the run fail instead.
        if (!group->m_Children.empty()) {
            fill = group->m_Children.back()->m_FillType;
            dash = group->m_Children.back()->GetLineStyle();
        }
        FxDialogFixture::Click(w, "bOk");
    });
    EXPECT_EQ(children, 2u);
    EXPECT_EQ(fill, 0);
    // Must hold before dash is dereferenced, and before the walk below, where a null dash would
    // match any object without a line style.
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash, Mivo_FindStrokeList(nullptr)->GetAt(1));
    EXPECT_GT(dash->m_Count, 0);
    EXPECT_EQ(f.Steps(), 1);
    EXPECT_EQ(f.Previews(), 0u);
    // One shape on the page, none of them dashed.
    int shapes = 0, dashed = 0;
    std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
        // Only leaves count as shapes. The root is left out because on an empty page it has no
        // children either and would pass for one.
        if (o->m_Children.empty() && o != f.Page()->m_pRoot) {
            ++shapes;
            if (o->GetLineStyle() == dash)
                ++dashed;
        }
        for (const CQV_MivoObject* c : o->m_Children)
            walk(c);
    };
    walk(f.Page()->m_pRoot);
    EXPECT_GE(shapes, 1);
    EXPECT_EQ(dashed, 0);
    EXPECT_EQ(f.BadNodesOnPageAndMat(), 0);
}

// A null box means that nothing is typed and the dialog is read as it opened. The texts are in the
// document's units but topOffset is in inches: 25.4 typed in millimetres is held as 1.0, and the
// 2-inch width shows as 50.80.
struct BridgeWarpBoxCase {
    const char* name;
    int units;             // of the document
    const char* box;       // typed into
    const char* typed;
    const char* checked;   // box to read back
    const char* expected;  // its text starts with this
    double topOffset;      // inches the effect holds afterwards
};

// Selection 2 x 1 inches.
const BridgeWarpBoxCase kBridgeWarpBoxes[] = {
    {"NewDialogShowsTheSelectionsWidth", 0, nullptr, nullptr, "eScx", "2.00", 0},
    {"NewDialogShowsTheSelectionsHeight", 0, nullptr, nullptr, "eScy", "1.00", 0},
    {"WidthZeroShowsTheCurrentWidthAgain", 0, "eScx", "0", "eScx", "2.00", 0},
    {"HeightZeroShowsTheCurrentHeightAgain", 0, "eScy", "0", "eScy", "1.00", 0},
    {"WidthInMillimetres", 1, nullptr, nullptr, "eScx", "50.80", 0},
    {"TopOffsetOfAnInchInMillimetres", 1, "eTof", "25.4", "eTof", "25.40", 1.0},
    {"NegativeTopOffsetAccepted", 0, "eTof", "-0.5", "eTof", "-0.50", -0.5},
};

class MivoFxBridgeWarpBoxes : public ::testing::TestWithParam<BridgeWarpBoxCase> {};

TEST_P(MivoFxBridgeWarpBoxes, ShowsWhatItHolds)
{
    const BridgeWarpBoxCase& c = GetParam();
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.doc->m_Units = c.units;
    f.SelectSquare(1, 1, 2, 1);
    std::string shown;
    // NaN fails the comparison below if the callback never gets as far as reading the effect.
    double top = NAN;
    f.Run(QV_FourCC("mObW"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        if (c.box)
            FxDialogFixture::Type(w, c.box, c.typed);
        shown = FxDialogFixture::Text(w, c.checked);
        top = static_cast<CQV_MivoFxBridgeWarp*>(d->GetFx())->m_Settings.m_TopOffset;
        FxDialogFixture::Click(w, "bCancel");
    });
    // rfind with position 0 tests for a prefix, which lets a unit follow the number.
    EXPECT_EQ(shown.rfind(c.expected, 0), 0u) << shown;
    EXPECT_NEAR(top, c.topOffset, 1e-12);
    if (c.units == 1) {
        EXPECT_NE(shown.find("mm"), std::string::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxBridgeWarpBoxes, ::testing::ValuesIn(kBridgeWarpBoxes),
                         [](const ::testing::TestParamInfo<BridgeWarpBoxCase>& info) { return info.param.name; });

// Switching sync on replaces the bottom offset at once; off leaves both.
TEST(MivoFxBridgeWarp, SyncSwitchReplacesTheBottomOffsetOnlyWhenSwitchedOn)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    std::string onTop, onBottom, offTop, offBottom;
    double expected = 0;
    f.Run(QV_FourCC("mObW"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        FxDialogFixture::Type(w, "eTof", "0.5");
        auto* sync = w->findChild<QCheckBox*>("cSyc");
        ASSERT_NE(sync, nullptr);
        sync->click();
        auto* fx = static_cast<CQV_MivoFxBridgeWarp*>(d->GetFx());
        expected = fx->m_Settings.m_BottomOffset;
        onTop = FxDialogFixture::Text(w, "eTof");
        onBottom = FxDialogFixture::Text(w, "eBof");
        FxDialogFixture::Type(w, "eBof", "0.25");
        // With sync on, the top offset follows the bottom one.
        EXPECT_NE(FxDialogFixture::Text(w, "eTof").rfind("0.50", 0), 0u);
        // From here typing 0.5 as the top offset must leave 0.25 below; were sync still on, the
        // bottom would go back to 1.28.
        sync->click();
        FxDialogFixture::Type(w, "eTof", "0.5");
        offTop = FxDialogFixture::Text(w, "eTof");
        offBottom = FxDialogFixture::Text(w, "eBof");
        FxDialogFixture::Click(w, "bCancel");
    });
    // With a half-width of 1 and a rise of 0.5 the top arc has radius 1.25 and its centre at y =
    // 1.75. The bottom corner at y = 2 is sqrt(1.0625) = 1.030776 from there, so the bottom arc
    // peaks at 0.719224, which is 1.280776 above the edge.
    EXPECT_NEAR(expected, 1.280776406, 1e-6);  // make_bridge_points.py's first sync row
    EXPECT_EQ(onTop.rfind("0.50", 0), 0u) << onTop;
    EXPECT_EQ(onBottom.rfind("1.28", 0), 0u) << onBottom;
    EXPECT_EQ(offTop.rfind("0.50", 0), 0u) << offTop;
    EXPECT_EQ(offBottom.rfind("0.25", 0), 0u) << offBottom;
}

// The workspace's bridge warp command opens this window; OK leaves one step.
TEST(MivoFxBridgeWarp, TheCommandOpensItsWindow)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    const int64_t steps = f.Steps();
    std::string window;
    // Queued before the command because OnCommand returns only once the window has closed; the
    // timer fires in the window's event loop and presses OK. If no matching window is visible, the
    // name stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith("CQVNS_MivoFxBridgeWarp")) {
                window = w->objectName().toStdString();
                FxDialogFixture::Click(w, "bOk");
            }
    });
    int64_t param = 0;
    EXPECT_NE(f.workspace.OnCommand(QV_FourCC("mObW"), &param), 0);
    EXPECT_EQ(window, "CQVNS_MivoFxBridgeWarpWindowController");
    EXPECT_EQ(f.Steps(), steps + 1);
}
