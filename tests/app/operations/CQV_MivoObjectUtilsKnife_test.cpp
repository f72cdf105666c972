/*
 * Cuts shapes on a small page with a straight knife and checks what stays in the page's tree.
 * Except for the last test, each test adds objects to a Page, registers them with
 * CQV_MivoObjectUtilsKnife and calls Cut, which returns how many outlines were cut. A cut object
 * is replaced by a folder holding its pieces, so the checks go through the folder's children; an
 * object that was missed must stay the same pointer. The last test calls the static curve splitter
 * directly, without a page.
 */
#include "app/operations/CQV_MivoObjectUtilsKnife.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/app/operations/CutCropReference.h"

using namespace opstest;

namespace {

// The reference cases give the knife's ends in page units while Cut takes them in units of 96:
// page x = 48 is passed as 0.5.
constexpr double kKnifeUnit = 96.0;

// The two sides of a cut object: the folder's shapes' net areas, sorted.
std::vector<double> SideAreas(CQV_MivoObject* folder)
{
    std::vector<double> a;
    for (CQV_MivoObject* c : folder->m_Children)
        a.push_back(NetArea(c));
    // Sorted so that the result does not depend on which side became the first child; the
    // comparison with c.parts therefore relies on the smaller area standing first there too.
    std::sort(a.begin(), a.end());
    return a;
}

TEST(Knife, RingSplitsIntoTwoPartsMatchingTheReference)
{
    const auto cases = LoadCutCropCases();
    int seen = 0;
    for (const CutCropCase& c : cases) {
        if (c.kind != "knife")
            continue;
        // Counted so that a case file without knife entries fails at the end instead of passing
        // with an empty loop.
        ++seen;
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* ring = page.Add(c.Shape());
        // Measured before the cut, because afterwards the page's child is the folder and no longer
        // the ring.
        const double total = NetArea(ring);
        CQV_MivoObjectUtilsKnife knife;
        knife.AddObject(ring, 0);
        const int64_t n = knife.Cut(c.line[0] / kKnifeUnit, c.line[1] / kKnifeUnit, c.line[2] / kKnifeUnit, c.line[3] / kKnifeUnit);
        EXPECT_EQ(n, 2);  // both outlines of the ring were cut
        ASSERT_EQ(page.root->m_Children.size(), 1u);
        CQV_MivoObject* folder = page.root->m_Children[0];
        EXPECT_EQ(folder->m_Type, kMivoTypeFolder);
        const std::vector<double> areas = SideAreas(folder);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], c.parts[0], 1e-6 * total);
        EXPECT_NEAR(areas[1], c.parts[1], 1e-6 * total);
        EXPECT_NEAR(areas[0] + areas[1], total, 1e-6 * total);
    }
    EXPECT_EQ(seen, 4);
}

TEST(Knife, MissingLineLeavesThePageUnchanged)
{
    Page page;
    CQV_MivoObject* r = page.Add(Rect(0, 0, 96, 96));
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(r, 0);
    // The knife runs from (288, 288) to (384, 480) in page units, clear of the square that ends at
    // 96.
    EXPECT_EQ(knife.Cut(3, 3, 4, 5), 0);
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    EXPECT_EQ(page.root->m_Children[0], r);
    EXPECT_EQ(r->m_PathList.GetSubPathCount(), 1);
}

TEST(Knife, OpenLineCrossedOnceGivesHeadAndTail)
{
    Page page;
    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(2, 0, 48);
    line->m_PathList.LineTo(192, 48);
    line->m_PathList.EndPath(0);
    line->m_PathList.RecomputeBounds();
    line->OnPathsChanged();
    page.Add(line);
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(line, 0);
    // A vertical knife at page x = 96 from y = 0 to 96 meets the line at (96, 48), so the head
    // spans 0 to 96 and the tail 96 to 192.
    EXPECT_EQ(knife.Cut(1, 0, 1, 1), 1);
    CQV_MivoObject* folder = page.root->m_Children[0];
    ASSERT_EQ(folder->m_Children.size(), 2u);
    // Side A (left of the vertical knife) holds the head, side B the tail.
    const CQV_MivoSubPath* head = folder->m_Children[0]->m_PathList.GetSubPath(0);
    const CQV_MivoSubPath* tail = folder->m_Children[1]->m_PathList.GetSubPath(0);
    EXPECT_DOUBLE_EQ(head->GetFirstPoint()->x, 0);
    EXPECT_DOUBLE_EQ(head->GetLastPoint()->x, 96);
    EXPECT_DOUBLE_EQ(tail->GetFirstPoint()->x, 96);
    EXPECT_DOUBLE_EQ(tail->GetLastPoint()->x, 192);
    EXPECT_FALSE(head->IsClosed());
}

