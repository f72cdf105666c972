/*
 * Runs boolean operations and merges on small pages of rectangles and circles whose result areas
 * can be worked out by hand. A test fills a Page from back to front, hands objects to an operation
 * object, runs it, then checks the returned shape, the page's child list and in places
 * m_nResultState. The flags decide where the outcome lives: in replace mode it sits in the page
 * and is held by a raw pointer, otherwise the caller receives it and a unique_ptr frees it. The
 * order in which objects are added to the operation may differ from their order on the page, and
 * the two orders decide different things.
 */
#include "app/operations/CQV_MivoObjectUtilsBoolOp.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "app/operations/CQV_MivoObjectUtilsMerge.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// The sources cover x 0 to 20 at height 10, so the union is 200. B is added to the operation first
// and fixes the place, while A lies rearmost of the three on the page and supplies the green fill.
// Three of the four children go and one result comes in, which leaves two.
TEST(BoolOp, UnionOfThreeReplacesTheSourcesAtTheFirstPlace)
{
    Page page;
    CQV_MivoObject* keep = page.Add(Rect(100, 100, 110, 110, "Other"));
    CQV_MivoObject* a = page.Add(Rect(0, 0, 10, 10, "A"));
    CQV_MivoObject* b = page.Add(Rect(5, 0, 15, 10, "B"));
    CQV_MivoObject* c = page.Add(Rect(10, 0, 20, 10, "C"));
    a->m_FillColor = CQV_Color(0.0, 1.0, 0.0);
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects({b, a, c}, 0);
    CQV_MivoObjectShape* r = op.Union(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(page.root->m_Children.size(), 2u);
    EXPECT_EQ(page.root->m_Children[0], keep);
    EXPECT_EQ(page.root->m_Children[1], r);  // where B, the first added, was
    EXPECT_STREQ(r->m_Name.GetString(), "<Union>");
    EXPECT_NEAR(NetArea(r), 200, 1e-6);
    EXPECT_EQ(r->m_FillColor, CQV_Color(0.0, 1.0, 0.0));  // the rearmost source's attributes
}

// The squares in the group overlap by 25, so the group counts as 100 + 100 - 25 = 175, and the
// separate square adds 100. Without kReplace the page still holds both sources, and kKeepName
// names the result G instead of <Union>.
TEST(BoolOp, UnionOfGroupAndShapeKeepsTheSources)
{
    Page page;
    CQV_MivoObject* group = page.Add(Container(kMivoTypeGroup, "G"));
    group->AddChild(Rect(0, 0, 10, 10));
    group->AddChild(Rect(5, 5, 15, 15));
    CQV_MivoObject* third = page.Add(Rect(20, 0, 30, 10));
    // The group's children went in through AddChild and not through Page::Add, so the tree is
    // numbered once it is complete.
    Number(page.root.get());
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects({group, third}, 0);
    std::unique_ptr<CQV_MivoObjectShape> r(op.Union(CQV_MivoObjectUtilsBoolOp::kKeepName, 0.1));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->m_Name.GetString(), "G");
    EXPECT_NEAR(NetArea(r.get()), 175 + 100, 1e-6);
    EXPECT_EQ(page.root->m_Children.size(), 2u);
}

// Two outlines in one shape are still one operand, so Union returns null as it does for an
// operation with no objects, which also reports state 2.
TEST(BoolOp, UnionOfOneShapeIsNothingToUnite)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Rect(0, 0, 10, 10));
    s->m_PathList.AddRect(CQV_Rect<double>(20, 0, 30, 10));
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObject(s.get(), 0);
    EXPECT_EQ(op.Union(0, 0.1), nullptr);
    CQV_MivoObjectUtilsBoolOp none;
    EXPECT_EQ(none.Union(0, 0.1), nullptr);
    EXPECT_EQ(none.m_nResultState, 2);
}

