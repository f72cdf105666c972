#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoStroke.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// A lattice builder standing in for the effects code: one bar over the bounds.
CQV_MivoObject* TestLattice(const QV_LATTICE_SETTINGS&, CQV_MivoObject* source)
{
    // The caller takes over the new object. Its path copies the source's bounds, so source must
    // not be null here.
    auto* bar = new CQV_MivoObjectShape();
    bar->m_PathList.AddRect(source->m_Bounds);
    return bar;
}

// An empty shape is enough, because the tests ask only whether a line fill companion exists, not
// what it looks like.
CQV_MivoObject* TestLineFill(const CQV_MivoLineFillSettings&, CQV_MivoObject*) { return new CQV_MivoObjectShape(); }

// Installs the two global builders for the length of a test. The destructor also runs when an
// ASSERT returns early, so no hook leaks into the next test. It sets null rather than the earlier
// values, so two of these must not be nested. Declare it first in a test: it then goes last, after
// the objects that were built through the hooks.
struct Builders {
    Builders()
    {
        g_MivoLatticeBuilder = TestLattice;
        g_MivoLineFillBuilder = TestLineFill;
    }
    ~Builders()
    {
        g_MivoLatticeBuilder = nullptr;
        g_MivoLineFillBuilder = nullptr;
    }
};

// Makes a stroke from a short list of lengths. Callers pass at most ten, the size of the array.
// Set gets the array without a count, so the entries left at zero stand for the unused ones; an
// empty list gives the solid style.
CQV_MivoStroke Style(std::initializer_list<double> lengths)
{
    double l[10] = {};
    int i = 0;
    for (double v : lengths)
        l[i++] = v;
    CQV_MivoStroke s;
    s.Set(l);
    return s;
}

std::unique_ptr<CQV_MivoObjectShape> Line(std::initializer_list<CQV_Point<double>> points)
{
    return Mivo_TestPolylines({std::vector<CQV_Point<double>>(points)}, false);
}

}  // namespace

// Each setter must push out the effect set before it, both the settings record that the getter
// returns and the built companion. Passing null then removes the last effect and leaves the object
// with none.
TEST(ObjectEffects, EffectsExcludeEachOther)
{
    Builders builders;
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_LATTICE_SETTINGS lattice;
    ASSERT_TRUE(o->SetLattice(&lattice, true));
    ASSERT_NE(o->m_pLattice, nullptr);
    // The companion points back at the object it was built from, which is how a selection on one
    // reaches the other.
    EXPECT_EQ(o->m_pLattice->m_pSelectionSource, o.get());
    CQV_MivoRhinestoneSettings stones;
    ASSERT_TRUE(o->SetRhinestone(&stones, true));
    EXPECT_EQ(o->GetLattice(), nullptr);
    EXPECT_EQ(o->m_pLattice, nullptr);
    ASSERT_NE(o->m_pRhinestone, nullptr);
    QV_PIERCE_SETTINGS pierce;
    ASSERT_TRUE(o->SetPierce(&pierce, true));
    EXPECT_EQ(o->GetRhinestone(), nullptr);
    EXPECT_EQ(o->m_pRhinestone, nullptr);
    ASSERT_NE(o->m_pPierce, nullptr);
    CQV_MivoLineFillSettings fill;
    ASSERT_TRUE(o->SetLineFill(&fill, true));
    EXPECT_EQ(o->GetPierce(), nullptr);
    EXPECT_NE(o->m_pLineFill, nullptr);
    EXPECT_TRUE(o->HasEffectCompanion());
    ASSERT_TRUE(o->SetLineFill(nullptr, true));
    EXPECT_EQ(o->m_pLineFill, nullptr);
    EXPECT_EQ(o->GetLineFill(), nullptr);
    EXPECT_FALSE(o->HasEffectCompanion());
}

// Passing the object's own record back in must not read it after it was freed.
TEST(ObjectEffects, SettingTheOwnRecordAgainKeepsIt)
{
    Builders builders;
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_LATTICE_SETTINGS lattice;
    lattice.fGap = 0.5;
    o->SetLattice(&lattice, false);
    o->SetLattice(o->GetLattice(), true);
    ASSERT_NE(o->GetLattice(), nullptr);
    EXPECT_EQ(o->GetLattice()->fGap, 0.5);
    CQV_MivoRhinestoneSettings stones;
    stones.m_Size = 3;
    o->SetRhinestone(&stones, false);
    o->SetRhinestone(o->GetRhinestone(), true);
    EXPECT_EQ(o->GetRhinestone()->m_Size, 3);
}

