/*
 * Drives a path list through its public calls and checks the resulting nodes, bounds, states and
 * ownership. Outlines are built with MoveTo, LineTo and curve calls ended by EndPath, or added as
 * finished shapes; later groups mark, copy, collect, transform and share the sub-paths so made.
 * The sharing tests compare whole lists as text from ListState, and that read itself turns a
 * sharing list into one with its own copy. So checks on a still shared list have to come before
 * the first ListState call on it. Raw sub-paths handed to AddSubPath are not deleted by the tests,
 * whereas one detached by EndPath is.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoPathList.h"

namespace {

struct Xy {
    double x, y;
};

// The two ASSERT lines return from this helper alone, which keeps the loop from indexing a null or
// shorter sub-path. The calling test still goes on after such a failure.
void ExpectNodes(const CQV_MivoSubPath* sp, std::initializer_list<Xy> expected)
{
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->GetPointCount(), static_cast<int64_t>(expected.size()));
    size_t i = 0;
    for (const Xy& e : expected) {
        EXPECT_NEAR(sp->m_Points[i]->x, e.x, 1e-9) << "node " << i;
        EXPECT_NEAR(sp->m_Points[i]->y, e.y, 1e-9) << "node " << i;
        ++i;
    }
}

// The edges come in the order left, top, right, bottom; rr is the right edge, because r is already
// the rectangle. Curve tests pass a wider eps than the default.
void ExpectRect(const CQV_Rect<double>& r, double l, double t, double rr, double b, double eps = 1e-9)
{
    EXPECT_NEAR(r.left, l, eps);
    EXPECT_NEAR(r.top, t, eps);
    EXPECT_NEAR(r.right, rr, eps);
    EXPECT_NEAR(r.bottom, b, eps);
}

}  // namespace

// Flag 2 closes a path whose ends nearly meet. The end (0.3, 0.2) lies about 0.36 from the start
// and closes; 0.6 does not. Both cases keep exactly four nodes, so closing here neither adds an
// anchor nor snaps the last one onto the start.
TEST(PathListBuilding, CloseIfEndsMeetKeepsTheLastAnchorInPlace)
{
    struct Case {
        const char* name;
        double lastX, lastY;
        bool closed;
    };
    const Case cases[] = {{"ends within half a unit", 0.3, 0.2, true}, {"ends 0.6 apart", 0.6, 0.0, false}};
    for (const Case& c : cases) {
        CQV_MivoPathList list(nullptr);
        list.MoveTo(2, 0, 0);
        list.LineTo(10, 0);
        list.LineTo(10, 10);
        list.LineTo(c.lastX, c.lastY);
        CQV_MivoSubPath* sp = list.EndPath(2);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(list.GetSubPathCount(), 1);
        EXPECT_EQ(sp->m_Closed, c.closed);
        ExpectNodes(sp, {{0, 0}, {10, 0}, {10, 10}, {c.lastX, c.lastY}});
    }
}

// With no path in progress the first LineTo acts as a MoveTo: the outline starts at (5, 5), with
// no segment coming from the origin.
TEST(PathListBuilding, LineToOnAnIdleListStartsASubPath)
{
    CQV_MivoPathList list(nullptr);
    list.LineTo(5, 5);
    list.LineTo(7, 5);
    ExpectNodes(list.EndPath(0), {{5, 5}, {7, 5}});
}

// Each row ends the same three-node path, whose ends lie about 14 units apart, with other flags.
// The combined rows fix the precedence: closing by 1 or by 2 is looked at before detaching by 4,
// so 5 and 6 both leave the sub-path in the list.
TEST(PathListBuilding, ClosingFlags)
{
    struct Case {
        const char* name;
        int flags;
        bool inList;
        bool closed;
    };
    const Case cases[] = {
        {"0 appends open", 0, true, false},
        {"1 closes", 1, true, true},
        {"2 leaves far ends open", 2, true, false},
        {"4 detaches", 4, false, false},
        {"5: 1 wins over 4", 5, true, true},
        {"6: 2 wins over 4", 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPathList list(nullptr);
        list.MoveTo(0, 0, 0);
        list.LineTo(10, 0);
        list.LineTo(10, 10);
        CQV_MivoSubPath* sp = list.EndPath(c.flags);
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(list.GetSubPathCount(), c.inList ? 1 : 0);
        EXPECT_EQ(sp->m_Closed, c.closed);
        EXPECT_EQ(list.GetBuilding(), nullptr);
        // Closing ends that lie apart adds a fourth node equal to the start, unlike the
        // near-meeting ends under flag 2, which get none.
        if (c.closed)
            ExpectNodes(sp, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
        // A detached sub-path belongs to the caller, so it is deleted here, and it must not have
        // widened the list's bounds.
        if (!c.inList) {
            ExpectRect(list.m_ControlBounds, 0, 0, 0, 0);
            delete sp;
        }
    }
    // Ending with nothing in progress yields null, even when the flags ask for closing.
    CQV_MivoPathList idle(nullptr);
    EXPECT_EQ(idle.EndPath(1), nullptr);
}

// The second MoveTo first ends the path in progress, whose ends are about 0.14 apart, and so
// closes it. The count is 1 at that point because the path just begun is not counted until
// EndPath. Both calls pass 2, so the test does not tell whose flags decide.
TEST(PathListBuilding, NextMoveToFinishesThePreviousSubPath)
{
    CQV_MivoPathList list(nullptr);
    list.MoveTo(2, 0, 0);
    list.LineTo(10, 0);
    list.LineTo(0.1, 0.1);
    list.MoveTo(2, 50, 50);
    ASSERT_EQ(list.GetSubPathCount(), 1);
    EXPECT_TRUE(list.GetSubPath(0)->m_Closed);
    list.EndPath(0);
    EXPECT_EQ(list.GetSubPathCount(), 2);
}

// A quadratic is stored as a cubic whose handles lie two thirds of the way from each end to the
// control point. From (0, 0) towards (5, 10) that gives (10/3, 20/3); from (10, 0) it gives (20/3,
// 20/3).
TEST(PathListBuilding, QuadToMakesTheEquivalentCubic)
{
    CQV_MivoPathList list(nullptr);
    list.MoveTo(2, 0, 0);
    list.QuadTo(5, 10, 10, 0);
    ExpectNodes(list.EndPath(0), {{0, 0}, {10.0 / 3, 20.0 / 3}, {20.0 / 3, 20.0 / 3}, {10, 0}});
}

// Unlike LineTo, ConicTo on an idle list does nothing and starts no path. Once there is a current
// point, it yields the same cubic as QuadTo does for these coordinates.
TEST(PathListBuilding, ConicToNeedsACurrentPoint)
{
    CQV_MivoPathList list(nullptr);
    list.ConicTo(1, 1, 2, 2);
    EXPECT_EQ(list.GetBuilding(), nullptr);
    list.MoveTo(0, 0, 0);
    list.ConicTo(5, 10, 10, 0);
    ExpectNodes(list.EndPath(0), {{0, 0}, {10.0 / 3, 20.0 / 3}, {20.0 / 3, 20.0 / 3}, {10, 0}});
}

TEST(PathListBuilding, CurrentAndFirstPoint)
{
    CQV_MivoPathList list(nullptr);
    // Starting at 9 shows that an idle list really writes zeros to the outputs rather than leaving
    // them alone.
    double x = 9, y = 9;
    list.GetCurrentPoint(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    list.MoveTo(0, 1, 2);
    list.CurveTo(3, 4, 5, 6, 7, 8);
    list.GetFirstPoint(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // After a curve the current point is its end anchor (7, 8), not the last handle (5, 6).
    list.GetCurrentPoint(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    list.EndPath(0);
}

// The fifth node repeats the first to close the outline. GetAnchorCount leaves that closing anchor
// out, hence 4 anchors for 5 nodes.
TEST(PathListShapes, RectIsClosedWithAClosingAnchor)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddRect(CQV_Rect<double>(1, 2, 11, 22));
    ExpectNodes(sp, {{1, 2}, {11, 2}, {11, 22}, {1, 22}, {1, 2}});
    EXPECT_TRUE(sp->m_Closed);
    EXPECT_EQ(sp->GetAnchorCount(), 4);
    ExpectRect(list.m_CurveBounds, 1, 2, 11, 22);
}

// The box is 10 wide and 20 high, so the radius is 5 around the centre (5, 10) and the circle
// spans 5 to 15 vertically. The 13 nodes are one start and four cubics of three nodes each.
TEST(PathListShapes, CircleUsesTheWidthOnly)
{
    CQV_MivoPathList list(nullptr);
    CQV_MivoSubPath* sp = list.AddCircle(CQV_Rect<double>(0, 0, 10, 20));
    ASSERT_EQ(sp->GetPointCount(), 13);
    EXPECT_TRUE(sp->m_Closed);
    sp->UpdateBounds();
    list.RecomputeBounds();
    ExpectRect(list.m_CurveBounds, 0, 5, 10, 15, 1e-6);
    EXPECT_NEAR(sp->m_Points[1]->x, 0, 1e-12);
    // The first handle sits straight above the leftmost point (0, 10), by the usual cubic circle
    // factor times the radius: 10 - 0.5522847498 * 5 is about 7.24. This pins both the start node
    // and the direction of travel.
    EXPECT_NEAR(sp->m_Points[1]->y, 10 - 0.5522847498 * 5, 1e-9);
}

TEST(PathListShapes, RoundedRectClampsTheRadius)
{
    CQV_MivoPathList list(nullptr);
    // Height 10, width 40, radius 8: vertical radius 5, horizontal 8.
    CQV_MivoSubPath* sp = list.AddRoundedRect(CQV_Rect<double>(0, 0, 40, 10), 8);
    // Each axis clamps the radius to half its side: min(8, 10 / 2) = 5 vertically and min(8, 40 /
    // 2) = 8 horizontally. The outline starts on the left edge at y = 5, and node 3 ends the first
    // corner on the top edge at x = 8.
    EXPECT_NEAR(sp->m_Points[0]->y, 5, 1e-12);
    EXPECT_NEAR(sp->m_Points[3]->x, 8, 1e-12);
    EXPECT_TRUE(sp->m_Closed);
    // The last cubic already ends at the start: no extra closing anchor.
    EXPECT_EQ(sp->GetPointCount(), 1 + 3 + 1 + 3 + 1 + 3 + 1 + 3);

    // A zero radius must still give a closed outline that fills the whole box.
    CQV_MivoPathList square(nullptr);
    CQV_MivoSubPath* r0 = square.AddRoundedRect(CQV_Rect<double>(0, 0, 10, 10), 0);
    EXPECT_TRUE(r0->m_Closed);
    square.RecomputeBounds();
    ExpectRect(square.m_CurveBounds, 0, 0, 10, 10);
}

// Adding a shape first ends the path in progress, and the two shapes do so differently. The line's
// ends are 100 apart, so the ellipse closes it regardless while the circle leaves it open.
TEST(PathListShapes, EllipseClosesWhatIsUnderConstructionCircleOnlyWhenEndsMeet)
{
    CQV_MivoPathList a(nullptr);
    a.MoveTo(0, 0, 0);
    a.LineTo(100, 0);
    a.AddEllipse(CQV_Rect<double>(0, 0, 20, 10));
    ASSERT_EQ(a.GetSubPathCount(), 2);
    EXPECT_TRUE(a.GetSubPath(0)->m_Closed);

    CQV_MivoPathList b(nullptr);
    b.MoveTo(0, 0, 0);
    b.LineTo(100, 0);
    b.AddCircle(CQV_Rect<double>(0, 0, 20, 20));
    ASSERT_EQ(b.GetSubPathCount(), 2);
    EXPECT_FALSE(b.GetSubPath(0)->m_Closed);
}

TEST(PathListBounds, ZeroBoundsSubPathDoesNotWidenLaterLists)
{
    CQV_MivoPathList list(nullptr);
    list.AddRect(CQV_Rect<double>(10, 10, 20, 20));
    // A lone node at the origin has bounds of all zeros, which the list takes as empty. Were they
    // merged as a real box, left and top would drop from 10 to 0.
    auto* dot = new CQV_MivoSubPath(0);
    dot->MoveTo(0, 0);
    list.AddSubPath(dot);
    ExpectRect(list.m_ControlBounds, 10, 10, 20, 20);
    EXPECT_TRUE(list.RemoveSubPath(list.GetSubPath(0)));
    // Index 0 is used again because the first removal moves the dot to the front. With both gone,
    // the bounds return to zero, and the removals by index below report false instead of reaching
    // outside the list.
    EXPECT_TRUE(list.RemoveSubPath(list.GetSubPath(0)));
    ExpectRect(list.m_ControlBounds, 0, 0, 0, 0);
    ExpectRect(list.m_CurveBounds, 0, 0, 0, 0);
    EXPECT_FALSE(list.RemoveSubPathAt(0));
    EXPECT_FALSE(list.RemoveSubPathAt(-1));
}

// Every data line holds the eight coordinates of one cubic, then the expected left, top, right and
// bottom. Blank lines and lines starting with # are skipped.
TEST(PathListBounds, CurveBoundsMatchAnIndependentImplementation)
{
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/curve_bounds.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        double p[8], l, t, r, b;
        for (double& v : p)
            s >> v;
        s >> l >> t >> r >> b;
        SCOPED_TRACE(line);
        CQV_MivoPathList list(nullptr);
        list.MoveTo(0, p[0], p[1]);
        list.CurveTo(p[2], p[3], p[4], p[5], p[6], p[7]);
        list.EndPath(0);
        list.RecomputeBounds();
        ExpectRect(list.m_CurveBounds, l, t, r, b, 1e-6);
        // Node bounds include the handles.
        EXPECT_LE(list.m_ControlBounds.left, l + 1e-9);
        EXPECT_GE(list.m_ControlBounds.right, r - 1e-9);
        ++cases;
    }
    // Without this check a truncated data file would pass with few or no curves compared.
    EXPECT_GT(cases, 40);
}

// A sub-path alone in its list gets state 1. With two, the outer square gets 0 and the inner one
// 2, and state 2 is what RemoveEnclosed drops; the surviving right edge of 100 shows that the
// outer square was kept.
TEST(PathListEnclosure, InnerSquareIsMarkedAndRemoved)
{
    CQV_MivoPathList one(nullptr);
    one.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    one.MarkEnclosed();
    EXPECT_EQ(one.GetSubPath(0)->m_State, 1);

    CQV_MivoPathList list(nullptr);
    list.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    list.AddRect(CQV_Rect<double>(20, 20, 80, 80));
    list.MarkEnclosed();
    EXPECT_EQ(list.GetSubPath(0)->m_State, 0);
    EXPECT_EQ(list.GetSubPath(1)->m_State, 2);
    list.RemoveEnclosed();
    ASSERT_EQ(list.GetSubPathCount(), 1);
    EXPECT_EQ(list.GetSubPath(0)->m_ControlBounds.right, 100);
}

TEST(PathListCopying, AppendPathsSkipsEnclosedWithFlag1AndCopiesSavedWithFlag2)
{
    CQV_MivoPathList source(nullptr);
    source.AddRect(CQV_Rect<double>(0, 0, 100, 100));
    source.AddRect(CQV_Rect<double>(20, 20, 80, 80));
    source.MarkEnclosed();
    CQV_MivoPathList target(nullptr);
    // The result is 2 although one sub-path arrives: it counts those in the source, not those
    // actually appended.
    EXPECT_EQ(target.AppendPaths(&source, 1), 2);
    EXPECT_EQ(target.GetSubPathCount(), 1);
    EXPECT_EQ(target.AppendPaths(nullptr, 0), 0);

    source.GetSubPath(0)->Translate(0, 0);
    // Writing x directly leaves savedX at 0, so the two copies below can differ: flag 0 carries
    // the saved 0 over, and flag 2 takes the saved position from the current 5.
    source.GetSubPath(0)->m_Points[0]->x = 5;  // current differs from saved
    CQV_MivoPathList plain(nullptr), reset(nullptr);
    plain.AppendPathCopy(&source, 0, 0);
    reset.AppendPathCopy(&source, 0, 2);
    EXPECT_EQ(plain.GetSubPath(0)->m_Points[0]->savedX, 0);
    EXPECT_EQ(reset.GetSubPath(0)->m_Points[0]->savedX, 5);
    EXPECT_FALSE(plain.AppendPathCopy(&source, 7, 0));
}

TEST(PathListCopying, AppendingAListToItselfDoublesIt)
{
    // Regression: appending a list to itself must not walk the growing vector.
    CQV_MivoPathList list(nullptr);
    list.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    list.AddRect(CQV_Rect<double>(20, 0, 30, 10));
    EXPECT_EQ(list.AppendPaths(&list, 0), 2);
    EXPECT_EQ(list.GetSubPathCount(), 4);
}

// Collecting lends a sub-path to the reference list: GetList then names the borrower while
// m_pOwnerList still names the owner. Clear undoes the loan without deleting anything, and the
// checks after the block confirm that the rectangle also outlives the reference list itself.
TEST(PathListReference, ClearLeavesTheSubPathsWithTheirOwner)
{
    CQV_MivoPathList owner(nullptr);
    owner.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    {
        CQV_MivoPathListReference ref(nullptr);
        owner.CollectSubPaths(&ref, 0);
        ASSERT_EQ(ref.GetSubPathCount(), 1);
        CQV_MivoSubPath* sp = ref.GetSubPath(0);
        EXPECT_EQ(sp->m_pOwnerList, &owner);
        EXPECT_EQ(sp->GetList(), &ref);
        EXPECT_EQ(sp->m_CutColor, CQV_Color(0xFFFFFFu));
        ref.Clear();
        EXPECT_EQ(ref.GetSubPathCount(), 0);
        EXPECT_EQ(sp->GetList(), &owner);
    }
    EXPECT_EQ(owner.GetSubPathCount(), 1);
    EXPECT_EQ(owner.GetSubPath(0)->GetPointCount(), 5);
}

// The closing anchors count as points (13 and 5) but not as anchors (4 and 4). ReverseAll returns
// how many sub-paths it turned; CloseAll returns 0 because both are closed already.
TEST(PathListCounts, PointsAnchorsAndGeometry)
{
    CQV_MivoPathList list(nullptr);
    EXPECT_FALSE(list.HasGeometry());
    list.AddCircle(CQV_Rect<double>(0, 0, 10, 10));
    list.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    EXPECT_TRUE(list.HasGeometry());
    EXPECT_EQ(list.GetPointCount(), 13 + 5);
    EXPECT_EQ(list.GetAnchorCount(), 4 + 4);
    EXPECT_EQ(list.ReverseAll(), 2);
    EXPECT_EQ(list.CloseAll(), 0);
}

TEST(PathListTransforms, TranslateMovesNodesSavedPositionsAndBounds)
{
    CQV_MivoPathList list(nullptr);
    list.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    list.Translate(5, -2);
    ExpectRect(list.m_CurveBounds, 5, -2, 15, 8);
    EXPECT_EQ(list.GetSubPath(0)->m_Points[0]->savedX, 5);
    CQV_Rect<double> saved;
    list.GetSavedBounds(saved);
    ExpectRect(saved, 5, -2, 15, 8);

    // The offset is subtracted and y is then taken from 100: x runs from 5..15 to 0..10, and y
    // from -2..8 to 92..102. The flip swaps which edge is the top, so the bounds must be put in
    // order again.
    list.TranslateAndFlip(true, 5, 0, 100);
    ExpectRect(list.m_CurveBounds, 0, 92, 10, 102);
}

TEST(PathListReference, CollectingIntoAnOwningListIsRefused)
{
    // Regression: an owning target would take ownership of sub-paths it does not own.
    CQV_MivoPathList a(nullptr), b(nullptr);
    a.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    a.CollectSubPaths(&b, 0);
    EXPECT_EQ(b.GetSubPathCount(), 0);
    EXPECT_EQ(a.GetSubPath(0)->m_pOwnerList, &a);
}

namespace {

// The list of points must not be empty, as the first one is read unchecked. The caller receives a
// new sub-path to hand on to a list.
CQV_MivoSubPath* SubPathOf(const std::vector<std::pair<double, double>>& pts, bool closed)
{
    auto* sp = new CQV_MivoSubPath();
    sp->MoveTo(pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        sp->LineTo(pts[i].first, pts[i].second);
    if (closed)
        sp->Close();
    return sp;
}

}  // namespace

// Closed outlines match from whichever node they start and in either direction. The comparison is
// by nodes, not by shape: an extra node at (50, 0) on a straight side already makes a difference,
// and so does being open rather than closed.
TEST(PathListDuplicates, MarksOnlyRepeatsOfAnEarlierOutline)
{
    using Pts = std::vector<std::pair<double, double>>;
    const Pts square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* name;
        Pts second;
        bool secondClosed;
        bool duplicate;
    } cases[] = {
        {"the same nodes", square, true, true},
        {"from another node", {{100, 100}, {0, 100}, {0, 0}, {100, 0}}, true, true},
        {"backward", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true, true},
        {"moved by a unit", {{1, 0}, {101, 0}, {101, 100}, {1, 100}}, true, false},
        {"one node more", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, true, false},
        {"open with the same nodes", square, false, false},
    };
    for (const Case& c : cases) {
        CQV_MivoPathList list(nullptr);
        list.AddSubPath(SubPathOf(square, true));
        list.AddSubPath(SubPathOf(c.second, c.secondClosed));
        list.MarkDuplicates();
        // State 2 is also the mark for enclosed sub-paths. The first outline is merely required
        // not to carry it, so its exact state stays unpinned.
        EXPECT_NE(list.GetSubPath(0)->m_State, 2) << c.name << ": the first stays";
        EXPECT_EQ(list.GetSubPath(1)->m_State == 2, c.duplicate) << c.name;
    }
    {
        // Open sub-paths repeat one another forward or backward; every repeat is marked.
        CQV_MivoPathList list(nullptr);
        const Pts line{{0, 0}, {40, 10}, {80, 0}};
        list.AddSubPath(SubPathOf(line, false));
        list.AddSubPath(SubPathOf({{80, 0}, {40, 10}, {0, 0}}, false));
        list.AddSubPath(SubPathOf(line, false));
        // The middle node is one unit off, at y = 11 instead of 10, which is enough not to be a
        // repeat.
        list.AddSubPath(SubPathOf({{0, 0}, {40, 11}, {80, 0}}, false));
        list.MarkDuplicates();
        EXPECT_NE(list.GetSubPath(0)->m_State, 2);
        EXPECT_EQ(list.GetSubPath(1)->m_State, 2);
        EXPECT_EQ(list.GetSubPath(2)->m_State, 2);
        EXPECT_NE(list.GetSubPath(3)->m_State, 2);
    }
    {
        // Curves repeat only with the same control nodes.
        CQV_MivoPathList list(nullptr);
        list.AddCircle(CQV_Rect<double>(0, 0, 50, 50));
        list.AddCircle(CQV_Rect<double>(0, 0, 50, 50));
        list.AddEllipse(CQV_Rect<double>(0, 0, 50, 51));
        list.MarkDuplicates();
        EXPECT_NE(list.GetSubPath(0)->m_State, 2);
        EXPECT_EQ(list.GetSubPath(1)->m_State, 2);
        EXPECT_NE(list.GetSubPath(2)->m_State, 2);
    }
}

// ---- lists that share another list's sub-paths until read

namespace {

// Every value a reader of the list can see, bit for bit.
std::string ListState(const CQV_MivoPathList& list)
{
    std::ostringstream s;
    // Hexadecimal output writes each double exactly, so two texts cannot agree merely because
    // rounding hid a small difference.
    s << std::hexfloat;
    auto rect = [&s](const CQV_Rect<double>& r) { s << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ';'; };
    // On a sharing list this call makes the private copy, so IsShared is false once ListState
    // returns.
    for (const CQV_MivoSubPath* sp : list.SubPaths()) {
        // Pointers are written as the outcome of a comparison, here and for the node owners and
        // links below. Raw addresses would differ between two lists that are otherwise equal.
        s << "sub " << sp->m_State << sp->m_Closed << sp->m_Pierce << sp->m_Provisional << ' '
          << (sp->m_pOwnerList == &list) << ' ';
        rect(sp->m_ControlBounds);
        rect(sp->m_CurveBounds);
        for (const CQV_MivoPoint* p : sp->m_Points)
            s << p->x << ',' << p->y << ',' << p->savedX << ',' << p->savedY << ',' << p->kind << p->nodeType
              << p->active << p->selected << p->handleVisible << (p->owner == sp) << ' ';
        for (size_t i = 0; i < sp->m_Points.size(); ++i) {
            const CQV_MivoPoint* p = sp->m_Points[i];
            s << (p->prev == (i ? sp->m_Points[i - 1] : nullptr))
              << (p->next == (i + 1 < sp->m_Points.size() ? sp->m_Points[i + 1] : nullptr));
        }
    }
    rect(list.m_ControlBounds);
    rect(list.m_CurveBounds);
    s << list.m_EnclosureStale;
    return s.str();
}

CQV_MivoPoint* Node(int kind, double x, double y)
{
    return new CQV_MivoPoint(kind, 0, x, y);
}

// Sub-paths of every shape a bounds walk treats apart: lines, curves, leading control
// nodes, an unfinished curve at the end, only control nodes, and none at all.
std::shared_ptr<CQV_MivoPathList> MixedSource()
{
    auto list = std::make_shared<CQV_MivoPathList>();
    list->AddRect(CQV_Rect<double>(1.5, 2.25, 40, 30));
    list->AddCircle(CQV_Rect<double>(-20, -10, 17, 33));
    auto* lead = new CQV_MivoSubPath();
    lead->AppendPoint(Node(CQV_MivoPoint::kControl, 9, 9));
    lead->AppendPoint(Node(CQV_MivoPoint::kAnchor, 3, 4));
    lead->AppendPoint(Node(CQV_MivoPoint::kControl, 5, 12));
    lead->AppendPoint(Node(CQV_MivoPoint::kControl, 8, -3));
    lead->AppendPoint(Node(CQV_MivoPoint::kAnchor, 11, 4.5));
    lead->AppendPoint(Node(CQV_MivoPoint::kControl, 13, 1));
    lead->UpdateBounds();
    list->AddSubPath(lead);
    auto* controls = new CQV_MivoSubPath();
    controls->AppendPoint(Node(CQV_MivoPoint::kControl, 1, 1));
    controls->AppendPoint(Node(CQV_MivoPoint::kControl, 2, 7));
    list->AddSubPath(controls);
    list->AddSubPath(new CQV_MivoSubPath());
    // These values are set away from those of the other sub-paths so that a copy that loses a
    // flag, a state or a selection shows up in ListState.
    list->GetSubPath(0)->m_Pierce = true;
    list->GetSubPath(1)->m_State = 2;
    list->GetSubPath(1)->GetPoint(2)->selected = true;
    list->SavePositions();
    return list;
}

}  // namespace

// A list sharing a source reads, after any run of mappings, exactly as a list that
// copied the source at once and was mapped the same way; reading makes the copy.
TEST(PathListSharing, ASharedListReadsAsAnExactCopy)
{
    // The first matrix turns without scaling, since 0.8² + 0.6² = 1; the second scales unevenly
    // and mirrors y. A turned box is generally not the box of the turned outline, and mirroring
    // swaps top and bottom, so bounds cannot be had by mapping two corners.
    const double turn[9] = {0.8, 0.6, 0, -0.6, 0.8, 0, 12.5, -3.25, 1};
    const double stretch[9] = {2.5, 0, 0, 0, -0.75, 0, -1, 100, 1};
    const struct {
        const char* name;
        std::vector<const double*> mappings;
    } cases[] = {
        {"unmapped", {}},
        {"turned", {turn}},
        {"turned then stretched", {turn, stretch}},
        {"stretched twice", {stretch, stretch}},
    };
    const std::shared_ptr<CQV_MivoPathList> source = MixedSource();
    const std::string sourceBefore = ListState(*source);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPathList eager, shared;
        eager.CopyExactFrom(*source, 16);
        shared.ShareFrom(source, 16);
        EXPECT_TRUE(shared.IsShared());
        for (const double* m : c.mappings) {
            eager.Transform(m);
            shared.Transform(m);
        }
        // Bounds and counts are there without the copy.
        EXPECT_TRUE(shared.IsShared());
        EXPECT_EQ(shared.GetSubPathCount(), eager.GetSubPathCount());
        EXPECT_EQ(shared.GetPointCount(), eager.GetPointCount());
        EXPECT_EQ(shared.HasGeometry(), eager.HasGeometry());
        // Comparing bytes is stricter than comparing values, as it tells -0.0 from 0.0. These
        // checks must stay ahead of the ListState line, which ends the sharing.
        EXPECT_EQ(std::memcmp(&shared.m_CurveBounds, &eager.m_CurveBounds, sizeof eager.m_CurveBounds), 0);
        EXPECT_EQ(std::memcmp(&shared.m_ControlBounds, &eager.m_ControlBounds, sizeof eager.m_ControlBounds), 0);
        EXPECT_EQ(ListState(shared), ListState(eager));
        EXPECT_FALSE(shared.IsShared());
    }
    EXPECT_EQ(ListState(*source), sourceBefore);
}

// A change to a sharing list goes to its own copy: the source and the other lists that
// share it keep the outline they had.
TEST(PathListSharing, AChangeGoesToTheListsOwnCopy)
{
    const std::shared_ptr<CQV_MivoPathList> source = MixedSource();
    const std::string before = ListState(*source);
    CQV_MivoPathList a, b;
    a.ShareFrom(source, 16);
    b.ShareFrom(source, 16);
    a.Translate(5, 7);
    // Writing through the node needs a private copy by now; otherwise the -99 would appear in the
    // source and in b.
    a.GetSubPath(0)->GetPoint(0)->x = -99;
    EXPECT_FALSE(a.IsShared());
    EXPECT_EQ(source.use_count(), 2);  // this test's and b's
    EXPECT_EQ(ListState(*source), before);
    EXPECT_EQ(ListState(b), before);
    EXPECT_NE(ListState(a), before);
    // Reading b through ListState gave it a copy of its own and released its hold, which leaves
    // this test as the sole holder.
    EXPECT_EQ(source.use_count(), 1);
    // A list that already holds sub-paths takes a copy at once, after its own.
    CQV_MivoPathList c;
    c.AddRect(CQV_Rect<double>(0, 0, 1, 1));
    c.ShareFrom(source, 16);
    EXPECT_FALSE(c.IsShared());
    EXPECT_EQ(c.GetSubPathCount(), 1 + source->GetSubPathCount());
    // Clearing drops the source without copying it.
    CQV_MivoPathList d;
    d.ShareFrom(source, 16);
    d.Clear();
    EXPECT_EQ(d.GetSubPathCount(), 0);
    EXPECT_FALSE(d.IsShared());
    EXPECT_EQ(source.use_count(), 1);
}

// Threads that read one sharing list at once all see the same single copy, and counts
// taken meanwhile are those of the source.
TEST(PathListSharing, ThreadsReadingAtOnceSeeOneCopy)
{
    const std::shared_ptr<CQV_MivoPathList> source = MixedSource();
    const int64_t subPaths = source->GetSubPathCount(), points = source->GetPointCount();
    // A list makes its copy once, so the race exists just at the first read; each round therefore
    // needs a fresh list.
    for (int round = 0; round < 20; ++round) {
        CQV_MivoPathList list;
        list.ShareFrom(source, 16);
        // Every thread writes its own element, and the vectors are read after the joins, so the
        // results need no lock.
        std::vector<const CQV_MivoSubPath*> seen(4);
        std::vector<int64_t> counted(8);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&list, &seen, i] { seen[i] = list.SubPaths().front(); });
        for (size_t i = 0; i < counted.size(); ++i)
            threads.emplace_back([&list, &counted, i] {
                // Odd slots count sub-paths and even slots count points; the check after the joins
                // relies on the same split.
                counted[i] = i % 2 ? list.GetSubPathCount() : list.GetPointCount();
            });
        for (std::thread& t : threads)
            t.join();
        // Equal addresses, not merely equal contents, show that the four readers were given one
        // copy.
        for (const CQV_MivoSubPath* sp : seen)
            EXPECT_EQ(sp, list.GetSubPath(0));
        for (size_t i = 0; i < counted.size(); ++i)
            EXPECT_EQ(counted[i], i % 2 ? subPaths : points);
    }
}
