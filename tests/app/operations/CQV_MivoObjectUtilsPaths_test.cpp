// Convert to paths, joining, double-line removal, the simplifier and the fills.
#include <memory>

#include <gtest/gtest.h>

#include "app/operations/CQV_MivoObjectUtilsFill.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"
#include "app/operations/CQV_MivoObjectUtilsPathSegmentJoin.h"
#include "app/operations/CQV_MivoObjectUtilsRemoveDoubleLines.h"
#include "app/operations/CQV_MivoObjectUtilsSimplify.h"
#include "app/geometry/QV_CurveFitter.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// Makes an open sub-path of two nodes, the smallest piece the join tests can chain. Bounds are not
// computed here.
CQV_MivoObjectShape* Line(double x1, double y1, double x2, double y2, const char* name = "Line")
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.MoveTo(0, x1, y1);
    s->m_PathList.LineTo(x2, y2);
    s->m_PathList.EndPath(0);
    s->SetName(name);
    return s;
}

// Copies the coordinates of every stored point, so on a curved sub-path the control nodes would be
// listed too. The tests use it on straight lines, where each entry is a corner or an end.
std::vector<CQV_Point<double>> Nodes(const CQV_MivoSubPath* sp)
{
    std::vector<CQV_Point<double>> out;
    for (const CQV_MivoPoint* p : sp->m_Points)
        out.emplace_back(p->x, p->y);
    return out;
}

// ---------------------------------------------------------------- convert to paths

TEST(ConvertPath, GroupIsRebuiltAroundConvertedMembers)
{
    Page page;
    CQV_MivoObject* group = page.Add(Container(kMivoTypeGroup, "G"));
    CQV_MivoObject* shape = Rect(0, 0, 10, 10, "S");
    shape->m_Ids = {3};
    group->AddChild(shape);
    CQV_MivoObject* image = Container(kMivoTypeImage, "I");
    group->AddChild(image);
    CQV_MivoObjectUtilsPath convert;
    convert.AddObject(group, 0);
    ASSERT_TRUE(convert.ConvertAll(0));
    // Only the shape and the group count as converted, the child before its parent. The image is
    // carried over as it is and gets no entry.
    ASSERT_EQ(convert.m_Converted.size(), 2u);
    CQV_MivoObject* newShape = convert.m_Converted[0];
    CQV_MivoObject* newGroup = convert.m_Converted[1];
    EXPECT_EQ(page.root->m_Children[0], newGroup);
    EXPECT_STREQ(newGroup->m_Name.GetString(), "G");
    ASSERT_EQ(newGroup->m_Children.size(), 2u);
    EXPECT_EQ(newGroup->m_Children[0], newShape);
    // The same image pointer must turn up in the new group: it is moved across, not copied, and
    // keeps its place after the shape.
    EXPECT_EQ(newGroup->m_Children[1], image);
    EXPECT_STREQ(newShape->m_Name.GetString(), "S");
    EXPECT_EQ(newShape->m_Ids, (std::vector<uint32_t>{3}));
    EXPECT_EQ(newShape->GetSubPathCount(), 1);
}

TEST(ConvertPath, TextBecomesGroupOrFolderOfGlyphShapes)
{
    // Flag 0 asks for a group and flag 1 for a folder. The glyph shapes inside are the same either
    // way.
    for (int flags : {0, 1}) {
        Page page;
        CQV_MivoObject* text = page.Add(Container(kMivoTypeText, "Hi"));
        text->m_FillColor = CQV_Color(1.0, 0.0, 0.0);
        for (int i = 0; i < 2; ++i) {
            CQV_MivoObject* glyph = Container(kMivoTypeGlyph, "g");
            glyph->m_PathList.AddRect(CQV_Rect<double>(i * 10, 0, i * 10 + 8, 8));
            glyph->m_FillColor = CQV_Color(1.0, 0.0, 0.0);  // a text reports its glyphs' common fill
            text->AddChild(glyph);
        }
        CQV_MivoObjectUtilsPath convert;
        convert.AddObject(text, 0);
        ASSERT_TRUE(convert.ConvertAll(flags));
        const CQV_MivoObject* r = page.root->m_Children[0];
        EXPECT_EQ(r->m_Type, flags ? kMivoTypeFolder : kMivoTypeGroup);
        ASSERT_EQ(r->m_Children.size(), 2u);
        for (const CQV_MivoObject* s : r->m_Children) {
            EXPECT_EQ(s->m_Type, kMivoTypeShape);
            EXPECT_EQ(s->m_FillColor, CQV_Color(1.0, 0.0, 0.0));
        }
    }
}