// An object with a text path accepts effects but stores nothing: the setters return true while the
// getters stay null. The return value therefore does not tell a caller that an effect is now in
// place.
TEST(ObjectEffects, TextPathGuideIgnoresEveryEffect)
{
    Builders builders;
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    o->m_pTextPath = new CQV_MivoObjectShape();
    CQV_MivoRhinestoneSettings stones;
    QV_LATTICE_SETTINGS lattice;
    CQV_MivoLineFillSettings fill;
    QV_PIERCE_SETTINGS pierce;
    EXPECT_TRUE(o->SetRhinestone(&stones, true));
    EXPECT_TRUE(o->SetLattice(&lattice, true));
    EXPECT_TRUE(o->SetLineFill(&fill, true));
    EXPECT_TRUE(o->SetPierce(&pierce, true));
    EXPECT_FALSE(o->HasEffectCompanion());
    EXPECT_EQ(o->GetRhinestone(), nullptr);
    EXPECT_EQ(o->GetLattice(), nullptr);
}

// Null and a style without lengths mean different things to SetLineStyle. Null leaves the existing
// dash companion alone, the very same object, while an empty pattern removes it and HasLineStyle
// turns false.
TEST(ObjectEffects, LineStyleBuildsAndKeepsTheDash)
{
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    CQV_MivoStroke dashed = Style({5, 5});
    CQV_MivoStroke solid = Style({});
    o->SetLineStyle(&dashed, true);
    ASSERT_NE(o->m_pDash, nullptr);
    EXPECT_TRUE(o->HasLineStyle());
    CQV_MivoObject* dash = o->m_pDash;
    o->SetLineStyle(nullptr, true);
    EXPECT_EQ(o->m_pDash, dash);  // null keeps the companion
    o->SetLineStyle(&solid, true);
    EXPECT_EQ(o->m_pDash, nullptr);
    EXPECT_FALSE(o->HasLineStyle());
}

TEST(ObjectEffects, CollectDashes)
{
    CQV_MivoStroke dashed = Style({5, 5});
    struct Case {
        const char* name;
        bool weld, outside, styled, result;
    };
    // One row for each condition that stops the collecting, plus the plain case. A dash is
    // collected when the object has a style, is not welded and does not lie outside the area.
    const Case cases[] = {
        {"dashed", false, false, true, true},
        {"welded", true, false, true, false},
        {"outside the area", false, true, true, false},
        {"no style", false, false, false, false},
    };
    for (const Case& c : cases) {
        auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
        o->SetLineStyle(&dashed, true);
        // The style is cleared directly, not through SetLineStyle, so the dash built a moment ago
        // is still attached when CollectDashes runs. The check on m_pDash below then shows that a
        // refused collection also drops this outdated companion.
        if (!c.styled)
            o->m_pLineStyle = nullptr;
        o->m_Weld = c.weld;
        o->m_OutsideArea = c.outside;
        std::vector<CQV_MivoObject*> list;
        EXPECT_EQ(o->CollectDashes(&list), c.result) << c.name;
        EXPECT_EQ(o->m_pDash != nullptr, c.result) << c.name;
        EXPECT_EQ(list.size(), c.result ? 1u : 0u) << c.name;
        // The collected objects belong to the caller, who deletes them, although the object still
        // has its own m_pDash at this point.
        for (CQV_MivoObject* d : list)
            delete d;
    }
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    o->SetLineStyle(&dashed, true);
    // TakeDash hands the companion to the caller, who must delete it. Afterwards the object holds
    // none, and a call with false does not make a new one.
    CQV_MivoObject* taken = o->TakeDash(true);
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(o->TakeDash(false), nullptr);
    delete taken;
}

// m_State decides what UpdateLattice does. 0 leaves the companion alone, 1 keeps it too but is
// reset to 0, and after 2 there must be a companion that is tied to the object again.
TEST(ObjectEffects, UpdateLatticeFollowsTheStateWord)
{
    Builders builders;
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_LATTICE_SETTINGS lattice;
    o->SetLattice(&lattice, true);
    CQV_MivoObject* first = o->m_pLattice;
    ASSERT_NE(first, nullptr);
    o->m_State = 0;
    o->UpdateLattice();
    EXPECT_EQ(o->m_pLattice, first);
    o->m_State = 1;
    o->UpdateLattice();
    EXPECT_EQ(o->m_pLattice, first);
    EXPECT_EQ(o->m_State, 0);
    o->m_State = 2;
    o->UpdateLattice();
    // The pointer is not compared with first: a companion that was freed and rebuilt may get the
    // old address again, so equality would prove nothing either way.
    EXPECT_NE(o->m_pLattice, nullptr);
    EXPECT_EQ(o->m_pLattice->m_pSelectionSource, o.get());
}