// With three objects the neighbours overlap (0..10, 5..15, 10..20), so it is the count and not a
// lack of geometry that makes the operations refuse. A refusal is null plus state 3, and the page
// keeps its objects even with flag 1.
TEST(BoolOp, TwoObjectOperationsNeedExactlyTwoLeaves)
{
    for (int count : {1, 3}) {
        Page page;
        std::vector<CQV_MivoObject*> objs;
        for (int i = 0; i < count; ++i)
            objs.push_back(page.Add(Rect(i * 5, 0, i * 5 + 10, 10)));
        using Op = CQV_MivoObject* (*)(CQV_MivoObjectUtilsBoolOp&);
        // A lambda converts to a function pointer only if the return types agree. Exclude returns
        // the shape type, so its lambda spells out the base pointer type.
        const Op ops[] = {
            [](CQV_MivoObjectUtilsBoolOp& o) { return o.Intersection(1, 0.1); },
            [](CQV_MivoObjectUtilsBoolOp& o) -> CQV_MivoObject* { return o.Exclude(1, 0.1); },
            [](CQV_MivoObjectUtilsBoolOp& o) { return o.SubtractBackFromFront(1, 0.1); },
            [](CQV_MivoObjectUtilsBoolOp& o) { return o.SubtractFrontFromBack(1, 0.1); },
        };
        // Each run gets its own operation object, so the state read after it cannot be left over
        // from the run before.
        for (Op run : ops) {
            CQV_MivoObjectUtilsBoolOp op;
            op.AddObjects(objs, 0);
            EXPECT_EQ(run(op), nullptr);
            EXPECT_EQ(op.m_nResultState, 3);
            EXPECT_EQ(page.root->m_Children.size(), static_cast<size_t>(count));
        }
    }
}

// One row of the two-square test: the name picks the operation and labels failures, the area is
// what must be left.
struct TwoCase {
    const char* name;
    double area;
};