TEST(ConvertPath, DashedShapeBecomesItsDashPieces)
{
    CQV_MivoStroke style;
    // Five on and five off, with the other eight entries zero. On the 12 unit line below this
    // gives dashes from 0 to 5 and from 10 to 12, hence two sub-paths.
    const double lengths[10] = {5, 5};
    style.Set(lengths);
    // A style without dash lengths has to behave like no style at all and leave the line in one
    // piece.
    CQV_MivoStroke solid;
    struct Case {
        const char* name;
        CQV_MivoStroke* style;
        int64_t subPaths;
    };
    const Case cases[] = {{"dashed", &style, 2}, {"solid style", &solid, 1}, {"no style", nullptr, 1}};
    for (const Case& c : cases) {
        Page page;
        auto* line = new CQV_MivoObjectShape();
        line->m_PathList.MoveTo(0, 0, 0);
        line->m_PathList.LineTo(12, 0);
        line->m_PathList.EndPath(0);
        line->m_pLineStyle = c.style;
        page.Add(line);
        CQV_MivoObjectUtilsPath convert;
        ASSERT_TRUE(convert.ConvertObject(line, 0)) << c.name;
        // Read back through the page, because conversion puts a new object in the place of the old
        // one and line may no longer be used.
        const CQV_MivoObject* r = page.root->m_Children[0];
        EXPECT_EQ(r->GetSubPathCount(), c.subPaths) << c.name;
        // The dashes are now real geometry, so a style left on the result would dash them a second
        // time.
        if (c.style == &style) {
            EXPECT_EQ(r->m_pLineStyle, nullptr) << c.name;
        }
    }
}

TEST(ConvertPath, OtherTypesStay)
{
    Page page;
    CQV_MivoObject* odd = page.Add(Container(kMivoTypeRhinestone, "R"));
    CQV_MivoObjectUtilsPath convert;
    EXPECT_FALSE(convert.ConvertObject(odd, 0));
    EXPECT_EQ(page.root->m_Children[0], odd);
    // A rectangle is a type that converts, but this one hangs in no page, so there is no parent in
    // which to swap the result. The refusal leaves it with its unique_ptr.
    std::unique_ptr<CQV_MivoObject> loose(Rect(0, 0, 1, 1));
    EXPECT_FALSE(convert.ConvertObject(loose.get(), 0));
}

// ---------------------------------------------------------------- join

TEST(Join, EndsThatMeetChainAcrossObjects)
{
    Page page;
    CQV_MivoObject* a = page.Add(Line(0, 0, 10, 0, "A"));
    // The gap is 0.5 across and 0.3 down, which is inside the joining window of 0.8.
    CQV_MivoObject* b = page.Add(Line(10.5, 0.3, 20, 0, "B"));
    CQV_MivoObjectUtilsPathSegmentJoin join;
    join.AddObjects({a, b}, 0);
    // The return value is 0 although two lines became one, so it is no count of joins. The page
    // shows what happened.
    EXPECT_EQ(join.Join(), 0);
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    EXPECT_EQ(page.root->m_Children[0], a);
    ASSERT_EQ(a->GetSubPathCount(), 1);
    const std::vector<CQV_Point<double>> n = Nodes(a->m_PathList.GetSubPath(0));
    // Two lines of two nodes make three, as the ends that meet merge into one. That node keeps the
    // x of the first line, 10 and not 10.5.
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[1].x, 10);
    EXPECT_EQ(n[2].x, 20);
}

TEST(Join, WindowIsStrictlyBelowPointEight)
{
    // A gap of 0.8 leaves both objects in the page, while 0.79 merges them into one.
    struct Case {
        double gap;
        size_t objects;
    } cases[] = {{0.8, 2}, {0.79, 1}};
    for (const Case& c : cases) {
        Page page;
        CQV_MivoObject* a = page.Add(Line(0, 0, 10, 0));
        CQV_MivoObject* b = page.Add(Line(10 + c.gap, 0, 20, 0));
        CQV_MivoObjectUtilsPathSegmentJoin join;
        join.AddObjects({a, b}, 0);
        join.Join();
        EXPECT_EQ(page.root->m_Children.size(), c.objects) << c.gap;
    }
}