// Having nothing to build is not a failure here: SetLattice returns true and keeps the settings,
// and just the companion is missing. Compare SetRhinestone on an object without paths, which
// returns false.
TEST(ObjectEffects, LatticeWithoutDirectionsBuildsNothing)
{
    Builders builders;
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_LATTICE_SETTINGS lattice;
    lattice.nLines = 0;
    EXPECT_TRUE(o->SetLattice(&lattice, true));
    EXPECT_EQ(o->m_pLattice, nullptr);
    EXPECT_NE(o->GetLattice(), nullptr);
}

// A group hands the setting down, so each child gets a companion of its own. In the other
// direction, copying the group's effects to a single object takes the record from the first child
// and builds a companion on the target as well.
TEST(ObjectEffects, GroupsPassEffectsOnAndCopyFromTheFirstChild)
{
    Builders builders;
    CQV_MivoObjectGroup group;
    group.AddChild(Mivo_TestSquare(0, 0, 96, 96));
    group.AddChild(Mivo_TestSquare(200, 0, 296, 96));
    CQV_MivoRhinestoneSettings stones;
    stones.m_Size = 2.5;
    EXPECT_TRUE(group.SetRhinestone(&stones, true));
    EXPECT_TRUE(group.HasRhinestoneCompanion());
    for (CQV_MivoObject* c : group.m_Children)
        EXPECT_NE(c->m_pRhinestone, nullptr);
    EXPECT_EQ(group.GetLattice(), nullptr);
    auto target = Mivo_TestOwnedSquare(0, 0, 50, 50);
    group.CopyEffectSettingsTo(target.get());
    ASSERT_NE(target->GetRhinestone(), nullptr);
    EXPECT_EQ(target->GetRhinestone()->m_Size, 2.5);
    EXPECT_NE(target->m_pRhinestone, nullptr);
    group.ClearEffects(0xFFFF);
    EXPECT_FALSE(group.HasRhinestoneCompanion());
    EXPECT_FALSE(group.HasEffectCompanion());
}

// Effects travel only when their flag is given: 3 has just the two lowest bits set and leaves the
// pierce behind, while 0x800 carries the settings and also builds the companion. No Builders are
// needed, since pierce does not go through the hooks.
TEST(ObjectEffects, CopyAttributesCarriesEffectsByFlag)
{
    auto source = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_PIERCE_SETTINGS pierce;
    pierce.fSpacing = 0.25;
    source->SetPierce(&pierce, true);
    auto plain = Mivo_TestOwnedSquare(0, 0, 96, 96);
    source->CopyAttributesTo(plain.get(), 3);
    EXPECT_EQ(plain->GetPierce(), nullptr);
    auto copied = Mivo_TestOwnedSquare(0, 0, 96, 96);
    source->CopyAttributesTo(copied.get(), 0x800);
    ASSERT_NE(copied->GetPierce(), nullptr);
    EXPECT_EQ(copied->GetPierce()->fSpacing, 0.25);
    EXPECT_NE(copied->m_pPierce, nullptr);
}

// ---------------------------------------------------------------- dash pieces

TEST(DashCompanion, PatternPairsUp)
{
    auto o = Line({{0, 0}, {100, 0}});
    // One length alone has no gap to go with it, so the pattern is doubled: {5} becomes 5 on, 5
    // off, with a count of 2.
    CQV_MivoStroke single = Style({5});
    // The object borrows the style. It lives on the test's stack, so the object must not delete
    // it, and it has to stay alive while a dash is being built.
    o->m_pLineStyle = &single;
    CQV_MivoObjectDash dash;
    ASSERT_TRUE(dash.BuildFrom(o.get()));
    EXPECT_EQ(dash.m_Count, 2);
    EXPECT_EQ(dash.m_Pattern[0], 5);
    EXPECT_EQ(dash.m_Pattern[1], 5);
    CQV_MivoObjectDash none;
    o->m_pLineStyle = nullptr;
    EXPECT_FALSE(none.BuildFrom(o.get()));
    EXPECT_FALSE(none.BuildFrom(nullptr));
}

