/*
 * Checks the registration mark sets from layout to correction and drawing. BuildMarks puts corner
 * shapes around the design on a page and stores their designed positions; the tests then store
 * read positions, and ComputeTransform compares the two and writes the result to the process-wide
 * g_MivoRegMarksTransform. A set must therefore be built before it is read, and read before it is
 * computed. Tests that touch the shared correction hold a guard, and those that depend on the
 * current cutter register one for their lifetime. Drawing is judged by pixel levels on a small
 * white surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/records/CuttingTestDir_p.h"
#include "TestCutter_p.h"
#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/drivers/CQV_MivoSubPathCutOutput.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"

namespace {

constexpr double kRegPi = 3.14159265358979323846;

// A document with one page holding a rectangle given in inches.
struct RegMarksPage {
    // The default rectangle spans 2 to 6 inches across and 3 to 5 inches down, which most expected
    // positions below build on. A negative width leaves the page without an object, while a width
    // of zero still adds one. Orientation 1 is the vertical case in the tables and 0 the
    // horizontal one.
    explicit RegMarksPage(double x = 2, double y = 3, double w = 4, double h = 2, int orientation = 1) : doc(nullptr)
    {
        doc.m_Orientation = orientation;
        page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        doc.SetCurrentPageObject(page);
        if (w >= 0) {
            shape = new CQV_MivoObjectShape();
            shape->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
            // AddRect works on the path list directly, so the shape's bounds are brought up to
            // date before the page takes the shape.
            shape->UpdateBounds();
            page->AddObject(shape, 0, nullptr);
        }
    }
    CQV_MivoData doc;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObjectShape* shape = nullptr;
};

// A cutter of the given units per inch.
struct MarksCutter : TestCutter {
    // The two axes can get different scales, such as 1000 and 2000, so that a position converted
    // with the wrong axis shows up as a wrong number.
    MarksCutter(int64_t u, int64_t v)
    {
        m_Settings.m_nUnitsPerInchX = u;
        m_Settings.m_nUnitsPerInchY = v;
    }
};

// Restores the process-wide corrections after a test.
struct RegCorrectionGuard {
    // Resets the correction on entry as well, so a test starts from the neutral state whatever ran
    // before it. The cut rotation is put back only on exit, to 0 with 6 by 6, which lets a test
    // set its own after declaring the guard.
    RegCorrectionGuard() { Mivo_ResetRegMarksTransform(); }
    ~RegCorrectionGuard()
    {
        Mivo_ResetRegMarksTransform();
        Mivo_SetCutRotation(0, 6.0, 6.0);
    }
};

// Gives "-" for a corner that has no mark, which keeps it apart from a mark that exists but has an
// empty name.
std::string Name(const CQV_MivoObjectShape* mark)
{
    return mark ? std::string(mark->m_Name.GetString()) : std::string("-");
}

// Moves every designed corner through f and stores the result as the reading.
template <typename F>
void ReadThrough(CQV_MivoRegMarks& set, F f)
{
    double x = 0, y = 0;
    f(set.m_fTopLeftX, set.m_fTopLeftY, x, y);
    set.SetReadPosition1(x, y);
    f(set.m_fTopRightX, set.m_fTopRightY, x, y);
    set.SetReadPosition2(x, y);
    f(set.m_fBottomRightX, set.m_fBottomRightY, x, y);
    set.SetReadPosition3(x, y);
    f(set.m_fBottomLeftX, set.m_fBottomLeftY, x, y);
    set.SetReadPosition4(x, y);
}

// A sheet moved by a turn of `degrees` about (cx, cy) and a shift, all device units.
struct SheetMotion {
    double degrees, cx, cy, dx, dy;
    void operator()(double x, double y, double& ox, double& oy) const
    {
        // The turn about (cx, cy) comes first and the shift after it, so dx and dy are not turned
        // themselves. With 0 degrees and dx = 100, a corner at x = 1750 is read at 1850.
        const double t = degrees * kRegPi / 180.0;
        ox = (x - cx) * std::cos(t) - (y - cy) * std::sin(t) + cx + dx;
        oy = (x - cx) * std::sin(t) + (y - cy) * std::cos(t) + cy + dy;
    }
};

} // namespace

TEST(RegMarks, StandardMarkRectangleDesignedPositionsAndThinning)
{
    // The mark rectangle lies 0.25 inch outside the design, so 2 to 6 becomes 1.75 to 6.25 and 3
    // to 5 becomes 2.75 to 5.25. It is the same in all five cases, since the type removes shapes
    // and does not move corners. Which corner goes depends on the orientation: type 1 drops the
    // bottom left on a vertical page and the bottom right on a horizontal one.
    struct Case {
        const char* name;
        int type, orientation;
        const char *tl, *tr, *br, *bl;  // "-" removed, "" unnamed
    };
    const Case cases[] = {
        {"four marks", 3, 1, "", "", "", ""},
        {"three at the top, vertical", 1, 1, "1", "2", "3", "-"},
        {"three at the top, horizontal", 1, 0, "2", "3", "-", "1"},
        {"three at the bottom, vertical", 2, 1, "", "-", "", ""},
        {"three at the bottom, horizontal", 2, 0, "-", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1000, 2000);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarks set(&cutter);
        set.SetType(c.type);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        double l = 0, t = 0, r = 0, b = 0;
        set.GetMarkArea(&l, &t, &r, &b);
        EXPECT_NEAR(l, 1.75, 1e-9);
        EXPECT_NEAR(t, 2.75, 1e-9);
        EXPECT_NEAR(r, 6.25, 1e-9);
        EXPECT_NEAR(b, 5.25, 1e-9);
        // Designed positions stay stored for removed corners too.
        EXPECT_NEAR(set.m_fTopLeftX, 1750, 1e-6);
        // The y scale is 2000, so 2.75 inches gives 5500 here, while x at 1000 units per inch
        // gives 1750 for 1.75 inches.
        EXPECT_NEAR(set.m_fTopLeftY, 5500, 1e-6);
        EXPECT_NEAR(set.m_fTopRightX, 6250, 1e-6);
        EXPECT_NEAR(set.m_fBottomRightY, 10500, 1e-6);
        EXPECT_NEAR(set.m_fBottomLeftX, 1750, 1e-6);
        EXPECT_EQ(Name(set.m_pTopLeft), c.tl);
        EXPECT_EQ(Name(set.m_pTopRight), c.tr);
        EXPECT_EQ(Name(set.m_pBottomRight), c.br);
        EXPECT_EQ(Name(set.m_pBottomLeft), c.bl);
    }
}

TEST(RegMarks, MarkGeometryAndFit)
{
    MarksCutter cutter(1016, 1016);
    RegMarksPage p;
    CQV_MivoRegMarks set(&cutter);
    set.SetType(3);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The arms point inwards: only the small corner square reaches out, by half a unit.
    double x = 0, y = 0, w = 0, h = 0;
    set.m_pTopLeft->GetPosition(&x, &y);
    set.m_pTopLeft->GetSize(&w, &h);
    EXPECT_NEAR(x, 1.75 - 0.5 / 96, 1e-9);
    EXPECT_NEAR(y, 2.75 - 0.5 / 96, 1e-9);
    // The width adds up, in units of 1/96 inch, from a gap of 6, an arm of half the 20 mm size,
    // which is 37.8, and the half unit by which the corner square reaches out: 44.3 units, or
    // about 0.461 inch.
    EXPECT_NEAR(w, (6 + 20 / 25.4 * 96 * 0.5 + 0.5) / 96, 1e-9);
    // Half a unit is 1/192 inch, the reach of the corner square past the mark rectangle. The added
    // 1e-12 absorbs rounding, so the first check fits exactly, and the three after it take too
    // much from the left, the bottom and the right side in turn.
    const double g = 1.0 / 192 + 1e-12;
    EXPECT_TRUE(set.FitsIn(1.75 - g, 2.75 - g, 6.25 + g, 5.25 + g));
    EXPECT_FALSE(set.FitsIn(1.75 - g / 2, 2.75 - g, 6.25 + g, 5.25 + g));
    EXPECT_FALSE(set.FitsIn(1.75 - g, 2.75 - g, 6.25 + g, 5.25));
    EXPECT_FALSE(set.FitsIn(1.75 - g, 2.75 - g, 6.2, 5.25 + g));
}

TEST(RegMarks, SingleLineOfZeroWidthStillGetsMarks)
{
    MarksCutter cutter(1016, 1016);
    // A width of 0 passes the fixture's test for an object, so the page holds a rectangle with no
    // extent in x. The mark area is then the two offsets alone: 0.25 + 0.25 = 0.5 inch.
    RegMarksPage p(2, 3, 0, 2);
    CQV_MivoRegMarks set(&cutter);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    double l = 0, r = 0;
    set.GetMarkArea(&l, nullptr, &r, nullptr);
    EXPECT_NEAR(r - l, 0.5, 1e-9);
}

TEST(RegMarks, EmptyPageBuildsNothing)
{
    MarksCutter cutter(1016, 1016);
    RegMarksPage p(0, 0, -1, 0);
    CQV_MivoRegMarks set(&cutter);
    EXPECT_FALSE(set.BuildMarks(&p.doc, p.page));
    // The standard set records code 1 when there is nothing to surround, but the automatic set
    // below returns false and leaves its code at 0. The return value is therefore the sign to
    // test, not the code. With no marks, FitsIn accepts even an area of zero size.
    EXPECT_EQ(set.m_nNothingBuilt, 1);
    EXPECT_EQ(set.m_pTopLeft, nullptr);
    EXPECT_TRUE(set.FitsIn(0, 0, 0, 0));
    CQV_MivoRegMarks_AutoScan automatic(&cutter);
    EXPECT_FALSE(automatic.BuildMarks(&p.doc, p.page));
    EXPECT_EQ(automatic.m_nNothingBuilt, 0);
    EXPECT_EQ(automatic.m_pExtra, nullptr);
}

TEST(RegMarks, FixedPositionsKeepAllFourMarks)
{
    MarksCutter cutter(100, 100);
    RegMarksPage p;
    p.page->SetRegMarkMode(2);
    p.page->SetRegMarkRect(1, 2, 10, 11);
    // The corners are x, y pairs in the order top left, top right, bottom right, bottom left. They
    // differ from the page's mark rectangle on purpose: the mark area must come from the
    // rectangle, 1, 2, 10, 11, and the designed positions from this array, so the bottom right is
    // 9.5 * 100 = 950 and 10.5 * 100 = 1050.
    const double corners[8] = {1.5, 2.5, 9.5, 2.5, 9.5, 10.5, 1.5, 10.5};
    std::copy(corners, corners + 8, p.page->m_RegMarkCorners);
    CQV_MivoRegMarks set(&cutter);
    // Type 1 would drop a corner of a computed layout. With mode 2 on the page the four marks
    // stay.
    set.SetType(1);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    double l = 0, t = 0, r = 0, b = 0;
    set.GetMarkArea(&l, &t, &r, &b);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 11);
    EXPECT_TRUE(set.m_pTopLeft && set.m_pTopRight && set.m_pBottomLeft && set.m_pBottomRight);
    EXPECT_NEAR(set.m_fBottomRightX, 950, 1e-9);
    EXPECT_NEAR(set.m_fBottomRightY, 1050, 1e-9);
}

TEST(RegMarks, AutomaticMarksNamesAndArrow)
{
    // The numbers run counterclockwise here, from the bottom right on a vertical page and from the
    // top right on a horizontal one. Type 10 keeps the pair on one edge, the bottom for vertical
    // and the right for horizontal, and numbers it 1 and 2. The arrow, held in m_pExtra, comes
    // with four marks and not with two, although it is switched on in every case.
    struct Case {
        const char* name;
        int type, orientation;
        const char *tl, *tr, *br, *bl;
        bool arrow;
    };
    const Case cases[] = {
        {"four, vertical", 3, 1, "3", "2", "1", "4", true},
        {"four, horizontal", 3, 0, "2", "1", "4", "3", true},
        {"two, vertical", 10, 1, "-", "-", "1", "2", false},
        {"two, horizontal", 10, 0, "-", "1", "2", "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarks_AutoScan set(&cutter);
        set.SetType(c.type);
        set.m_bLabels = set.m_bArrow = true;
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(Name(set.m_pTopLeft), c.tl);
        EXPECT_EQ(Name(set.m_pTopRight), c.tr);
        EXPECT_EQ(Name(set.m_pBottomRight), c.br);
        EXPECT_EQ(Name(set.m_pBottomLeft), c.bl);
        EXPECT_EQ(set.m_pExtra != nullptr, c.arrow);
    }
}

TEST(RegMarks, SettersKeepOrClampOutOfRangeValues)
{
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks set(&cutter);
    EXPECT_TRUE(set.SetSize(2.0));
    EXPECT_TRUE(set.SetSize(100.0));
    // The size limits include 2 and 100. A value outside them, or NaN, is refused and the last
    // accepted value stays, so 100 survives both failed calls.
    EXPECT_FALSE(set.SetSize(1.99));
    EXPECT_FALSE(set.SetSize(NAN));
    EXPECT_EQ(set.GetSize(), 100.0);
    EXPECT_FALSE(set.SetMarginLeft(0.29));
    EXPECT_TRUE(set.SetMarginLeft(4.0));
    // Sensitivity is limited instead of refused: 25 becomes 19, while -24 is taken as it is.
    set.SetSensitivity(25);
    EXPECT_EQ(set.GetSensitivity(), 19);
    set.SetSensitivity(-24);
    EXPECT_EQ(set.GetSensitivity(), -24);
    EXPECT_FALSE(set.SetSegmentSpacingX(-1));
    CQV_MivoRegMarks_AutoScan automatic(&cutter);
    // The automatic set also returns false here but does change the value: 0.5 becomes the lower
    // limit 1, and a thickness of 9 becomes 5. False from a setter thus means that the value was
    // not taken as given, not that nothing changed.
    EXPECT_FALSE(automatic.SetSize(0.5));
    EXPECT_EQ(automatic.GetSize(), 1.0);
    EXPECT_FALSE(automatic.SetThickness(9));
    EXPECT_EQ(automatic.GetThickness(), 5.0);
    automatic.SetType(10);
    automatic.ResetDefaults();
    // For type 10 the default offset is 10 mm, kept in inches as about 0.394, while the thickness
    // stays in millimetres.
    EXPECT_NEAR(automatic.GetOffset(), 10 / 25.4, 1e-12);
    EXPECT_EQ(automatic.GetThickness(), 0.38);
}

TEST(RegMarks, PreferencesRoundTripForEachSet)
{
    CuttingTestDir dir;
    TestPrefs prefs;
    ASSERT_TRUE(prefs.ok);
    MarksCutter cutter(1016, 1016);
    std::vector<std::unique_ptr<CQV_MivoRegMarksBase>> sets;
    sets.emplace_back(new CQV_MivoRegMarks(&cutter));
    sets.emplace_back(new CQV_MivoRegMarksGazelle(&cutter));
    sets.emplace_back(new CQV_MivoRegMarksFoison(&cutter));
    sets.emplace_back(new CQV_MivoRegMarksKnkForce(&cutter));
    sets.emplace_back(new CQV_MivoRegMarks_AutoScan(&cutter));
    sets.emplace_back(new CQV_MivoRegMarksSilhouette(&cutter));
    int i = 0;
    for (auto& set : sets) {
        SCOPED_TRACE(i);
        // Each set saves under its own prefix, so no set can pass by loading what another one
        // stored.
        const std::string prefix = "set" + std::to_string(i++);
        set->SetOffset(1.5);
        set->SetSize(33.0);
        set->SetThickness(0.75);
        set->SetSegmentMarks(true);
        set->SetSegmentSpacingX(120);
        set->SetSegmentSpacingY(130);
        set->SetSensitivity(-7);
        set->SavePrefs(prefix.c_str(), &prefs.prefs);
        // The defaults come back between saving and loading, and segment marks are switched off
        // explicitly, so the values compared below can only come from the preferences. They lie
        // within the limits of every set in the list; otherwise a setter would change them and the
        // round trip would not compare equal.
        set->ResetDefaults();
        set->SetSegmentMarks(false);
        set->LoadPrefs(prefix.c_str(), &prefs.prefs);
        EXPECT_EQ(set->GetOffset(), 1.5);
        EXPECT_EQ(set->GetSize(), 33.0);
        EXPECT_EQ(set->GetThickness(), 0.75);
        EXPECT_TRUE(set->m_bSegmentMarks);
        EXPECT_EQ(set->m_fSegmentSpacingX, 120);
        EXPECT_EQ(set->m_fSegmentSpacingY, 130);
        EXPECT_EQ(set->GetSensitivity(), -7);
    }
    // A damaged preference file must not give marks of any size.
    QV_PrefsSetDouble(&prefs.prefs, "bad_size", 5000.0);
    QV_PrefsSetDouble(&prefs.prefs, "bad_offset", -3.0);
    CQV_MivoRegMarks set(&cutter);
    set.LoadPrefs("bad", &prefs.prefs);
    EXPECT_EQ(set.GetSize(), 20.0);
    EXPECT_EQ(set.GetOffset(), 0.25);
}

TEST(RegMarks, WriteXmlAndReadXml)
{
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks set(&cutter);
    set.SetShow(true);
    CQV_FileWriterSettings settings;
    // The declaration is left out so that the whole output can be compared as one string. The text
    // is taken from the buffer with its length and does not depend on a terminating zero.
    settings.bWriteDeclaration = false;
    CQV_XmlWriterMemory w;
    w.Open(settings);
    ASSERT_TRUE(set.WriteXml("marks", w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.m_pBuffer), static_cast<size_t>(w.GetLength())),
              "<marks show=\"true\" margin=\"0.25\" size=\"20\" thick=\"0.25\" />\n");
}

TEST(RegMarksCorrection, ComputeTransformCases)
{
    struct Case {
        const char* name;
        SheetMotion motion;
        double scale;  // about the designed centre, applied before the motion
        double dx, dy, sx, sy, rotation;
    };
    // Design 2,3 4x2 with 0.25 offset: centre of the TL-BR diagonal (4, 4) inch.
    const Case cases[] = {
        {"identity", {0, 0, 0, 0, 0}, 1.0, 0, 0, 1, 1, 0},
        {"shift", {0, 0, 0, 100, -200}, 1.0, 0.1, -0.2, 1, 1, 0},
        {"one degree", {1, 4000, 4000, 0, 0}, 1.0, 0, 0, 1, 1, -1},
        {"scale", {0, 0, 0, 0, 0}, 1.01, 0, 0, 1.01, 1.01, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegCorrectionGuard guard;
        MarksCutter cutter(1000, 1000);
        RegMarksPage p;
        CQV_MivoRegMarks set(&cutter);
        set.SetType(3);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        ReadThrough(set, [&](double x, double y, double& ox, double& oy) {
            // The scale works about the designed centre at 4000, 4000, so it adds no offset of its
            // own. With 1.01 the left corners go from 1750 to 4000 - 2250 * 1.01 = 1727.5.
            x = 4000 + (x - 4000) * c.scale;
            y = 4000 + (y - 4000) * c.scale;
            c.motion(x, y, ox, oy);
        });
        ASSERT_TRUE(set.ComputeTransform(&p.doc));
        const QV_REGMARKS_TRANSFORM& t = g_MivoRegMarksTransform;
        EXPECT_NEAR(t.offsetX, c.dx, 1e-9);
        EXPECT_NEAR(t.offsetY, c.dy, 1e-9);
        EXPECT_NEAR(t.scaleX, c.sx, 1e-9);
        EXPECT_NEAR(t.scaleY, c.sy, 1e-9);
        // Taking the remainder by 360 folds the angle into -180 to 180, so 359 and -1 count as the
        // same rotation.
        EXPECT_NEAR(std::remainder(t.rotation, 360.0), c.rotation, 1e-9);
        EXPECT_NEAR(t.originX, 4.0, 1e-9);
        EXPECT_NEAR(t.originY, 4.0, 1e-9);
    }
}

TEST(RegMarksCorrection, DegenerateReadingsAreRefused)
{
    // A zero designed distance gave an infinite scale that reached every cut point, and
    // positions missing from a reading were taken from the one before.
    struct Case {
        const char* name;
        bool collapse;   // all designed corners on one point
        int skip;        // read position left out (0 none)
        double poison;   // stored in read position 2
    };
    const Case cases[] = {
        {"zero designed distance", true, 0, 0},
        {"position 3 missing", false, 3, 0},
        {"not a number", false, 0, NAN},
        {"infinite", false, 0, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegCorrectionGuard guard;
        // An offset of 0.5 cannot come from the readings below, so finding it unchanged at the end
        // shows that a refused reading did not write the correction.
        Mivo_SetRegMarksTransform(0.5, 0.5, 1, 1, 0, 0, 0);
        MarksCutter cutter(1000, 1000);
        RegMarksPage p;
        CQV_MivoRegMarks set(&cutter);
        set.SetType(3);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        // A full earlier reading must not fill gaps of this one.
        ReadThrough(set, SheetMotion{0, 0, 0, 0, 0});
        ASSERT_TRUE(set.ComputeTransform(&p.doc));
        // The successful computation just above has overwritten the correction, so the
        // recognisable values have to be set a second time before the reading under test.
        Mivo_SetRegMarksTransform(0.5, 0.5, 1, 1, 0, 0, 0);
        // Moving the designed top right onto the top left makes the distance between positions 1
        // and 2 zero, and a scale divided by it would be infinite.
        if (c.collapse)
            set.m_fTopRightX = set.m_fTopLeftX, set.m_fTopRightY = set.m_fTopLeftY;
        set.SetReadPosition1(set.m_fTopLeftX, set.m_fTopLeftY);
        set.SetReadPosition2(std::isnan(c.poison) || std::isinf(c.poison) ? c.poison : set.m_fTopRightX,
                             set.m_fTopRightY);
        if (c.skip != 3)
            set.SetReadPosition3(set.m_fBottomRightX, set.m_fBottomRightY);
        EXPECT_FALSE(set.ComputeTransform(&p.doc));
        EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.5);
        EXPECT_EQ(g_MivoRegMarksTransform.scaleX, 1.0);
    }
}

TEST(RegMarksCorrection, TypeTwoComputesNothing)
{
    RegCorrectionGuard guard;
    MarksCutter cutter(1000, 1000);
    RegMarksPage p;
    CQV_MivoRegMarks set(&cutter);
    set.SetType(2);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The reading holds all four positions and a clear shift of 300 units, so only the type can be
    // the reason for the refusal. The guard has reset the correction, hence the offset of 0 below.
    ReadThrough(set, SheetMotion{0, 0, 0, 300, 300});
    EXPECT_FALSE(set.ComputeTransform(&p.doc));
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
}

TEST(RegMarksCorrection, FixedPositionsUseAllFourMarks)
{
    RegCorrectionGuard guard;
    MarksCutter cutter(100, 100);
    RegMarksPage p;
    p.page->SetRegMarkMode(2);
    p.page->SetRegMarkRect(1, 1, 9, 9);
    const double corners[8] = {1, 1, 9, 1, 9, 9, 1, 9};
    std::copy(corners, corners + 8, p.page->m_RegMarkCorners);
    CQV_MivoRegMarks set(&cutter);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The sheet turns about the page origin and not about the marks' centre, which also moves the
    // centre. The checks therefore cover scale and rotation and leave the offset out.
    ReadThrough(set, SheetMotion{2, 0, 0, 0, 0});
    ASSERT_TRUE(set.ComputeTransform(&p.doc));
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-9);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, 1.0, 1e-9);
    EXPECT_NEAR(std::remainder(g_MivoRegMarksTransform.rotation, 360.0), -2.0, 1e-9);
    // Without position 4 the reading is incomplete.
    set.SetReadPosition1(0, 0);
    set.SetReadPosition2(0, 0);
    set.SetReadPosition3(0, 0);
    // The reading before this one supplied position 4 and was computed. If that position were
    // still counted, three new ones would be enough and this call would succeed.
    EXPECT_FALSE(set.ComputeTransform(&p.doc));
}

TEST(RegMarksCorrection, AutomaticSetUsesTheSettingsCalibration)
{
    // A fixed 1016 units per inch put offset and origin off for every other calibration.
    RegCorrectionGuard guard;
    MarksCutter cutter(500, 500);
    RegMarksPage p;
    CQV_MivoRegMarks_AutoScan set(&cutter);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // A shift of 50 units at 500 per inch is 0.1 inch; divided by 1016 it would come out as about
    // 0.049. The origin is checked against the centre of the mark area in inches, so it depends on
    // the same scale.
    ReadThrough(set, SheetMotion{0, 0, 0, 50, 0});
    ASSERT_TRUE(set.ComputeTransform(&p.doc));
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 0.1, 1e-9);
    double l = 0, t = 0, r = 0, b = 0;
    set.GetMarkArea(&l, &t, &r, &b);
    EXPECT_NEAR(g_MivoRegMarksTransform.originX, (l + r) / 2, 1e-9);
}

namespace {
// A cutter of 1000 units per inch that keeps the base model's orientation mapping.
class OrientingCutter : public CQV_MivoCutter {
public:
    // The settings object is a member and needs its cutter, so it gets this pointer in the
    // initialiser list and is registered with the model in the body. The scale is set afterwards,
    // before any marks are built from it.
    OrientingCutter() : m_Settings(this, "Orienting")
    {
        AddModelObject(&m_Settings);
        m_Settings.m_nUnitsPerInchX = m_Settings.m_nUnitsPerInchY = 1000;
    }
    int GetOriginCorner() const override { return 0; }
    // No device is needed, because the test below maps points and sends nothing.
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    CQV_MivoCutterSettings m_Settings;
};

// Keeps the device points of every cut move and line.
class RegPointBuilder : public CQV_MivoCommandBuilderBase {
public:
    void MoveTo(double x, double y) override { m_Points.push_back({x, y}); }
    // Keeps the end of each line and drops the start. Curves are not recorded, which is enough for
    // the rectangle cut in the test below.
    void CutLine(double, double, double x1, double y1) override { m_Points.push_back({x1, y1}); }
    std::vector<std::pair<double, double>> m_Points;
};
} // namespace

TEST(RegMarksCorrection, CutLandsOnTheTurnedAndShiftedPrint)
{
    // The cutter model's own point mapping: the correction, then the cut area's orientation.
    RegCorrectionGuard guard;
    // The cut area becomes 12 by 12 inches, which is 12000 units on this cutter and explains the
    // mirror used further down. It must be set after the guard is declared, which puts 6 by 6 back
    // at the end.
    Mivo_SetCutRotation(0, 12.0, 12.0);
    OrientingCutter cutter;
    RegMarksPage p(2, 3, 4, 2, 1);
    CQV_MivoRegMarks set(&cutter);
    set.SetType(1);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The sheet lies 0.3 inch right, 0.15 inch up and turned by 1.5 degrees.
    const SheetMotion sheet{1.5, 1000, 2000, 300, -150};
    ReadThrough(set, sheet);
    ASSERT_TRUE(set.ComputeTransform(&p.doc));

    RegPointBuilder b;
    CQV_MivoSubPath* path = p.shape->m_PathList.GetSubPath(0);
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(Mivo_CutOutput(*path, &cutter, &b));
    ASSERT_GE(b.m_Points.size(), 4u);
    for (const auto& [x, y] : b.m_Points) {
        // Undo the cut area's mirror, then find the design point that was printed there.
        const double sx = 12000 - x;
        bool found = false;
        for (const CQV_MivoPoint* n : path->m_Points) {
            double ex = 0, ey = 0;
            sheet(n->x / 96 * 1000, n->y / 96 * 1000, ex, ey);
            // Any node of the path may match, so the test does not depend on the corner at which
            // the cut starts or on the direction it takes.
            found = found || (std::abs(ex - sx) < 1e-6 && std::abs(ey - y) < 1e-6);
        }
        EXPECT_TRUE(found) << x << "," << y;
    }
}

TEST(RegMarks, GraphtecMarksAreFixedAndAllNumbered)
{
    struct Case {
        const char* name;
        int orientation, pageMode;
        const char *tl, *tr, *br, *bl;
    };
    const Case cases[] = {
        {"vertical", 1, 0, "3", "2", "1", "4"},
        {"horizontal", 0, 0, "2", "1", "4", "3"},
        {"fixed page positions are not used", 1, 2, "3", "2", "1", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        p.page->SetRegMarkMode(c.pageMode);
        // A rectangle without area, far from the design, would ruin the layout if the set used the
        // page's fixed positions. The case with mode 2 expects the same marks as the one with mode
        // 0.
        p.page->SetRegMarkRect(9, 9, 9, 9);
        CQV_MivoRegMarks_Graphtec set(&cutter);
        set.ResetDefaults();
        // Type 1 would remove a corner from the standard set. Here four marks are expected
        // regardless, numbered counterclockwise from the bottom right on a vertical page and from
        // the top right on a horizontal one.
        set.SetType(1);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(Name(set.m_pTopLeft), c.tl);
        EXPECT_EQ(Name(set.m_pTopRight), c.tr);
        EXPECT_EQ(Name(set.m_pBottomRight), c.br);
        EXPECT_EQ(Name(set.m_pBottomLeft), c.bl);
        // The offset is 20 mm, about 0.787 inch, the same as the length of a leg. The left edge of
        // the mark area is then 2 - 0.787 = 1.213 inches.
        const double d = 20 / 25.4;
        double l = 0, t = 0;
        set.GetMarkArea(&l, &t, nullptr, nullptr);
        EXPECT_NEAR(l, 2 - d, 1e-12);
        EXPECT_NEAR(t, 3 - d, 1e-12);
        // The L's outer corner is the mark corner; each leg is the full 20 mm.
        double x = 0, y = 0, w = 0, h = 0;
        set.m_pTopLeft->GetPosition(&x, &y);
        set.m_pTopLeft->GetSize(&w, &h);
        EXPECT_NEAR(x, l, 1e-9);
        EXPECT_NEAR(w, d, 1e-9);
    }
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks_Graphtec set(&cutter);
    set.ResetDefaults();
    // These setters return true but keep the fixed values: size 20, thickness 1 and an offset of
    // 20 mm in inches. A caller cannot tell from the result whether its value was taken and has to
    // read it back.
    EXPECT_TRUE(set.SetSize(50));
    EXPECT_EQ(set.GetSize(), 20.0);
    EXPECT_TRUE(set.SetThickness(0.3));
    EXPECT_EQ(set.GetThickness(), 1.0);
    EXPECT_TRUE(set.SetOffset(2.0));
    EXPECT_DOUBLE_EQ(set.GetOffset(), 0.7874015748031497);
    RegMarksPage empty(0, 0, -1, 0);
    EXPECT_FALSE(set.BuildMarks(&empty.doc, empty.page));
    EXPECT_EQ(set.m_nNothingBuilt, 0);
}

TEST(RegMarksCorrection, GraphtecUsesTheSettingsCalibration)
{
    RegCorrectionGuard guard;
    MarksCutter cutter(400, 400);
    RegMarksPage p;
    CQV_MivoRegMarks_Graphtec set(&cutter);
    set.ResetDefaults();
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // A shift of 40 units down at 400 per inch must come out as 0.1 inch. With four corners moved
    // alike, the scale stays at 1.
    ReadThrough(set, SheetMotion{0, 0, 0, 0, 40});
    ASSERT_TRUE(set.ComputeTransform(&p.doc));
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetY, 0.1, 1e-9);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-9);
}

namespace {
// Makes the cutter the active one for the test's life.
struct ActiveCutter {
    // Uses the user's cutter list if there is one and creates it otherwise; a created list stays
    // after the test. The cutter has to be in the list before it is made current.
    explicit ActiveCutter(CQV_MivoCutter* cutter) : m_pCutter(cutter)
    {
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(cutter);
        m_pList->SetCurrent(cutter);
    }
    // Takes the cutter out of the list while it still exists. For that, declare this object after
    // the cutter, as locals are destroyed in reverse order.
    ~ActiveCutter() { m_pList->Remove(m_pCutter, false); }
    CQV_MivoCutter* m_pCutter;
    CQV_MivoCutterList* m_pList = nullptr;
};

const char* Shape(const CQV_MivoObjectShape* mark)
{
    if (!mark)
        return "-";
    // Tells the two mark forms apart by the first sub-path alone: the filled square is closed, the
    // L is open. The mark must have at least one sub-path.
    return mark->m_PathList.GetSubPath(0)->IsClosed() ? "square" : "L";
}
} // namespace

TEST(RegMarks, SilhouetteLayoutsFollowTheActiveCutter)
{
    struct Case {
        const char* name;
        int kind;
        int64_t model;
        int orientation;
        bool built;
        const char *tl, *tr, *br, *bl;
    };
    // On kind 55 and on the second model, the square marks the corner opposite the missing one:
    // top left on a vertical page, with the bottom right left out. On a horizontal page the square
    // is at the bottom left and the top right is missing. The first model has the same three
    // corners but an L in place of the square.
    const Case cases[] = {
        {"third generation, vertical", 55, 0, 1, true, "square", "L", "-", "L"},
        {"third generation, horizontal", 55, 0, 0, true, "L", "-", "L", "square"},
        {"first model, three corners", 0, 0, 1, true, "L", "L", "-", "L"},
        {"second model", 0, 1, 1, true, "square", "L", "-", "L"},
        {"unknown model builds nothing", 0, 7, 1, false, "-", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        cutter.m_Kind = c.kind;
        cutter.m_ModelIndex = c.model;
        // Kind and model index are set before the cutter becomes the active one, since the layout
        // is chosen from them.
        ActiveCutter active(&cutter);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarksSilhouette set(&cutter);
        set.ResetDefaults();
        EXPECT_EQ(set.BuildMarks(&p.doc, p.page), c.built);
        EXPECT_STREQ(Shape(set.m_pTopLeft), c.tl);
        EXPECT_STREQ(Shape(set.m_pTopRight), c.tr);
        EXPECT_STREQ(Shape(set.m_pBottomRight), c.br);
        EXPECT_STREQ(Shape(set.m_pBottomLeft), c.bl);
        // The model that builds nothing has no top-left mark to measure, so the geometry is
        // checked only for the built cases.
        if (c.built) {
            // The distance is the 0.25 inch offset plus the 20 mm mark length, about 1.037 inches,
            // so the mark area starts at 2 - 1.037 = 0.963. The top-left mark begins right on that
            // corner, whether it is a square or an L.
            const double d = 0.25 + 20 / 25.4;
            double l = 0, t = 0;
            set.GetMarkArea(&l, &t, nullptr, nullptr);
            EXPECT_NEAR(l, 2 - d, 1e-12);
            EXPECT_NEAR(t, 3 - d, 1e-12);
            double x = 0, y = 0;
            set.m_pTopLeft->GetPosition(&x, &y);
            EXPECT_NEAR(x, l, 1e-9);
            EXPECT_NEAR(y, t, 1e-9);
        }
    }
}

TEST(RegMarks, RolandCirclesAndSensorSetXml)
{
    MarksCutter cutter(1016, 1016);
    ActiveCutter active(&cutter);
    RegMarksPage p;
    CQV_MivoRegMarksRoland roland(&cutter);
    roland.ResetDefaults();
    // The call succeeds, yet the size stays 10 mm, as the checks after the build show. The
    // bottom-right circle is therefore 10 / 25.4 = 0.394 inch wide, not 50 mm.
    EXPECT_TRUE(roland.SetSize(50));
    ASSERT_TRUE(roland.BuildMarks(&p.doc, p.page));
    EXPECT_EQ(roland.GetSize(), 10.0);
    double w = 0, h = 0;
    roland.m_pBottomRight->GetSize(&w, &h);
    EXPECT_NEAR(w, 10 / 25.4, 1e-6);
    EXPECT_EQ(roland.m_pTopRight, nullptr);
    EXPECT_FALSE(roland.ComputeTransform(&p.doc));
    EXPECT_FALSE(roland.SetThickness(0.1));

    CQV_MivoRegMarksSilhouette set(&cutter);
    set.SetShow(true);
    // The top margin, size and thickness get values other than the defaults, while the remaining
    // margins stay at 0.625. The text then shows that the four margins are written one by one and
    // not from a shared value.
    ASSERT_TRUE(set.SetMarginTop(1.5));
    ASSERT_TRUE(set.SetSize(30));
    ASSERT_TRUE(set.SetThickness(0.75));
    CQV_FileWriterSettings settings;
    settings.bWriteDeclaration = false;
    CQV_XmlWriterMemory w1;
    w1.Open(settings);
    ASSERT_TRUE(set.WriteXml(w1));
    const std::string text(reinterpret_cast<const char*>(w1.m_pBuffer), static_cast<size_t>(w1.GetLength()));
    EXPECT_EQ(text, "<regmarks_silhouette show=\"true\" margin_l=\"0.625\" margin_r=\"0.625\" margin_t=\"1.5\" "
                    "margin_b=\"0.625\" size=\"30\" thick=\"0.75\" />\n");
    CQV_XmlReader reader;
    ASSERT_TRUE(reader.OpenMemory(text.data(), static_cast<int>(text.size())));
    CQV_XmlNodeHandle root;
    ASSERT_TRUE(reader.GetRootElement(root));
    // A second set reads the text, so a value that was not parsed would show as that set's own
    // default instead of the one written.
    CQV_MivoRegMarksSilhouette back(&cutter);
    ASSERT_TRUE(back.ReadXml(root));
    EXPECT_TRUE(back.GetShow());
    EXPECT_EQ(back.m_fMarginTop, 1.5);
    EXPECT_EQ(back.GetSize(), 30.0);
    EXPECT_EQ(back.GetThickness(), 0.75);
}

TEST(RegMarks, GccSetsCrossTheFirstCorner)
{
    // The numbers run clockwise in both GCC sets and differ in where 1 lies. The plain set starts
    // at the top right for horizontal and the bottom right for vertical; the i-Craft set starts at
    // the bottom left and the top left. The mark numbered 1 is the crossed one.
    struct Case {
        const char* name;
        bool iCraft;
        int orientation;
        const char *tl, *tr, *br, *bl;
        int crossed;  // 0 tl, 1 tr, 2 br, 3 bl
    };
    const Case cases[] = {
        {"horizontal", false, 0, "4", "1", "2", "3", 1},
        {"vertical", false, 1, "3", "4", "1", "2", 2},
        {"i-Craft vertical", true, 1, "1", "2", "3", "4", 0},
        {"i-Craft horizontal", true, 0, "2", "3", "4", "1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        std::unique_ptr<CQV_MivoRegMarks_AutoScanGcc> set(c.iCraft ? new CQV_MivoRegMarks_AutoScanGccICraft(&cutter)
                                                                    : new CQV_MivoRegMarks_AutoScanGcc(&cutter));
        set->ResetDefaults();
        ASSERT_TRUE(set->BuildMarks(&p.doc, p.page));
        double l = 0;
        set->GetMarkArea(&l, nullptr, nullptr, nullptr);
        // The mark area lies 20 mm outside the design: 5 mm of offset plus 15 mm of mark size.
        EXPECT_NEAR(l, 2 - 20 / 25.4, 1e-12);
        const CQV_MivoObjectShape* marks[4] = {set->m_pTopLeft, set->m_pTopRight, set->m_pBottomRight,
                                               set->m_pBottomLeft};
        EXPECT_EQ(Name(marks[0]), c.tl);
        EXPECT_EQ(Name(marks[1]), c.tr);
        EXPECT_EQ(Name(marks[2]), c.br);
        EXPECT_EQ(Name(marks[3]), c.bl);
        // The cross adds a second sub-path, so counting sub-paths finds the crossed mark without
        // comparing its geometry.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(marks[i]->m_PathList.GetSubPathCount(), i == c.crossed ? 2 : 1) << i;
    }
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks_AutoScanGcc set(&cutter);
    set.ResetDefaults();
    // A refused size leaves the default of 15 in place. The smallest offset is about 1 mm: 0.03937
    // inch is accepted and 0.0393 is not.
    EXPECT_FALSE(set.SetSize(9.9));
    EXPECT_EQ(set.GetSize(), 15.0);
    EXPECT_TRUE(set.SetSize(50.0));
    EXPECT_TRUE(set.SetOffset(0.03937));
    EXPECT_FALSE(set.SetOffset(0.0393));
}

TEST(RegMarks, GccSegmentMarksAlongTheEdges)
{
    struct Case {
        const char* name;
        double spacing;  // mm
        double height;   // internal units of the mark rectangle
        size_t pairs;
    };
    // A height of 384 units is 4 inches, so one-inch steps leave room at 1, 2 and 3 and the fourth
    // would fall on the end of the edge. In the second case 10 mm steps meet a height of 40 mm,
    // and there the rounding of the sums lets the fourth mark through.
    const Case cases[] = {
        {"one inch in four", 25.4, 384, 3},
        {"rounding puts the last on the edge", 10.0, 4 * 10 / 25.4 * 96, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        CQV_MivoRegMarks_AutoScanGcc set(&cutter);
        set.ResetDefaults();
        set.SetSegmentMarks(true);
        // A spacing of 1000 mm is longer than the edges in x, so list 0 stays empty and the y
        // spacing alone decides the counts in lists 2 and 3.
        set.SetSegmentSpacingX(1000);
        set.SetSegmentSpacingY(c.spacing);
        // A design whose mark rectangle is exactly `height` tall.
        const double d = 5 / 25.4 + 15 / 25.4;
        // The set adds d, which is 20 mm or about 0.787 inch, above and below the design, so twice
        // that is taken off the wanted height. For 384 units the design is 4 - 1.575 = 2.425
        // inches tall; in the second case almost nothing is left of it.
        RegMarksPage p(2, 3, 1, c.height / 96 - 2 * d);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(set.m_SegmentMarks[2].size(), c.pairs);
        EXPECT_EQ(set.m_SegmentMarks[3].size(), c.pairs);
        EXPECT_TRUE(set.m_SegmentMarks[0].empty());
    }
}

TEST(RegMarks, PazzlesSingleMarkAndSetters)
{
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks_AutoScanPazzles set(&cutter);
    set.ResetDefaults();
    // The setters replace values that the set does not support: a size of 15 becomes 12.7 and a
    // thickness of 0.5 becomes 0.9. The size can also change the offset, as 25.4 raises 0.6 to
    // 1.0. An offset set before the size may thus be gone afterwards.
    EXPECT_TRUE(set.SetSize(15.0));
    EXPECT_EQ(set.GetSize(), 12.7);
    set.SetOffset(0.6);
    EXPECT_TRUE(set.SetSize(25.4));
    EXPECT_EQ(set.GetOffset(), 1.0);
    EXPECT_TRUE(set.SetThickness(0.5));
    EXPECT_EQ(set.GetThickness(), 0.9);

    set.ResetDefaults();
    set.SetOffset(0.5);
    RegMarksPage p;
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    EXPECT_EQ(set.m_pTopRight, nullptr);
    // The set's one mark is kept in the top-left pointer but lies at the top right of the design:
    // its right edge is at 6 + 0.5 and its top at 3 - 0.5 inches.
    ASSERT_NE(set.m_pTopLeft, nullptr);
    double x = 0, y = 0, w = 0, h = 0;
    set.m_pTopLeft->GetPosition(&x, &y);
    set.m_pTopLeft->GetSize(&w, &h);
    EXPECT_NEAR(x + w, 6.5, 1e-9);
    EXPECT_NEAR(y, 2.5, 1e-9);
    // The designed position is in 1/96 inch here, not in the cutter's units: 6 * 96 = 576 and 3 *
    // 96 = 288. The same fields hold device units in the standard set, so they cannot be used
    // alike for every set.
    EXPECT_NEAR(set.m_fTopLeftX, (6.5 - 0.5) * 96, 1e-9);
    EXPECT_NEAR(set.m_fTopLeftY, (2.5 + 0.5) * 96, 1e-9);

    RegCorrectionGuard guard;
    ReadThrough(set, SheetMotion{0, 0, 0, 100, 0});
    // Even with all four read positions stored, this set computes no correction and leaves the
    // shared one at zero.
    EXPECT_FALSE(set.ComputeTransform(&p.doc));
    EXPECT_EQ(g_MivoRegMarksTransform.offsetX, 0.0);
}

TEST(RegMarks, KnkForceSensorSetKeepsItsThickness)
{
    CuttingTestDir dir;
    TestPrefs prefs;
    ASSERT_TRUE(prefs.ok);
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks_AutoScanKnkForce set(&cutter);
    set.ResetDefaults();
    EXPECT_EQ(set.GetType(), 11);
    EXPECT_EQ(set.m_nReadMode, 2);
    // The stored thickness of 2.0 must not win over the set's own 1.3, which is still there after
    // loading.
    QV_PrefsSetDouble(&prefs.prefs, "knk_thick", 2.0);
    set.LoadPrefs("knk", &prefs.prefs);
    EXPECT_EQ(set.GetThickness(), 1.3);
    RegMarksPage p;
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    EXPECT_TRUE(set.m_pTopLeft && set.m_pTopRight && set.m_pBottomRight && set.m_pBottomLeft);
}

TEST(RegMarks, KoalaTwoMarksKeepsMarksTwoAndThree)
{
    // The two marks kept are 2 and 3, and they share an edge. Vertical pages have 3 at the top
    // left and 2 at the top right; horizontal ones have 2 at the top left and 3 at the bottom
    // left. The top-left mark exists in both cases, so its geometry can be checked without a
    // branch.
    struct Case {
        const char* name;
        int orientation;
        const char *tl, *tr, *br, *bl;
    };
    const Case cases[] = {
        {"vertical keeps the top edge", 1, "3", "2", "-", "-"},
        {"horizontal keeps the left edge", 0, "2", "-", "-", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1000, 2000);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarks_Koala2Mark set(&cutter);
        set.ResetDefaults();
        // The offset is read from the set after its defaults are in place, so the expected
        // positions follow the default and do not repeat its value.
        const double d = set.GetOffset();
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(Name(set.m_pTopLeft), c.tl);
        EXPECT_EQ(Name(set.m_pTopRight), c.tr);
        EXPECT_EQ(Name(set.m_pBottomRight), c.br);
        EXPECT_EQ(Name(set.m_pBottomLeft), c.bl);
        EXPECT_EQ(set.m_pExtra, nullptr);
        // Designed positions are those of all four corners of the mark rectangle.
        EXPECT_NEAR(set.m_fTopLeftX, (2 - d) * 1000, 1e-6);
        EXPECT_NEAR(set.m_fTopLeftY, (3 - d) * 2000, 1e-6);
        EXPECT_NEAR(set.m_fTopRightX, (6 + d) * 1000, 1e-6);
        EXPECT_NEAR(set.m_fBottomRightY, (5 + d) * 2000, 1e-6);
        EXPECT_NEAR(set.m_fBottomLeftX, (2 - d) * 1000, 1e-6);
        EXPECT_NEAR(set.m_fBottomLeftY, (5 + d) * 2000, 1e-6);
        // The kept top-left mark: an arm of half the size 1/16 inch from the corner and
        // the small square on the corner.
        ASSERT_NE(set.m_pTopLeft, nullptr);
        const CQV_MivoSubPath* arm = set.m_pTopLeft->m_PathList.GetSubPath(0);
        ASSERT_NE(arm, nullptr);
        EXPECT_NEAR(arm->m_Points.front()->x, (2 - d) * 96 + 6, 1e-9);
        // The arm starts 6 units from the corner. Its length is half the size turned from
        // millimetres into units: size / 25.4 * 96 / 2, written as a factor of 48.
        EXPECT_NEAR(arm->m_Points.back()->x, (2 - d) * 96 + 6 + set.GetSize() / 25.4 * 48, 1e-9);
        EXPECT_EQ(set.m_pTopLeft->m_PathList.GetSubPathCount(), 3);
    }
}

TEST(RegMarks, KoalaTwoMarksOnAnEmptyPageBuildsNothing)
{
    MarksCutter cutter(1016, 1016);
    // The negative width gives a page without an object. The set then reports code 1, like the
    // standard one, and leaves no corner pointer set.
    RegMarksPage p(0, 0, -1, 0);
    CQV_MivoRegMarks_Koala2Mark set(&cutter);
    EXPECT_FALSE(set.BuildMarks(&p.doc, p.page));
    EXPECT_EQ(set.m_nNothingBuilt, 1);
    EXPECT_TRUE(!set.m_pTopLeft && !set.m_pTopRight && !set.m_pBottomLeft && !set.m_pBottomRight);
}

namespace {

// A white 300 x 300 surface at one pixel per internal unit.
struct MarkSurface {
    MarkSurface()
    {
        gc.Create(300, 300, QV_GFX_KIND_ARGB32);
        gc.Clear(0xffffffu);
    }
    // The darkest channel of the pixel.
    int Level(int x, int y)
    {
        // Drawing has to be flushed before the pixels are read directly, or strokes still pending
        // would be missed.
        gc.Flush();
        // Rows are a stride apart, which may be more than width times four. Coordinates are not
        // checked, so callers must stay within 0 to 299 on both axes.
        const uint8_t* px = gc.GetPixels(nullptr) + y * gc.GetStride() + x * 4;
        // The fourth byte of the pixel is left out, as it holds no colour. White gives 255, and a
        // coloured pixel counts by its lowest channel.
        return std::min({px[0], px[1], px[2]});
    }
    // The darkest level in a box, both corners included.
    int Darkest(int x0, int y0, int x1, int y1)
    {
        // Starts at white, so 255 as the result means that nothing was drawn in the box.
        int level = 255;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                level = std::min(level, Level(x, y));
        return level;
    }
    CQV_MivoGfxContext gc;
};

} // namespace

TEST(RegMarksDraw, PreviewPutsBlackCornersWhereTheBuildPutThem)
{
    struct Case {
        const char* name;
        bool preview;
        int dark;  // the mat strokes one unit wide, the preview the set's thickness
    };
    // The preview strokes with 2 mm, about 7.6 units, which leaves fully covered pixels. A stroke
    // one unit wide and centred on a whole coordinate can cover two pixels by half, each about
    // level 128, so the mat gets the higher limit of 160.
    for (const Case& c : {Case{"preview", true, 60}, Case{"mat", false, 160}}) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        // Design 1 to 2 inch: marks on the rectangle 72 .. 216 units.
        RegMarksPage p(1, 1, 1, 1, 0);
        CQV_MivoRegMarks set(&cutter);
        set.SetType(1);
        ASSERT_TRUE(set.SetThickness(2.0));
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        MarkSurface s;
        if (c.preview)
            set.DrawPreview(s.gc);
        else
            set.DrawOnMat(s.gc);
        // Looks at 3 by 3 pixels, so that a stroke may fall on either side of the exact
        // coordinate.
        auto near = [&s](int x, int y) { return s.Darkest(x - 1, y - 1, x + 1, y + 1); };
        // The arm runs from 72 + 6 = 78 for about 37.8 units to 115.8, so 98 lies well inside it.
        // The mirrored points on the far side are at 216 - 26 = 190.
        const int arm = 72 + 6 + 20;  // along the arm, past the gap
        EXPECT_LT(near(arm, 72), c.dark) << "top-left arm";
        EXPECT_LT(near(72, arm), c.dark) << "top-left arm down";
        EXPECT_LT(near(216 - 6 - 20, 72), c.dark) << "top-right arm";
        EXPECT_LT(near(72, 216 - 6 - 20), c.dark) << "bottom-left arm";
        EXPECT_LT(near(72, 72), c.dark) << "corner square";
        // Type 1 on a horizontal page has no bottom-right mark.
        EXPECT_EQ(s.Darkest(216 - 40, 206, 220, 220), 255);
        EXPECT_EQ(s.Darkest(110, 110, 180, 180), 255) << "inside the design";
    }
}

TEST(RegMarksDraw, LabelsAreGreyInPreviewsAndBlackOnTheMat)
{
    MarksCutter cutter(1016, 1016);
    RegMarksPage p(1, 1, 1, 1, 0);
    CQV_MivoRegMarks set(&cutter);
    set.SetType(1);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The top-left mark is "2": its label stands left of the mark, 0.1 inch down.
    MarkSurface preview, mat;
    set.DrawPreview(preview.gc);
    set.DrawOnMat(mat.gc);
    // The box ends at x = 68, left of the mark's corner at 72, so the corner square and the arms
    // do not darken it. The preview must show something below 230 but nothing darker than the grey
    // 0x99, which is 153, less 2 for rounding; the mat has to go below 133.
    const int previewLevel = preview.Darkest(50, 66, 68, 82);
    EXPECT_LT(previewLevel, 230);
    EXPECT_GE(previewLevel, 0x99 - 2);
    EXPECT_LT(mat.Darkest(50, 66, 68, 82), 0x99 - 20);
    // An unlabelled set draws no text there.
    set.m_bLabels = false;
    // The marks are built again after the switch, so the drawing reflects a layout made without
    // labels.
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    MarkSurface bare;
    set.DrawPreview(bare.gc);
    EXPECT_EQ(bare.Darkest(50, 66, 68, 82), 255);
}

TEST(RegMarksDraw, ClosedMarksFillAndNothingBuiltDrawsNothing)
{
    MarksCutter cutter(1016, 1016);
    ActiveCutter active(&cutter);
    RegMarksPage p(1, 1, 1, 1);
    CQV_MivoRegMarksRoland roland(&cutter);
    roland.ResetDefaults();
    ASSERT_TRUE(roland.BuildMarks(&p.doc, p.page));
    double x = 0, y = 0, w = 0, h = 0;
    roland.m_pBottomRight->GetPosition(&x, &y);
    roland.m_pBottomRight->GetSize(&w, &h);
    // Position and size are in inches, and the surface has one pixel per 1/96 inch, so the factor
    // 96 gives the pixel at the centre of the circle.
    const int cx = static_cast<int>((x + w / 2) * 96), cy = static_cast<int>((y + h / 2) * 96);
    MarkSurface preview, mat;
    roland.DrawPreview(preview.gc);
    roland.DrawOnMat(mat.gc);
    EXPECT_LT(preview.Level(cx, cy), 60) << "circle centre filled";
    EXPECT_LT(mat.Level(cx, cy), 60);

    RegMarksPage empty(0, 0, -1, 0);
    CQV_MivoRegMarks set(&cutter);
    // After the failed build, all three drawing calls must accept a set without marks. The whole
    // surface is then searched, because a stray mark could lie anywhere.
    EXPECT_FALSE(set.BuildMarks(&empty.doc, empty.page));
    MarkSurface none;
    set.DrawPreview(none.gc);
    set.DrawOnMat(none.gc);
    set.DrawForPrint(none.gc);
    EXPECT_EQ(none.Darkest(0, 0, 299, 299), 255);
}

TEST(RegMarksDraw, TargetCrossAroundThePoint)
{
    MarksCutter cutter(1016, 1016);
    CQV_MivoRegMarks set(&cutter);
    ASSERT_TRUE(set.SetSize(40.0));
    MarkSurface s;
    // Colour and line width are set on the context here, before DrawTarget is called.
    s.gc.SetColor(0);
    s.gc.SetLineWidth(3.0);
    set.DrawTarget(s.gc, 1.5, 1.5);  // centre (144, 144), gap 6.72, arm 75.6 units
    EXPECT_LT(s.Level(144, 144), 60) << "centre dot";
    // The gap on each side of the centre is 6.72 units, so 5 units out lies between the dot and
    // the start of the arm.
    EXPECT_EQ(s.Level(144 + 5, 144), 255) << "gap beside the dot";
    EXPECT_LT(s.Level(144 + 40, 144), 60);
    EXPECT_LT(s.Level(144 - 40, 144), 60);
    EXPECT_LT(s.Level(144, 144 + 40), 60);
    EXPECT_LT(s.Level(144, 144 - 40), 60);
    // The arm is half of 40 mm, or 75.6 units. Even counted from the end of the gap it stops at
    // 82.3, so 90 is past it.
    EXPECT_EQ(s.Level(144 + 90, 144), 255) << "past the arm";
    EXPECT_EQ(s.Level(144 + 40, 144 + 40), 255);
}

namespace {

// The partner line's sets built nothing, so that print and cut printed no marks for the
// two cutters the catalogue offers.
TEST(PartnerMarks, KeptCornersAndNamesFollowTypeAndOrientation)
{
    // Type 0 keeps a diagonal pair, top left and bottom right on a vertical page and bottom left
    // and top right on a horizontal one. Types 1 and 2 drop one corner and number the other three.
    // A type outside these, such as 5, keeps four marks without names.
    struct Case {
        const char* name;
        int type, orientation;
        const char *tl, *tr, *br, *bl;  // "-" removed, "" unnamed
    };
    const Case cases[] = {
        {"two, vertical", 0, 1, "1", "-", "2", "-"},
        {"two, horizontal", 0, 0, "-", "2", "-", "1"},
        {"three at the top, vertical", 1, 1, "1", "2", "3", "-"},
        {"three at the top, horizontal", 1, 0, "2", "3", "-", "1"},
        {"three at the bottom, vertical", 2, 1, "1", "-", "3", "2"},
        {"three at the bottom, horizontal", 2, 0, "-", "3", "2", "1"},
        {"other type: all four", 5, 1, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        set.ResetDefaults();
        set.SetType(c.type);
        EXPECT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(set.m_nNothingBuilt, 0);
        EXPECT_EQ(Name(set.m_pTopLeft), c.tl);
        EXPECT_EQ(Name(set.m_pTopRight), c.tr);
        EXPECT_EQ(Name(set.m_pBottomRight), c.br);
        EXPECT_EQ(Name(set.m_pBottomLeft), c.bl);
        // Every designed position stays, deleted corners included; the offset alone
        // (not the size) separates the crosses from the design.
        double d[8];
        set.GetDesignedPositions(d);
        // This array is ordered top left, top right, bottom left, bottom right. The read positions
        // go clockwise and have the bottom right third, so the two orders must not be mixed.
        const double want[8] = {1.75, 2.75, 6.25, 2.75, 1.75, 5.25, 6.25, 5.25};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(d[i], want[i] * 1016, 1e-6) << i;
    }
}

TEST(PartnerMarks, CrossGeometry)
{
    MarksCutter cutter(1016, 1016);
    RegMarksPage p(2, 3, 4, 2, 1);
    CQV_MivoRegMarksDovrelKarto set(&cutter);
    set.ResetDefaults();
    // A type that drops no corner keeps the top-left mark and leaves it unnumbered.
    set.SetType(5);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // Four open arms and the closed centre dot; the long arms point into the rectangle.
    const CQV_MivoPathList& tl = set.m_pTopLeft->m_PathList;
    ASSERT_EQ(tl.GetSubPathCount(), 5);
    // The corner is at 168, 264 units, and h is half of the 3 mm size, about 5.67. The arms leave
    // a gap of 6, run the full h towards the design and 0.6 * h, about 3.4, away from it: to the
    // right from 174 to 179.67, to the left from 162 to 158.6.
    const double X = 1.75 * 96, Y = 2.75 * 96, h = 3.0 / 25.4 * 96 * 0.5;
    struct Arm {
        double x0, y0, x1, y1;
    } arms[4] = {{X - 6, Y, X - 6 - 0.6 * h, Y},
                 {X + 6, Y, X + 6 + h, Y},
                 {X, Y - 6, X, Y - 6 - 0.6 * h},
                 {X, Y + 6, X, Y + 6 + h}};
    for (int i = 0; i < 4; ++i) {
        const CQV_MivoSubPath* sp = tl.GetSubPath(i);
        ASSERT_EQ(sp->m_Points.size(), 2u);
        EXPECT_FALSE(sp->IsClosed());
        EXPECT_NEAR(sp->m_Points[0]->x, arms[i].x0, 1e-9);
        EXPECT_NEAR(sp->m_Points[0]->y, arms[i].y0, 1e-9);
        EXPECT_NEAR(sp->m_Points[1]->x, arms[i].x1, 1e-9);
        EXPECT_NEAR(sp->m_Points[1]->y, arms[i].y1, 1e-9);
    }
    EXPECT_TRUE(tl.GetSubPath(4)->IsClosed());
    EXPECT_NEAR(h, 5.67, 0.01);
}

TEST(PartnerMarks, MaterialChecksAndEmptyPage)
{
    MarksCutter cutter(1016, 1016);
    {
        // Pokes out left (code 2) and below (code 5, the last check): marks built anyway.
        RegMarksPage p(0.1, 11.5, 2, 0.4, 1);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        set.ResetDefaults();
        EXPECT_FALSE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(set.m_nNothingBuilt, 5);
        EXPECT_NE(set.m_pTopLeft, nullptr);
    }
    {
        RegMarksPage p(0, 0, -1, -1, 1);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        EXPECT_FALSE(set.BuildMarks(&p.doc, p.page));
        EXPECT_EQ(set.m_nNothingBuilt, 1);
        EXPECT_EQ(set.m_pTopLeft, nullptr);
    }
}

TEST(PartnerMarks, ReadingAtTheDesignedPlacesCorrectsNothing)
{
    // Type 2 is computed here like the others, whereas the standard set refuses it.
    for (int type : {0, 1, 2}) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(orientation));
            RegCorrectionGuard guard;
            MarksCutter cutter(1016, 1016);
            RegMarksPage p(2, 3, 4, 2, orientation);
            CQV_MivoRegMarksDovrelKarto set(&cutter);
            set.ResetDefaults();
            set.SetType(type);
            ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
            set.SetReadPosition1(set.m_fTopLeftX, set.m_fTopLeftY);
            set.SetReadPosition2(set.m_fTopRightX, set.m_fTopRightY);
            set.SetReadPosition3(set.m_fBottomRightX, set.m_fBottomRightY);
            set.SetReadPosition4(set.m_fBottomLeftX, set.m_fBottomLeftY);
            // The correction is filled with nines first. An offset of 0 and a scale of 1 below can
            // then only come from ComputeTransform, not from the guard's reset.
            Mivo_SetRegMarksTransform(9, 9, 9, 9, 9, 9, 9);
            ASSERT_TRUE(set.ComputeTransform(&p.doc));
            const QV_REGMARKS_TRANSFORM& t = g_MivoRegMarksTransform;
            EXPECT_NEAR(t.offsetX, 0, 1e-12);
            EXPECT_NEAR(t.offsetY, 0, 1e-12);
            EXPECT_NEAR(t.scaleX, 1, 1e-12);
            EXPECT_NEAR(t.scaleY, 1, 1e-12);
            EXPECT_NEAR(t.rotation, 0, 1e-9);
        }
    }
}

TEST(PartnerMarks, ShiftedReadingGivesTheCorrection)
{
    RegCorrectionGuard guard;
    MarksCutter cutter(1016, 1016);
    RegMarksPage p(2, 3, 4, 2, 1);
    CQV_MivoRegMarksDovrelKarto set(&cutter);
    set.ResetDefaults();
    set.SetType(0);
    ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
    // The sheet lies 0.5 inch right and 0.25 inch down: a pure shift of the pair.
    set.SetReadPosition1(set.m_fTopLeftX + 508, set.m_fTopLeftY + 254);
    set.SetReadPosition3(set.m_fBottomRightX + 508, set.m_fBottomRightY + 254);
    ASSERT_TRUE(set.ComputeTransform(&p.doc));
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 0.5, 1e-12);
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetY, 0.25, 1e-12);
    EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1, 1e-12);
    EXPECT_NEAR(g_MivoRegMarksTransform.originX, 4.0, 1e-12);
    EXPECT_NEAR(g_MivoRegMarksTransform.originY, 4.0, 1e-12);
    // Two designed marks on one point cannot give a scale: refused, the correction kept.
    set.m_fBottomRightX = set.m_fTopLeftX, set.m_fBottomRightY = set.m_fTopLeftY;
    set.SetReadPosition1(set.m_fTopLeftX + 508, set.m_fTopLeftY + 254);
    set.SetReadPosition3(set.m_fTopLeftX + 1016, set.m_fTopLeftY + 254);
    EXPECT_FALSE(set.ComputeTransform(&p.doc));
    EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 0.5, 1e-12);
}

// Every side that leaves the material gives its code; marks are built anyway, and
// the bottom check runs last.
TEST(PartnerMarks, BuildCodeNamesTheSideThatLeavesTheMaterial)
{
    struct Case {
        const char* name;
        double x, y, w, h;
        int orientation;
        bool built;
        int code;
    };
    // Codes 2 to 5 stand for left, top, right and bottom, and the 0.25 inch offset decides them.
    // At the left 0.1 - 0.25 = -0.15 is out; at the right 8 + 3.9 + 0.25 = 12.15, and at the
    // bottom 9 + 2.9 + 0.25 gives the same. With two sides out the later check overwrites the
    // earlier code, so left and bottom together report 5.
    const Case cases[] = {
        {"inside", 2, 3, 4, 2, 1, true, 0},
        {"nothing to surround", 0, 0, -1, -1, 1, false, 1},
        {"out at the left", 0.1, 3, 4, 2, 1, false, 2},
        {"out at the top", 2, 0.1, 4, 2, 1, false, 3},
        {"out at the top, horizontal", 2, 0.1, 4, 2, 0, false, 3},
        {"out at the right", 8, 3, 3.9, 2, 1, false, 4},
        {"out at the bottom", 2, 9, 4, 2.9, 1, false, 5},
        {"out at the left and below", 0.1, 11.5, 2, 0.4, 1, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(c.x, c.y, c.w, c.h, c.orientation);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        set.ResetDefaults();
        set.SetType(0);
        EXPECT_EQ(set.BuildMarks(&p.doc, p.page), c.built);
        EXPECT_EQ(set.m_nNothingBuilt, c.code);
        // Type 0 keeps the top left on vertical pages and the bottom left on horizontal ones, so
        // one of the two is present whenever marks were built.
        const bool marks = set.m_pTopLeft || set.m_pBottomLeft;
        EXPECT_EQ(marks, c.code != 1);
    }
}

// The correction was computed from a fixed 1016 units per inch, so a cutter of 2032
// units per inch got twice the offset.
TEST(PartnerMarks, CorrectionDividesByTheCuttersUnitsPerInch)
{
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        RegCorrectionGuard guard;
        MarksCutter cutter(2032, 2032);
        RegMarksPage p(2, 3, 4, 2, 1);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        set.ResetDefaults();
        set.SetType(type);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        EXPECT_NEAR(set.m_fTopLeftX, 1.75 * 2032, 1e-6);
        // The corners move by the same 2032 units, one inch on this cutter, so the whole shift
        // must end up in offsetX and leave scale and rotation neutral.
        set.SetReadPosition1(set.m_fTopLeftX + 2032, set.m_fTopLeftY);
        set.SetReadPosition2(set.m_fTopRightX + 2032, set.m_fTopRightY);
        set.SetReadPosition3(set.m_fBottomRightX + 2032, set.m_fBottomRightY);
        set.SetReadPosition4(set.m_fBottomLeftX + 2032, set.m_fBottomLeftY);
        ASSERT_TRUE(set.ComputeTransform(&p.doc));
        EXPECT_NEAR(g_MivoRegMarksTransform.offsetX, 1.0, 1e-12);
        EXPECT_NEAR(g_MivoRegMarksTransform.offsetY, 0.0, 1e-12);
        EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-12);
        EXPECT_NEAR(g_MivoRegMarksTransform.scaleY, 1.0, 1e-12);
        EXPECT_NEAR(g_MivoRegMarksTransform.rotation, 0.0, 1e-9);
    }
}

// Read positions left over from an earlier reading made a correction of marks the
// user never read in this one; non-finite positions gave a non-finite correction.
TEST(PartnerMarks, OnlyACompleteFiniteReadingOfThisTimeCounts)
{
    struct Case {
        const char* name;
        int type, orientation;
        unsigned stored;  // read positions 1..4 as bits 0..3
        double nudge;     // added to the x of each stored reading
        bool computed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Bit 0 is position 1, so 0x5 stores 1 and 3, 0xa stores 2 and 4, and 0x7 stores 1 to 3. The
    // two-mark type needs the pair that its orientation keeps. The three-mark types need four
    // positions, including the one for the corner without a mark.
    const Case cases[] = {
        {"two, vertical: 1 and 3", 0, 1, 0x5u, 0, true},
        {"two, vertical: 1 only", 0, 1, 0x1u, 0, false},
        {"two, vertical: 2 and 4 are the wrong pair", 0, 1, 0xau, 0, false},
        {"two, horizontal: 4 and 2", 0, 0, 0xau, 0, true},
        {"two, horizontal: 4 only", 0, 0, 0x8u, 0, false},
        {"three: all four", 1, 1, 0xfu, 0, true},
        {"three: missing corner not filled", 1, 1, 0x7u, 0, false},
        {"three at the bottom: all four", 2, 0, 0xfu, 0, true},
        {"not a number", 0, 1, 0x5u, nan, false},
        {"infinite", 1, 1, 0xfu, inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegCorrectionGuard guard;
        MarksCutter cutter(1016, 1016);
        RegMarksPage p(2, 3, 4, 2, c.orientation);
        CQV_MivoRegMarksDovrelKarto set(&cutter);
        set.ResetDefaults();
        set.SetType(c.type);
        ASSERT_TRUE(set.BuildMarks(&p.doc, p.page));
        const double at[4][2] = {{set.m_fTopLeftX, set.m_fTopLeftY},
                                 {set.m_fTopRightX, set.m_fTopRightY},
                                 {set.m_fBottomRightX, set.m_fBottomRightY},
                                 {set.m_fBottomLeftX, set.m_fBottomLeftY}};
        // An earlier, complete reading was used up.
        set.SetReadPosition1(at[0][0], at[0][1]);
        set.SetReadPosition2(at[1][0], at[1][1]);
        set.SetReadPosition3(at[2][0], at[2][1]);
        set.SetReadPosition4(at[3][0], at[3][1]);
        ASSERT_TRUE(set.ComputeTransform(&p.doc));
        // The scale of 2 serves as a marker: a computed reading at the designed places brings it
        // to 1, and a refused one leaves it at 2.
        Mivo_SetRegMarksTransform(7, 7, 2, 2, 7, 7, 7);
        const std::function<void(double, double)> setters[4] = {
            [&](double x, double y) { set.SetReadPosition1(x, y); },
            [&](double x, double y) { set.SetReadPosition2(x, y); },
            [&](double x, double y) { set.SetReadPosition3(x, y); },
            [&](double x, double y) { set.SetReadPosition4(x, y); }};
        for (int i = 0; i < 4; ++i)
            if (c.stored & (1u << i))
                setters[i](at[i][0] + c.nudge, at[i][1]);
        EXPECT_EQ(set.ComputeTransform(&p.doc), c.computed);
        // A refused reading leaves the correction as it was.
        EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, c.computed ? 1.0 : 2.0, 1e-12);
        // A computation uses the reading up.
        EXPECT_FALSE(set.ComputeTransform(&p.doc));
    }
}

TEST(PartnerMarks, BothPartnerCuttersReturnASetThatBuildsMarks)
{
    CQV_MivoCutter_Dovrel karto;
    CQV_MivoCutter_DovrelKarto2 karto2;
    // The casts give both pointers the same type, which the braced list needs. Their order follows
    // the two cutters declared above.
    for (CQV_MivoCutter* cutter : {static_cast<CQV_MivoCutter*>(&karto), static_cast<CQV_MivoCutter*>(&karto2)}) {
        SCOPED_TRACE(cutter->m_Kind);
        RegMarksPage p(2, 3, 4, 2, 0);
        CQV_MivoRegMarksBase* marks = cutter->GetRegMarks();
        ASSERT_NE(marks, nullptr);
        EXPECT_TRUE(marks->BuildMarks(&p.doc, p.page));
        // The set is used as the cutter returns it, with no type or defaults set here. On a
        // horizontal page the bottom left and the top right are the diagonal pair.
        EXPECT_NE(marks->m_pBottomLeft, nullptr);
        EXPECT_NE(marks->m_pTopRight, nullptr);
        EXPECT_EQ(marks->GetSize(), 3.0);
    }
}

} // namespace

// Stored sizes, thicknesses and offsets reach each set through its own setters: the GCC
// sets refuse what lies outside their limits and keep the old values, the Pazzles rules
// replace and raise, and the automatic set clamps.
TEST(RegMarks, PrefsGoThroughEachSetsSetters)
{
    CuttingTestDir dir;
    TestPrefs prefs;
    ASSERT_TRUE(prefs.ok);
    MarksCutter cutter(1016, 1016);
    struct Case {
        const char* name;
        // Each call returns a new set by plain pointer, and the loop hands it to a unique_ptr at
        // once.
        std::function<CQV_MivoRegMarksBase*()> make;
        double storedOffset, storedSize, storedThick;
        double offset, size, thickness;
    };
    // The GCC rows fall back to 5 mm, 15 and 1.0 when a value is refused. The Pazzles rows show
    // that the size rule holds against a stored offset: with 25.4 the stored 0.6 ends up as 1.0,
    // but with 15, which becomes 12.7, it stays 0.6. The automatic set moves each value to its
    // nearest limit.
    const Case cases[] = {
        {"GCC refuses too small", [&] { return new CQV_MivoRegMarks_AutoScanGcc(&cutter); }, 0.001, 5.0, 0.5,
         5 / 25.4, 15.0, 1.0},
        {"GCC refuses too large", [&] { return new CQV_MivoRegMarks_AutoScanGcc(&cutter); }, 3.0, 80.0, 4.0,
         5 / 25.4, 15.0, 1.0},
        {"GCC takes what fits", [&] { return new CQV_MivoRegMarks_AutoScanGcc(&cutter); }, 1.0, 30.0, 1.5, 1.0, 30.0,
         1.5},
        {"GCC i-Craft refuses", [&] { return new CQV_MivoRegMarks_AutoScanGccICraft(&cutter); }, 3.0, 80.0, 4.0,
         5 / 25.4, 15.0, 1.0},
        {"Pazzles small size becomes its default", [&] { return new CQV_MivoRegMarks_AutoScanPazzles(&cutter); },
         0.6, 15.0, 0.5, 0.6, 12.7, 0.9},
        {"Pazzles size raises the offset", [&] { return new CQV_MivoRegMarks_AutoScanPazzles(&cutter); }, 0.6, 25.4,
         2.0, 1.0, 25.4, 2.0},
        {"automatic set clamps", [&] { return new CQV_MivoRegMarks_AutoScan(&cutter); }, 20.0, 500.0, 0.1, 10.0,
         100.0, 0.38},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoRegMarksBase> set(c.make());
        set->ResetDefaults();
        const std::string prefix = "p" + std::to_string(i++);
        // The keys are written directly and not through SavePrefs, because the setters would not
        // let a set hold such values in the first place. A prefix per case keeps the stored values
        // apart.
        QV_PrefsSetDouble(&prefs.prefs, (prefix + "_offset").c_str(), c.storedOffset);
        QV_PrefsSetDouble(&prefs.prefs, (prefix + "_size").c_str(), c.storedSize);
        QV_PrefsSetDouble(&prefs.prefs, (prefix + "_thick").c_str(), c.storedThick);
        set->LoadPrefs(prefix.c_str(), &prefs.prefs);
        EXPECT_NEAR(set->GetOffset(), c.offset, 1e-9);
        EXPECT_NEAR(set->GetSize(), c.size, 1e-9);
        EXPECT_NEAR(set->GetThickness(), c.thickness, 1e-9);
    }
    // The KNK Force thickness is its own after every load.
    CQV_MivoRegMarks_AutoScanKnkForce knk(&cutter);
    knk.ResetDefaults();
    // One value lies below the set's own thickness, one above it and one on it, so a plain lower
    // or upper limit could not pass all three.
    for (double stored : {0.5, 3.0, 1.3}) {
        QV_PrefsSetDouble(&prefs.prefs, "knk2_thick", stored);
        knk.LoadPrefs("knk2", &prefs.prefs);
        EXPECT_EQ(knk.GetThickness(), 1.3);
    }
}