// The squares share a 5 by 5 corner: the intersection is 25, each difference 100 - 25 = 75, and
// the exclusive area 75 + 75 = 150.
TEST(BoolOp, TwoSquaresGiveClosedFormResults)
{
    // Back (0..10), front (5..15): the front is the later, higher-numbered object.
    const TwoCase cases[] = {{"intersection", 25}, {"exclude", 150}, {"front_minus_back", 75}, {"back_minus_front", 75}};
    for (const TwoCase& c : cases) {
        Page page;
        CQV_MivoObject* back = page.Add(Rect(0, 0, 10, 10, "Back"));
        CQV_MivoObject* front = page.Add(Rect(5, 5, 15, 15, "Front"));
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({front, back}, 0);
        // As a std::string the name is compared by its text; comparing the char pointers would
        // compare addresses.
        const std::string name = c.name;
        CQV_MivoObject* r = nullptr;
        if (name == "intersection")
            r = op.Intersection(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
        else if (name == "exclude")
            r = op.Exclude(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
        else if (name == "front_minus_back")
            r = op.SubtractBackFromFront(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
        else
            r = op.SubtractFrontFromBack(CQV_MivoObjectUtilsBoolOp::kReplace, 0.1);
        ASSERT_NE(r, nullptr) << c.name;
        ASSERT_EQ(page.root->m_Children.size(), 1u) << c.name;
        EXPECT_EQ(page.root->m_Children[0], r) << c.name;
        // The result may be a shape itself or a container around the piece, so the area is taken
        // from the first child when there is one.
        const CQV_MivoObject* shape = r->m_Children.empty() ? r : r->m_Children[0];
        EXPECT_NEAR(NetArea(shape), c.area, 1e-6) << c.name;
    }
}

// The group counts as one operand, yet its members are cut one by one. Left and Right reach into
// the circle of radius 10; Far does not, and its empty piece still holds a place, so child i of
// the result belongs to member i and carries that member's fill.
TEST(BoolOp, IntersectionOfFrontCircleWithBackGroupGivesOnePiecePerMember)
{
    Page page;
    CQV_MivoObject* group = page.Add(Container(kMivoTypeGroup, "Back"));
    group->AddChild(Rect(-20, -5, -5, 5, "Left"));
    group->AddChild(Rect(5, -5, 20, 5, "Right"));
    group->AddChild(Rect(100, 100, 110, 110, "Far"));
    group->m_Children[1]->m_FillColor = CQV_Color(0.0, 0.0, 1.0);
    CQV_MivoObject* circle = page.Add(Circle(0, 0, 10));
    Number(page.root.get());
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects({group, circle}, 0);
    std::unique_ptr<CQV_MivoObject> r(op.Intersection(CQV_MivoObjectUtilsBoolOp::kGroupContainer, 0.1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Type, kMivoTypeGroup);
    EXPECT_STREQ(r->m_Name.GetString(), "<Intersection>");
    ASSERT_EQ(r->m_Children.size(), 3u);
    EXPECT_GT(r->m_Children[0]->GetSubPathCount(), 0);
    EXPECT_EQ(r->m_Children[1]->m_FillColor, CQV_Color(0.0, 0.0, 1.0));
    EXPECT_EQ(r->m_Children[2]->GetSubPathCount(), 0);
}

// Unlike a group, a folder is opened up when it is added: its two squares become two leaves, which
// is the number Exclude needs. The result is 200 - 2 * 25 = 150.
TEST(BoolOp, LayerFolderOfTwoGivesTwoLeaves)
{
    Page page;
    CQV_MivoObject* folder = page.Add(Container(kMivoTypeFolder, "Layer"));
    folder->AddChild(Rect(0, 0, 10, 10));
    folder->AddChild(Rect(5, 5, 15, 15));
    Number(page.root.get());
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObject(folder, 0);
    EXPECT_EQ(op.m_Leaves.size(), 2u);
    std::unique_ptr<CQV_MivoObjectShape> r(op.Exclude(0, 0.1));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(NetArea(r.get()), 150, 1e-6);
}

// The front covers the right half of the back over its full height. What stays of the back's
// outline is the part with x up to 5, left open at the cut and not closed along it.
TEST(BoolOp, LinesFlagLeavesOpenPiecesOfTheBack)
{
    Page page;
    CQV_MivoObject* back = page.Add(Rect(0, 0, 10, 10));
    CQV_MivoObject* front = page.Add(Rect(5, -5, 15, 15));
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects({back, front}, 0);
    std::unique_ptr<CQV_MivoObject> r(op.SubtractFrontFromBack(CQV_MivoObjectUtilsBoolOp::kLines, 0.1));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->m_Children.size(), 1u);
    const CQV_MivoObject* piece = r->m_Children[0];
    ASSERT_GT(piece->GetSubPathCount(), 0);
    for (const CQV_MivoSubPath* sp : piece->m_PathList.SubPaths()) {
        EXPECT_FALSE(sp->m_Closed);
        for (const CQV_MivoPoint* p : sp->m_Points)
            EXPECT_LE(p->x, 5 + 1e-9);
    }
}

// The cutter is passed first and the others are targets. Inside lies wholly within it and
// disappears without a replacement. Partly has area 250 and loses x 5 to 10, which is 50, so 200
// remains in a new object that keeps the name.
TEST(BoolOp, SubtractFromEachInPlaceRemovesAContainedTarget)
{
    Page page;
    CQV_MivoObject* inside = page.Add(Rect(2, 2, 4, 4, "Inside"));
    CQV_MivoObject* partly = page.Add(Rect(5, 0, 30, 10, "Partly"));
    CQV_MivoObject* cutter = page.Add(Rect(0, 0, 10, 10, "Cutter"));
    cutter->m_OrderNumber = 9999999;
    CQV_MivoObjectUtilsBoolOp op;
    op.AddObjects({cutter, inside, partly}, 0);
    // In place, null is also the return of a run that worked, so the outcome has to be read from
    // the page.
    EXPECT_EQ(op.SubtractFromEach(CQV_MivoObjectUtilsBoolOp::kReplace), nullptr);
    ASSERT_EQ(page.root->m_Children.size(), 2u);
    EXPECT_STREQ(page.root->m_Children[0]->m_Name.GetString(), "Partly");
    EXPECT_NE(page.root->m_Children[0], partly);
    EXPECT_NEAR(NetArea(page.root->m_Children[0]), 200, 1e-6);
    EXPECT_EQ(page.root->m_Children[1], cutter);
}

// With flags 0 the pieces come back in a container, one per target in the order added. T1 keeps x
// 10 to 15 after subtraction, and T2 shares x 0 to 5 with the cutter, so both checks expect 50. A
// cutter without a target gives null and state 3.
TEST(BoolOp, SubtractAndIntersectEachKeepTheTargetsWithoutFlagOne)
{
    Page page;
    CQV_MivoObject* t1 = page.Add(Rect(5, 0, 15, 10, "T1"));
    CQV_MivoObject* t2 = page.Add(Rect(-5, 0, 5, 10, "T2"));
    CQV_MivoObject* cutter = page.Add(Rect(0, 0, 10, 10, "Cutter"));
    cutter->m_OrderNumber = 9999999;
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({cutter, t1, t2}, 0);
        std::unique_ptr<CQV_MivoObject> r(op.SubtractFromEach(0));
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->m_Children.size(), 2u);
        EXPECT_STREQ(r->m_Children[0]->m_Name.GetString(), "T1");
        EXPECT_NEAR(NetArea(r->m_Children[0]), 50, 1e-6);
    }
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({cutter, t1, t2}, 0);
        std::unique_ptr<CQV_MivoObject> r(op.IntersectEach(0));
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->m_Children.size(), 2u);
        EXPECT_NEAR(NetArea(r->m_Children[1]), 50, 1e-6);
    }
    EXPECT_EQ(page.root->m_Children.size(), 3u);
    CQV_MivoObjectUtilsBoolOp one;
    one.AddObject(cutter, 0);
    EXPECT_EQ(one.SubtractFromEach(0), nullptr);
    EXPECT_EQ(one.m_nResultState, 3);
}