TEST(DashCompanion, StraightPieces)
{
    struct Case {
        const char* name;
        std::vector<double> xs;  // polyline along y = 0
        std::vector<std::pair<double, double>> pieces;
    };
    // With 5 on and 5 off, a line of 12 gives a dash 0 to 5, a gap to 10 and a dash cut short at
    // 12. A line of 10 or 15 ends exactly where a gap or dash does, and no piece of zero length
    // may follow. A node at 3 between straight segments must not break the first dash.
    const Case cases[] = {
        {"twelve units", {0, 12}, {{0, 5}, {10, 12}}},
        {"ends on a gap", {0, 10}, {{0, 5}}},
        {"across a node", {0, 3, 12}, {{0, 5}, {10, 12}}},
        {"exact dashes", {0, 15}, {{0, 5}, {10, 15}}},
    };
    CQV_MivoStroke style = Style({5, 5});
    for (const Case& c : cases) {
        std::vector<CQV_Point<double>> points;
        for (double x : c.xs)
            points.push_back({x, 0});
        auto o = Mivo_TestPolylines({points}, false);
        o->m_pLineStyle = &style;
        CQV_MivoObjectDash dash;
        ASSERT_TRUE(dash.BuildFrom(o.get())) << c.name;
        // This has to be an ASSERT: the loop below indexes the sub-paths by the expected pieces
        // and would dereference a missing one if there were fewer.
        ASSERT_EQ(dash.m_PathList.GetSubPathCount(), static_cast<int64_t>(c.pieces.size())) << c.name;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const CQV_MivoSubPath* sp = dash.m_PathList.GetSubPath(static_cast<int64_t>(i));
            EXPECT_NEAR(sp->GetFirstPoint()->x, c.pieces[i].first, 1e-4) << c.name << " piece " << i;
            EXPECT_NEAR(sp->GetLastPoint()->x, c.pieces[i].second, 1e-4) << c.name << " piece " << i;
            EXPECT_FALSE(sp->IsClosed());
        }
    }
}

// Each line is 7 long, so the first ends 2 units into its gap. If the pattern ran on, the second
// line would start with the remaining 3 units of gap and its dash would reach from 3 to 7. Ending
// at 5 shows that the pattern starts afresh.
TEST(DashCompanion, EverySubPathStartsWithAFullDash)
{
    auto o = std::make_unique<CQV_MivoObjectShape>();
    o->m_PathList.MoveTo(0, 0, 0);
    o->m_PathList.LineTo(7, 0);
    o->m_PathList.MoveTo(0, 0, 50);
    o->m_PathList.LineTo(7, 50);
    o->m_PathList.EndPath(0);
    CQV_MivoStroke style = Style({5, 5});
    o->m_pLineStyle = &style;
    CQV_MivoObjectDash dash;
    ASSERT_TRUE(dash.BuildFrom(o.get()));
    ASSERT_EQ(dash.m_PathList.GetSubPathCount(), 2);
    EXPECT_NEAR(dash.m_PathList.GetSubPath(1)->GetLastPoint()->x, 5, 1e-4);
    EXPECT_NEAR(dash.m_PathList.GetSubPath(1)->GetLastPoint()->y, 50, 1e-4);
}

// A curve shorter than the current dash ends that dash at its last point, unlike a straight
// segment, where the dash runs on across the node. What was left of the dash, 7 of 10 here, is
// dropped and the pattern continues with the gap.
TEST(DashCompanion, ShortCurveEndsTheDash)
{
    auto o = std::make_unique<CQV_MivoObjectShape>();
    o->m_PathList.MoveTo(0, 0, 0);
    o->m_PathList.CurveTo(1, 0, 2, 0, 3, 0);  // a straight curve of length 3
    o->m_PathList.LineTo(30, 0);
    o->m_PathList.EndPath(0);
    CQV_MivoStroke style = Style({10, 4});
    o->m_pLineStyle = &style;
    CQV_MivoObjectDash dash;
    ASSERT_TRUE(dash.BuildFrom(o.get()));
    // The dash stops at the curve's end (3); the gap of 4 follows, then dashes of 10.
    ASSERT_EQ(dash.m_PathList.GetSubPathCount(), 3);
    EXPECT_NEAR(dash.m_PathList.GetSubPath(0)->GetLastPoint()->x, 3, 1e-3);
    EXPECT_NEAR(dash.m_PathList.GetSubPath(1)->GetFirstPoint()->x, 7, 1e-3);
    EXPECT_NEAR(dash.m_PathList.GetSubPath(1)->GetLastPoint()->x, 17, 1e-3);
    // Only the start of the third dash is checked: it would reach 31, but the line stops at 30.
    EXPECT_NEAR(dash.m_PathList.GetSubPath(2)->GetFirstPoint()->x, 21, 1e-3);
}