// Both cases describe the same circle of radius 10. Reversed halves both run from left to right,
// so start meets start and one of them has to be turned round. Forward halves run on from each
// other, the bottom one starting at (10, 0) where the top one ends. Only the reversed pair comes
// out flagged as closed.
TEST(Join, ReversedHalvesCloseAndForwardHalvesStayOpen)
{
    struct Case {
        const char* name;
        bool reversed;
        bool closed;
    } cases[] = {{"rule3", true, true}, {"rule1", false, false}};
    for (const Case& c : cases) {
        Page page;
        auto* top = new CQV_MivoObjectShape();
        top->m_PathList.MoveTo(0, -10, 0);
        // A quarter circle of radius 10 needs handles of about 5.52, so 5.5 comes close enough for
        // the area check below.
        top->m_PathList.CurveTo(-10, -5.5, -5.5, -10, 0, -10);
        top->m_PathList.CurveTo(5.5, -10, 10, -5.5, 10, 0);
        top->m_PathList.EndPath(0);
        auto* bottom = new CQV_MivoObjectShape();
        if (c.reversed) {
            bottom->m_PathList.MoveTo(0, -10, 0);
            bottom->m_PathList.CurveTo(-10, 5.5, -5.5, 10, 0, 10);
            bottom->m_PathList.CurveTo(5.5, 10, 10, 5.5, 10, 0);
        } else {
            bottom->m_PathList.MoveTo(0, 10, 0);
            bottom->m_PathList.CurveTo(10, 5.5, 5.5, 10, 0, 10);
            bottom->m_PathList.CurveTo(-5.5, 10, -10, 5.5, -10, 0);
        }
        bottom->m_PathList.EndPath(0);
        page.Add(top);
        page.Add(bottom);
        CQV_MivoObjectUtilsPathSegmentJoin join;
        join.AddObjects({top, bottom}, 0);
        join.Join();
        ASSERT_EQ(page.root->m_Children.size(), 1u) << c.name;
        const CQV_MivoSubPath* sp = top->m_PathList.GetSubPath(0);
        EXPECT_EQ(sp->m_Closed, c.closed) << c.name;
        // Control nodes kept in curve order: the outline is still a circle.
        EXPECT_NEAR(std::fabs(SignedArea(sp)), M_PI * 100, 2) << c.name;
    }
}

TEST(Join, SingleObjectAndClosedOrShortSubPathsTakeNoPart)
{
    Page page;
    auto* s = Line(0, 0, 10, 0);
    // The second sub-path starts at (10, 0), exactly where the first one ends. They would join if
    // they belonged to two objects, but a single object is left alone.
    s->m_PathList.MoveTo(0, 10, 0);
    s->m_PathList.LineTo(20, 0);
    s->m_PathList.EndPath(0);
    page.Add(s);
    CQV_MivoObjectUtilsPathSegmentJoin single;
    single.AddObject(s, 0);
    single.Join();
    EXPECT_EQ(s->GetSubPathCount(), 2);
    CQV_MivoObject* closed = page.Add(Rect(20, 0, 30, 10));
    CQV_MivoObjectUtilsPathSegmentJoin two;
    // The line starts on the corner (20, 0) of the rectangle, yet a closed outline has no free end
    // to offer. All three objects stay in the page.
    two.AddObjects({closed, page.Add(Line(20, 0, 25, -5))}, 0);
    two.Join();
    EXPECT_EQ(page.root->m_Children.size(), 3u);
}

TEST(Join, ThreePiecesChainInOnePassIntoTheLastOwner)
{
    Page page;
    CQV_MivoObject* a = page.Add(Line(0, 0, 10, 0, "A"));
    CQV_MivoObject* c = page.Add(Line(20, 0, 30, 0, "C"));
    CQV_MivoObject* b = page.Add(Line(10, 0, 20, 0, "B"));
    CQV_MivoObjectUtilsPathSegmentJoin join;
    // The list order matters: A and C do not touch, and B, which bridges them, comes last.
    join.AddObjects({a, c, b}, 0);
    std::vector<CQV_MivoObject*> leaves = {a, c, b};
    // JoinPass is called directly to show that one pass makes both joins, and unlike Join it
    // returns their number.
    EXPECT_EQ(join.JoinPass(leaves), 2);
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    // The chain ends up in C, the owner of the last piece, although A was listed first.
    EXPECT_EQ(page.root->m_Children[0], c);
    const std::vector<CQV_Point<double>> n = Nodes(c->m_PathList.GetSubPath(0));
    // Three lines have six ends, and two pairs of them merge, which leaves nodes at 0, 10, 20 and
    // 30.
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n.front().x, 0);
    EXPECT_EQ(n.back().x, 30);
    CQV_MivoObjectUtilsPathSegmentUnjoin unjoin;
    unjoin.AddObject(c, 0);
    EXPECT_TRUE(unjoin.Unjoin());
}