// A coordinate that is not a number used to reach the clipper and end the program;
// the operation now fails and the page keeps every object untouched.
TEST(BoolOp, NonFiniteOperandLeavesThePageUnchanged)
{
    Page page;
    auto* bad = static_cast<CQV_MivoObjectShape*>(page.Add(Rect(0, 0, 10, 10)));
    CQV_MivoObject* good = page.Add(Rect(5, 5, 15, 15));
    bad->m_PathList.GetSubPath(0)->m_Points[2]->y = std::numeric_limits<double>::quiet_NaN();
    // All six operations run on the same page, so a change made by one would spoil the rounds
    // after it; the size is therefore asserted in every round.
    for (int which = 0; which < 6; ++which) {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({good, bad}, 0);
        CQV_MivoObject* r = nullptr;
        switch (which) {
        case 0: r = op.Union(1, 0.1); break;
        case 1: r = op.Intersection(1, 0.1); break;
        case 2: r = op.Exclude(1, 0.1); break;
        case 3: r = op.SubtractBackFromFront(1, 0.1); break;
        case 4: r = op.SubtractFrontFromBack(1, 0.1); break;
        // Null alone says little for this operation, since it is also returned on success in
        // place; the child checks below settle it.
        default: r = op.SubtractFromEach(1); break;
        }
        EXPECT_EQ(r, nullptr) << which;
        ASSERT_EQ(page.root->m_Children.size(), 2u) << which;
        EXPECT_EQ(page.root->m_Children[0], bad);
        EXPECT_EQ(page.root->m_Children[1], good);
    }
}