// The answer changes without any call on the dash, so it is read from the source each time. The
// source must therefore outlive the companion's use.
TEST(DashCompanion, SelectedThroughItsSource)
{
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    CQV_MivoStroke style = Style({5, 5});
    o->m_pLineStyle = &style;
    CQV_MivoObjectDash dash;
    dash.BuildFrom(o.get());
    o->m_Selected = true;
    EXPECT_TRUE(dash.IsSelected());
    o->m_Selected = false;
    EXPECT_FALSE(dash.IsSelected());
}

// ---------------------------------------------------------------- pierce

TEST(PierceCompanion, PointsEverySpacingAlongTheOutline)
{
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    QV_PIERCE_SETTINGS settings;  // 0.05 inch = 4.8 units
    CQV_MivoObjectPierce pierce;
    ASSERT_TRUE(pierce.BuildFrom(o.get(), &settings));
    ASSERT_EQ(pierce.m_PathList.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = pierce.m_PathList.GetSubPath(0);
    EXPECT_TRUE(sp->m_Pierce);
    EXPECT_FALSE(sp->IsClosed());
    // The start plus one point every 4.8 units of the 384-unit outline.
    EXPECT_NEAR(static_cast<double>(sp->GetPointCount()), 1 + 80, 1);
    // Points 1 to 19 lie at 4.8 to 91.2 on the first side. Point 20 falls on the corner at 96,
    // after which x no longer grows with the index.
    for (int64_t i = 1; i < sp->GetPointCount() && i < 20; ++i)
        EXPECT_NEAR(sp->GetPoint(i)->x, 4.8 * static_cast<double>(i), 1e-6) << i;
    CQV_MivoObjectPierce none;
    EXPECT_FALSE(none.BuildFrom(nullptr, &settings));
    EXPECT_FALSE(none.BuildFrom(o.get(), nullptr));
    // A spacing that would give millions of points (a damaged file) gives none.
    QV_PIERCE_SETTINGS tiny;
    // 1e-7 inch is 9.6e-6 units, which would put 40 million points on the outline of 384 units.
    // The build must refuse before it adds any path.
    tiny.fSpacing = 1e-7;
    CQV_MivoObjectPierce crowded;
    EXPECT_FALSE(crowded.BuildFrom(o.get(), &tiny));
    EXPECT_EQ(crowded.m_PathList.GetSubPathCount(), 0);
}

// ---------------------------------------------------------------- rhinestones

TEST(RhinestoneCompanion, StonesAlongAStraightLine)
{
    auto o = Line({{0, 0}, {100, 0}});
    CQV_MivoRhinestoneSettings settings;
    CQV_MivoObjectRhinestone stones;
    ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
    // The first stone is centred on the start of the line, and seven more steps of the pitch fit
    // into 100 units. An eighth step would pass the end, so the default pitch lies between 12.5
    // and about 14.3.
    ASSERT_EQ(stones.GetStoneCount(), 8);
    for (int64_t i = 0; i < 8; ++i) {
        const CQV_Rect<double>& s = stones.m_Stones[static_cast<size_t>(i)];
        EXPECT_NEAR((s.left + s.right) / 2, settings.GetPitch() * static_cast<double>(i), 1e-6) << i;
        EXPECT_NEAR(s.right - s.left, 1.5 / 25.4 * 96, 1e-9);
    }
    // Without a stone template there is no geometry.
    EXPECT_EQ(stones.m_PathList.GetSubPathCount(), 0);
}

TEST(RhinestoneCompanion, CircleGeometryWithATemplate)
{
    // The list is declared before the settings and the companion because both refer to its entry;
    // it is then destroyed after them.
    CQV_MivoRhinestoneStoneList list;
    CQV_MivoRhinestoneStone* entry = list.AddPicture(Mivo_TestSquare(0, 0, 10, 10));
    auto o = Line({{0, 0}, {100, 0}});
    CQV_MivoRhinestoneSettings settings;
    settings.m_pStone = entry;
    CQV_MivoObjectRhinestone stones;
    ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
    ASSERT_EQ(stones.m_PathList.GetSubPathCount(), 8);
    const CQV_MivoSubPath* first = stones.m_PathList.GetSubPath(0);
    EXPECT_TRUE(first->IsClosed());
    // The circle takes its radius from the stone size, not from the 10-unit template: 0.75 mm is
    // about 2.83 units. The first centre is at x = 0, so the leftmost point is at -r.
    const double r = 0.75 / 25.4 * 96;
    EXPECT_NEAR(first->GetFirstPoint()->x, -r, 1e-9);  // starts at the leftmost point
    EXPECT_NE(stones.m_pTemplate, nullptr);
}

TEST(RhinestoneCompanion, OverlappingStonesMoveOn)
{
    // Two contours crossing at their starts: the second cannot put a stone there.
    auto o = std::make_unique<CQV_MivoObjectShape>();
    o->m_PathList.MoveTo(0, 0, 0);
    o->m_PathList.LineTo(100, 0);
    o->m_PathList.MoveTo(0, 0, 0);
    o->m_PathList.LineTo(0, 100);
    o->m_PathList.EndPath(0);
    CQV_MivoRhinestoneSettings settings;
    CQV_MivoObjectRhinestone stones;
    ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
    const double pitch = settings.GetPitch();
    for (size_t i = 0; i < stones.m_Stones.size(); ++i)
        for (size_t j = i + 1; j < stones.m_Stones.size(); ++j) {
            const auto& a = stones.m_Stones[i];
            const auto& b = stones.m_Stones[j];
            // All stones have the same size, so the distance between two top left corners equals
            // the distance between their centres.
            EXPECT_GE(std::hypot(a.left - b.left, a.top - b.top), pitch - 0.01);
        }
    // The first contour keeps its 8 stones. On the second, the place at the shared start is taken,
    // so its first stone sits one pitch further on and 7 remain.
    EXPECT_EQ(stones.GetStoneCount(), 8 + 7);
}

TEST(RhinestoneCompanion, NarrowFillPutsOneStonePerRow)
{
    auto o = Mivo_TestOwnedSquare(0, 0, 10, 60);
    CQV_MivoRhinestoneSettings settings;
    settings.m_Fill = true;
    CQV_MivoObjectRhinestone stones;
    ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
    // The shape is 10 wide and the pitch more than 12.5, so a row has room for one stone. Over a
    // height of 60 the division gives 4 whole steps, and the row at the start makes 5.
    const int64_t rows = static_cast<int64_t>(60 / settings.GetPitch()) + 1;
    EXPECT_EQ(stones.GetStoneCount(), rows);
    for (const auto& s : stones.m_Stones)
        EXPECT_NEAR((s.left + s.right) / 2, 0, 0.01);
}

TEST(RhinestoneCompanion, NoSourceOrNoPathsFails)
{
    CQV_MivoRhinestoneSettings settings;
    CQV_MivoObjectRhinestone stones;
    EXPECT_FALSE(stones.BuildFrom(nullptr, &settings));
    CQV_MivoObjectShape empty;
    EXPECT_FALSE(stones.BuildFrom(&empty, &settings));
    EXPECT_FALSE(stones.BuildFrom(&empty, nullptr));
    // SetRhinestone reports the failed build and keeps no companion.
    EXPECT_FALSE(empty.SetRhinestone(&settings, true));
    EXPECT_EQ(empty.m_pRhinestone, nullptr);
    // The settings record survives the failed build; only the companion is missing.
    EXPECT_NE(empty.GetRhinestone(), nullptr);
}

// A stone without a source object is its own effect: SetRhinestone on it lays out a single stone.
// After a resize, UpdateRhinestone reads the width back into the settings, so it must come after
// SetSize: 0.25 inch becomes 0.25 * 25.4 = 6.35 mm.
TEST(RhinestoneCompanion, StandAloneStoneTakesItsWidthAsSize)
{
    CQV_MivoRhinestoneStoneList list;
    CQV_MivoRhinestoneSettings settings;
    settings.m_pStone = list.AddPicture(Mivo_TestSquare(0, 0, 10, 10));
    CQV_MivoObjectRhinestone stone;
    ASSERT_TRUE(stone.SetRhinestone(&settings, true));
    EXPECT_EQ(stone.GetStoneCount(), 1);
    stone.SetSize(0.25, 0.25);
    stone.UpdateRhinestone();
    EXPECT_NEAR(stone.GetRhinestone()->m_Size, 6.35, 1e-6);
    std::unique_ptr<CQV_MivoObject> copy(stone.Clone(1, 0));
    auto* c = dynamic_cast<CQV_MivoObjectRhinestone*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_Settings, stone.m_Settings);
    EXPECT_NE(c->m_pTemplate, nullptr);
}