// ---------------------------------------------------------------- double lines

TEST(RemoveDoubleLines, NarrowerOfTwoNearOutlinesGoes)
{
    // The second outline lies 1 unit inside the first on each side, within the tolerance of 2, and
    // is 38 wide against 40, so it is the one to go. The third is far from both and stays.
    std::unique_ptr<CQV_MivoObjectShape> ring(Rect(0, 0, 40, 40));
    ring->m_PathList.AddRect(CQV_Rect<double>(1, 1, 39, 39));
    ring->m_PathList.AddRect(CQV_Rect<double>(100, 0, 110, 10));
    CQV_MivoObjectUtilsRemoveDoubleLines op;
    op.AddObject(ring.get(), 0);
    ASSERT_TRUE(op.Remove(2));
    ASSERT_EQ(ring->GetSubPathCount(), 2);
    EXPECT_EQ(Extent(ring->m_PathList.GetSubPath(0)).right, 40);
    EXPECT_EQ(Extent(ring->m_PathList.GetSubPath(1)).left, 100);
    EXPECT_FALSE(op.RemoveFromObject(nullptr));
}

TEST(RemoveDoubleLines, ZeroToleranceNeedsIdenticalBoundsAndThreeLeaveOne)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Rect(0, 0, 10, 10));
    // Only the bottom edge differs, by 0.5, and that is enough to keep both outlines at zero
    // tolerance.
    s->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10.5));
    CQV_MivoObjectUtilsRemoveDoubleLines exact;
    exact.AddObject(s.get(), 0);
    exact.Remove(0);
    EXPECT_EQ(s->GetSubPathCount(), 2);
    // The three outlines now differ from one another by at most 0.5, so a tolerance of 1 has to
    // reduce them to one and not stop after the first pair.
    s->m_PathList.AddRect(CQV_Rect<double>(0, 0.2, 10, 10.2));
    CQV_MivoObjectUtilsRemoveDoubleLines loose;
    loose.AddObject(s.get(), 0);
    loose.Remove(1);
    EXPECT_EQ(s->GetSubPathCount(), 1);
}

// ---------------------------------------------------------------- simplifier

TEST(Simplifier, RefitsMembersButNotPathObjects)
{
    std::unique_ptr<CQV_MivoObject> group(Container(kMivoTypeGroup, "G"));
    auto* dense = new CQV_MivoObjectShape();
    dense->m_PathList.MoveTo(0, 0, 0);
    // Adds 200 nodes on one straight line, 201 with the start, which a fit can replace with very
    // few.
    for (int i = 1; i <= 200; ++i)
        dense->m_PathList.LineTo(i * 0.5, 0);
    dense->m_PathList.EndPath(0);
    group->AddChild(dense);
    CQV_MivoObject* path = Container(kMivoTypePath, "P");
    path->m_PathList.AddRect(CQV_Rect<double>(0, 0, 1, 1));
    group->AddChild(path);
    QV_PATH_SIMPLIFIER simplifier;
    simplifier.Run({group.get()}, 0, nullptr, 0.1);
    // Only the shape inside the group is paired with a refitted copy. The path object is passed
    // over, although it is a member of the same group.
    ASSERT_EQ(simplifier.m_Pairs.size(), 1u);
    EXPECT_EQ(simplifier.m_Pairs[0]->pSource, dense);
    EXPECT_EQ(dense->m_PathList.GetSubPath(0)->GetPointCount(), 201);  // replace off
    EXPECT_LT(simplifier.m_Pairs[0]->pCopy->m_PathList.GetSubPath(0)->GetPointCount(), 10);
    // The second argument now asks for replacement, so the refitted outline goes into the source
    // itself and not just into the copy.
    simplifier.Run({group.get()}, 1, nullptr, 0.1);
    EXPECT_LT(dense->m_PathList.GetSubPath(0)->GetPointCount(), 10);
    // Still the five points of a rectangle, four corners and the closing one, after both runs.
    EXPECT_EQ(path->m_PathList.GetSubPath(0)->GetPointCount(), 5);
}

TEST(Simplifier, EmptyObjectGetsAnEmptyCopy)
{
    std::unique_ptr<CQV_MivoObject> empty(new CQV_MivoObjectShape());
    QV_PATH_SIMPLIFIER simplifier;
    simplifier.Run({empty.get()}, 1, nullptr, 0.1);
    // An object without sub-paths is not skipped: it gets a copy, which is empty as well.
    ASSERT_EQ(simplifier.m_Copies.size(), 1u);
    EXPECT_EQ(simplifier.m_Copies[0]->GetSubPathCount(), 0);
    EXPECT_EQ(Mivo_RefitObject(nullptr, 0.1), nullptr);
}