// Zero-area outlines once welded into an empty shape that replaced (and deleted)
// the sources; now the operation refuses and the page keeps them.
TEST(BoolOp, ZeroAreaOperandsLeaveThePageUnchanged)
{
    Page page;
    // One rectangle has no height and the other no width, so both have outlines but neither
    // encloses anything.
    CQV_MivoObject* a = page.Add(Rect(0, 0, 10, 0));
    CQV_MivoObject* b = page.Add(Rect(5, 5, 5, 15));
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({a, b}, 0);
        EXPECT_EQ(op.Union(1, 0.1), nullptr);
    }
    {
        CQV_MivoObjectUtilsBoolOp op;
        op.AddObjects({a, b}, 0);
        EXPECT_EQ(op.Exclude(1, 0.1), nullptr);
    }
    ASSERT_EQ(page.root->m_Children.size(), 2u);
    EXPECT_EQ(page.root->m_Children[0], a);
    EXPECT_EQ(page.root->m_Children[1], b);
}

// The circles overlap, so a union would join them into one outline; Merge only collects them and
// keeps two sub-paths. The ids 2 and 1 come out sorted, and flag 1 puts the result in the page in
// place of both sources.
TEST(Merge, KeepsOverlappingOutlinesAsTheyAre)
{
    Page page;
    CQV_MivoObject* a = page.Add(Circle(0, 0, 10));
    CQV_MivoObject* b = page.Add(Circle(5, 0, 10));
    a->m_Ids = {2};
    b->m_Ids = {1};
    CQV_MivoObjectUtilsMerge merge;
    merge.AddObjects({a, b}, 0);
    CQV_MivoObjectShape* r = merge.Merge(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSubPathCount(), 2);
    EXPECT_STREQ(r->m_Name.GetString(), "<Merge>");
    EXPECT_EQ(r->m_Ids, (std::vector<uint32_t>{1, 2}));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    EXPECT_EQ(page.root->m_Children[0], r);
}

TEST(Merge, NoLeafOrNoGeometryGivesNull)
{
    CQV_MivoObjectUtilsMerge none;
    EXPECT_EQ(none.Merge(0), nullptr);
    EXPECT_EQ(none.m_nResultState, 2);
    std::unique_ptr<CQV_MivoObject> empty(new CQV_MivoObjectShape());
    CQV_MivoObjectUtilsMerge merge;
    merge.AddObject(empty.get(), 0);
    // The state is set to 0 by hand so that the check after the call shows what Merge itself
    // leaves there: a leaf without geometry gives null but no error state.
    merge.m_nResultState = 0;
    EXPECT_EQ(merge.Merge(0), nullptr);
    EXPECT_EQ(merge.m_nResultState, 0);
}

}  // namespace

// Fault: in place, a target listed twice or beside its own child was deleted once and
// then reached again.
TEST(BoolOp, SubtractFromEachInPlaceReachesEachTargetOnce)
{
    Page page;
    CQV_MivoObject* inner = nullptr;
    CQV_MivoObject* group = page.AddGroupOfOne("S", &inner);
    CQV_MivoObject* other = page.Add(Rect(20, 0, 30, 10, "T"));
    CQV_MivoObject* cutter = page.Add(Rect(5, -5, 25, 5, "Cutter"));
    Number(page.root.get());
    CQV_MivoObjectUtilsBoolOp op;
    // Five target entries stand for two targets: the group comes twice, once beside its own child,
    // and T comes twice.
    op.AddObjects({cutter, group, inner, other, group, other}, 0);
    op.SubtractFromEach(CQV_MivoObjectUtilsBoolOp::kReplace);
    ASSERT_EQ(page.root->m_Children.size(), 3u);
    // The areas are summed so that the order of the new objects does not matter. T loses its 5 by
    // 5 corner under the cutter and keeps 75, and the same is expected of S.
    double area = 0;
    for (const CQV_MivoObject* c : page.root->m_Children)
        if (c != cutter)
            area += NetArea(c->m_Children.empty() ? c : c->m_Children[0]);
    EXPECT_NEAR(area, 75 + 75, 1e-6);
}