// ---------------------------------------------------------------- drawing

namespace {

// Pixels of a 120 x 100 white picture that the drawing changed.
int64_t ChangedPixels(CQV_MivoObject& companion, uint64_t flags)
{
    CQV_MivoGfxContext ctx;
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function that
    // returns void.
    EXPECT_TRUE(ctx.Create(120, 100, 1));
    ctx.Clear(0xFFFFFF);
    const CQV_Color black(0u);
    companion.Draw(ctx, flags, &black, &black);
    CQV_Image image;
    EXPECT_TRUE(ctx.CopyToImage(&image));
    const int bytes = image.GetBitsPerPixel() / 8;
    int64_t changed = 0;
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 120; ++x) {
            // Rows are stepped by GetRowBytes and not by 120 times the pixel size, since a row may
            // carry padding at its end.
            const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * bytes;
            // A pixel counts once any of its first three bytes falls below 250, so the softened
            // edge of a mark counts while a tiny deviation from white does not.
            changed += (p[0] < 250 || p[1] < 250 || p[2] < 250) ? 1 : 0;
        }
    return changed;
}

}  // namespace

TEST(EffectDrawing, CompanionsDrawOnlyWhatTheyHold)
{
    CQV_MivoRhinestoneStoneList list;
    // The line keeps 10 units from the left and right borders, so the marks fall inside the 120 x
    // 100 picture.
    auto o = Line({{10, 50}, {110, 50}});
    CQV_MivoRhinestoneSettings settings;
    CQV_MivoObjectRhinestone bare;
    ASSERT_TRUE(bare.BuildFrom(o.get(), &settings));
    EXPECT_EQ(ChangedPixels(bare, 0x3), 0);  // no template, nothing to draw
    settings.m_pStone = list.AddPicture(Mivo_TestSquare(0, 0, 10, 10));
    CQV_MivoObjectRhinestone stones;
    ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
    EXPECT_GT(ChangedPixels(stones, 0x3), 0);
    EXPECT_EQ(ChangedPixels(stones, 0x40), 0);  // neither stroke nor fill asked for
    // 0x2000 makes the stones draw by itself, without either of the two low bits.
    EXPECT_GT(ChangedPixels(stones, 0x2000), 0);
    QV_PIERCE_SETTINGS pierce;
    pierce.fSpacing = 0.25;
    CQV_MivoObjectPierce marks;
    ASSERT_TRUE(marks.BuildFrom(o.get(), &pierce));
    EXPECT_GT(ChangedPixels(marks, 0x1), 0);
    EXPECT_EQ(ChangedPixels(marks, 0x40), 0);
}