TEST(Simplifier, FitterBuildsASubPathFromNodes)
{
    std::vector<CQV_MivoPoint*> nodes;
    for (int i = 0; i <= 20; ++i)
        nodes.push_back(new CQV_MivoPoint(0, 0, i, 0));
    QV_CURVE_FITTER fitter;
    std::unique_ptr<CQV_MivoSubPath> sp(Mivo_FitSubPath(fitter, nodes, 0.2));
    ASSERT_NE(sp, nullptr);
    // The 21 nodes lie on a straight line, so the two ends are enough.
    EXPECT_EQ(sp->GetPointCount(), 2);
    // The fitted sub-path has its own points, so the input nodes remain the test's to free. The
    // call after this one relies on the vector holding no nodes any more, and a fit of nothing is
    // null.
    FreePointList(nodes);
    EXPECT_EQ(Mivo_FitSubPath(fitter, nodes, 0.2), nullptr);
}

// ---------------------------------------------------------------- fills

TEST(LineFill, HatchCoversTheBoundsAtFortyFiveDegrees)
{
    std::unique_ptr<CQV_MivoObject> s(Rect(0, 0, 50, 30));
    CQV_MivoObjectUtilsLineFill fill;
    fill.AddObject(s.get(), 0);
    EXPECT_TRUE(fill.Fill());
    ASSERT_NE(fill.m_pHatch, nullptr);
    EXPECT_GT(fill.m_pHatch->GetSubPathCount(), 100);
    // TakeHatch hands the hatch to the caller and clears the member, so the shape has one owner
    // and is not deleted twice.
    std::unique_ptr<CQV_MivoObjectShape> hatch(fill.TakeHatch());
    EXPECT_EQ(fill.m_pHatch, nullptr);
    CQV_MivoObjectUtilsStitchFill stitch;
    // With no object added there is nothing to fill, and Fill reports false.
    EXPECT_FALSE(stitch.Fill());
    stitch.AddObject(s.get(), 0);
    EXPECT_TRUE(stitch.Fill());
}

}  // namespace

// Fault: an object listed twice or beside its own child was converted, deleted, and
// then reached again.
TEST(ConvertPath, ObjectListedTwiceIsConvertedOnce)
{
    Page page;
    CQV_MivoObject* inner = nullptr;
    CQV_MivoObject* group = page.AddGroupOfOne("S", &inner);
    CQV_MivoObjectUtilsPath convert;
    // Converting the group already takes care of inner, so the second and third entries must add
    // nothing to the result.
    convert.AddObjects({group, inner, group}, 0);
    ASSERT_TRUE(convert.ConvertAll(0));
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    const CQV_MivoObject* r = page.root->m_Children[0];
    ASSERT_EQ(r->m_Children.size(), 1u);
    EXPECT_STREQ(r->m_Children[0]->m_Name.GetString(), "S");
}

// Fault: a line listed twice, or inside a listed group, was joined to itself and its
// path freed while still in use.
TEST(Join, ObjectListedTwiceJoinsOnce)
{
    // The lists passed to Join are A, B, A in the first case and G, B, A in the second, where A is
    // reached once through its group and once by itself.
    struct Case {
        const char* name;
        bool inGroup;
    } cases[] = {{"listed twice", false}, {"beside its group", true}};
    for (const Case& c : cases) {
        Page page;
        CQV_MivoObject* a = Line(0, 0, 10, 0, "A");
        CQV_MivoObject* holder = a;
        if (c.inGroup) {
            holder = Container(kMivoTypeGroup, "G");
            holder->AddChild(a);
        }
        page.Add(holder);
        CQV_MivoObject* b = page.Add(Line(10.5, 0.3, 20, 0, "B"));
        CQV_MivoObjectUtilsPathSegmentJoin join;
        join.AddObjects({holder, b, a}, 0);
        EXPECT_EQ(join.Join(), 0) << c.name;
        ASSERT_EQ(a->m_PathList.GetSubPathCount(), 1) << c.name;
        // Three nodes mean a single join of two lines with two nodes each. The result stays in A,
        // even when A sits inside the group.
        EXPECT_EQ(a->m_PathList.GetSubPath(0)->GetPointCount(), 3) << c.name;
    }
}