TEST(Knife, CurveCrossedTwiceIsSplitInThree)
{
    // A circle is made of cubics: a line through it crosses two of them.
    Page page;
    CQV_MivoObject* c = page.Add(Circle(96, 96, 48));
    const double total = NetArea(c);
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(c, 0);
    // 1.1 is page y = 105.6, which is 9.6 off the centre at 96, so the two sides differ and the
    // strict comparison below can hold. One outline counts once, however often it is crossed.
    EXPECT_EQ(knife.Cut(0, 1.1, 2, 1.1), 1);
    const std::vector<double> areas = SideAreas(page.root->m_Children[0]);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0] + areas[1], total, 1e-3 * total);
    EXPECT_LT(areas[0], areas[1]);
}

TEST(Knife, DegenerateInputNeitherCrashesNorChanges)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    } cases[] = {
        {"zero length knife", 0.5, 0.5, 0.5, 0.5},
        {"not a number", NAN, 0, 1, 1},
        {"infinite", -INFINITY, 0.5, INFINITY, 0.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Page page;
        CQV_MivoObject* r = page.Add(Rect(0, 0, 96, 96));
        page.Add(new CQV_MivoObjectShape());  // an empty shape
        CQV_MivoObjectUtilsKnife knife;
        knife.AddObjects(page.root->m_Children, 0);
        EXPECT_EQ(knife.Cut(k.x1, k.y1, k.x2, k.y2), 0);
        EXPECT_EQ(page.root->m_Children[0], r);
    }
}

TEST(Knife, LockedMemberOfACrossedGroupIsNotCut)
{
    Page page;
    CQV_MivoObject* g = page.Add(Container(kMivoTypeGroup, "G"));
    CQV_MivoObject* a = Rect(0, 0, 96, 96, "A");
    CQV_MivoObject* b = Rect(0, 0, 96, 96, "B");
    // A and B cover the same square, so the knife crosses both; only the lock can explain that B
    // survives as the same object and that Cut returns 1.
    b->m_Locked = true;
    g->AddChild(a);
    g->AddChild(b);
    g->RecomputeBounds();
    CQV_MivoObjectUtilsKnife knife;
    knife.AddObject(g, 0);
    EXPECT_EQ(knife.Cut(0.5, -1, 0.5, 2), 1);
    CQV_MivoObject* folder = page.root->m_Children[0];
    EXPECT_EQ(folder->m_Type, kMivoTypeFolder);
    EXPECT_STREQ(folder->m_Name.GetString(), "G");
    ASSERT_EQ(folder->m_Children.size(), 2u);
    EXPECT_EQ(folder->m_Children[0]->m_Type, kMivoTypeFolder);  // A, cut
    EXPECT_EQ(folder->m_Children[1], b);
}

TEST(Knife, SplitCurveAtSegmentCounts)
{
    // x runs evenly, x = 90t, and y = 180t(1-t)(1-2t), so the curve meets y = 0 at both ends and
    // at the middle. The slightly tilted line of the last case, y = 0.45 - 0.01x, moves the outer
    // two crossings just inside the ends, which makes three cuts and four pieces.
    const CQV_BezierCurve s({0, 0}, {30, 60}, {60, -60}, {90, 0});  // an S crossing y = 0 three times
    struct Case {
        const char* name;
        CQV_Point<double> p, q;
        size_t pieces;
    } cases[] = {
        {"misses", {0, 100}, {90, 100}, 0},
        {"crosses once", {20, -100}, {20, 100}, 2},
        {"crosses three times", {-10, 0.55}, {100, -0.55}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CQV_BezierCurve> out;
        CQV_MivoObjectUtilsKnife::SplitCurveAtSegment(s, c.p, c.q, out);
        // A miss gives no pieces at all, not the whole curve as one piece, so a caller has to keep
        // the original when the list is empty.
        ASSERT_EQ(out.size(), c.pieces);
        for (size_t i = 1; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].m_P0.x, out[i - 1].m_P3.x, 1e-9);
            EXPECT_NEAR(out[i].m_P0.y, out[i - 1].m_P3.y, 1e-9);
        }
    }
}

}  // namespace