// Dash lengths and stone sizes come from files unchecked: a negative length once
// walked backwards for ever, and tiny ones asked for billions of pieces.
TEST(EffectLimits, UnusableSettingsBuildNothingAndEnd)
{
    auto o = Line({{0, 0}, {1.0e4, 0}});
    struct Case {
        const char* name;
        std::vector<double> lengths;
        bool built;
    };
    // A bad first length leaves no pattern at all, so the build fails, whereas a bad second one
    // just shortens it to one usable length. NaN needs its own row because it compares false with
    // everything and slips past a plain test for negative values. The last row would ask for 1.0e4
    // / 2e-6, five billion dashes.
    const Case cases[] = {
        {"negative gap", {5, -5}, true},   // the pattern ends before it: 5, 5
        {"negative dash", {-5, 5}, false},
        {"not a number", {std::nan(""), 5}, false},
        {"far too small", {1e-6, 1e-6}, false},
    };
    for (const Case& c : cases) {
        CQV_MivoStroke style;
        // The fields are written directly, not through Set, so the raw values reach BuildFrom as
        // they stand.
        for (size_t i = 0; i < c.lengths.size(); ++i)
            style.m_Lengths[i] = c.lengths[i];
        style.m_Count = static_cast<int64_t>(c.lengths.size());
        o->m_pLineStyle = &style;
        CQV_MivoObjectDash dash;
        EXPECT_EQ(dash.BuildFrom(o.get()), c.built) << c.name;
    }
    CQV_MivoRhinestoneSettings tiny;
    tiny.m_Size = 1e-7;
    tiny.m_Spacing = 1e-7;
    for (bool fill : {false, true}) {
        tiny.m_Fill = fill;
        auto square = Mivo_TestOwnedSquare(0, 0, 1.0e5, 1.0e5);
        CQV_MivoObjectRhinestone stones;
        // Unlike dash and pierce, a rhinestone build with unusable sizes still reports success and
        // simply holds no stones. Callers must look at the stone count, not just at the result.
        EXPECT_TRUE(stones.BuildFrom(square.get(), &tiny));
        EXPECT_EQ(stones.GetStoneCount(), 0) << fill;
    }
}

// A curve far from the origin, where single precision cannot split off a short dash.
TEST(EffectLimits, DashOnAFarCurveEnds)
{
    auto o = std::make_unique<CQV_MivoObjectShape>();
    // At 3.0e7 neighbouring single precision values are 2 apart, so a step of 0.5 rounds back to
    // where it began and the walk would make no progress. The main check is that BuildFrom returns
    // at all.
    o->m_PathList.MoveTo(0, 3.0e7, 3.0e7);
    o->m_PathList.CurveTo(3.0e7 + 10, 3.0e7, 3.0e7 + 20, 3.0e7 + 5, 3.0e7 + 40, 3.0e7 + 8);
    o->m_PathList.EndPath(0);
    CQV_MivoStroke style = Style({0.5, 0.5});
    o->m_pLineStyle = &style;
    CQV_MivoObjectDash dash;
    EXPECT_TRUE(dash.BuildFrom(o.get()));
}

// An empty dash companion once stood in for the object and left nothing to cut.
TEST(EffectLimits, UnbuildableDashLeavesNoCompanion)
{
    auto o = Mivo_TestOwnedSquare(0, 0, 96, 96);
    CQV_MivoStroke style;
    style.m_Lengths[0] = -5;
    style.m_Lengths[1] = 5;
    style.m_Count = 2;
    o->SetLineStyle(&style, true);
    EXPECT_EQ(o->m_pDash, nullptr);
    std::vector<CQV_MivoObject*> list;
    // With no companion to hand over, the call returns false and leaves the list empty, so a
    // caller can tell that there are no dash pieces to use.
    EXPECT_FALSE(o->CollectDashes(&list));
    EXPECT_TRUE(list.empty());
}

// A contour that folds back beside itself and runs round a point: the candidates fall
// in the neighbourhood of stones placed long before, from either side of a cell edge.
// No two stones of any layout, with or without the spacing adjusted, come closer than
// the pitch.
TEST(ObjectEffects, StonesAlongAFoldedContourKeepTheirPitch)
{
    std::vector<CQV_Point<double>> zigzag;
    // Neighbouring legs are at most 7 units apart, less than the 7.56 units a 2 mm stone measures,
    // so stones on one leg collide with those on the next unless the layout looks sideways as
    // well.
    for (int i = 0; i < 12; ++i) {
        zigzag.push_back({0.0, 7.0 * i});
        zigzag.push_back({300.0, 7.0 * i + 3.5});
    }
    std::vector<CQV_Point<double>> spiral;
    // The angle reaches about 20 radians, a little over three turns, and the radius grows by about
    // 7.5 per turn, again less than one stone. Centred at x = 500, the spiral stays clear of the
    // zigzag, which ends at 300.
    for (int i = 0; i < 400; ++i) {
        const double a = 0.05 * i, r = 5.0 + 1.2 * a;
        spiral.push_back({500.0 + r * std::cos(a), 100.0 + r * std::sin(a)});
    }
    for (bool adjust : {false, true}) {
        std::unique_ptr<CQV_MivoObjectShape> o = Mivo_TestPolylines({zigzag, spiral}, true);
        CQV_MivoRhinestoneSettings settings;
        settings.m_Size = 2.0;
        settings.m_AutoAdjust = adjust;
        CQV_MivoObjectRhinestone stones;
        ASSERT_TRUE(stones.BuildFrom(o.get(), &settings));
        // Guards the pair check below, which would pass trivially on an almost empty layout.
        ASSERT_GT(stones.GetStoneCount(), 40) << adjust;
        // The limit comes from the pitch the companion really used, as adjusting the spacing may
        // move it away from the one in the settings. The 0.01 allows for rounding.
        const double limit = stones.m_Pitch - 0.01;
        int close = 0;
        for (size_t i = 0; i < stones.m_Stones.size(); ++i)
            for (size_t j = i + 1; j < stones.m_Stones.size(); ++j) {
                const CQV_Rect<double>& a = stones.m_Stones[i];
                const CQV_Rect<double>& b = stones.m_Stones[j];
                if (std::hypot((a.left + a.right - b.left - b.right) / 2.0, (a.top + a.bottom - b.top - b.bottom) / 2.0) <
                    limit)
                    ++close;
            }
        EXPECT_EQ(close, 0) << adjust;
    }
}
