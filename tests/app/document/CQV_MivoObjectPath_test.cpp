/*
 * Checks the guide that text runs along, first as plain length arithmetic on a shape's path and
 * then inside the group that pairs one text with one shape. Polyline builds the shape, Guide makes
 * it create its guide, and the tests reach that guide through m_pTextPath or, once LinkText has
 * joined the pair, through the text's GetPath. Path coordinates are units of 1/96 inch. Shapes
 * given to a group are released from their unique_ptr first, because the group deletes its
 * children.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"

namespace {

// The first point opens the sub-path and the rest extend it. EndPath must come last, as it
// finishes the sub-path and decides whether a closing side leads back to the start.
std::unique_ptr<CQV_MivoObjectShape> Polyline(std::initializer_list<std::pair<double, double>> pts, bool closed)
{
    auto shape = std::make_unique<CQV_MivoObjectShape>();
    bool first = true;
    for (const auto& p : pts) {
        if (first)
            shape->m_PathList.MoveTo(0, p.first, p.second);
        else
            shape->m_PathList.LineTo(p.first, p.second);
        first = false;
    }
    shape->m_PathList.EndPath(closed ? 1 : 0);
    return shape;
}

CQV_MivoObjectPath* Guide(CQV_MivoObject* shape)
{
    // EXPECT lets the helper go on after a refusal, and the cast gives null for a missing guide,
    // so the caller has to check the result.
    EXPECT_TRUE(shape->CreateTextPath(false));
    return dynamic_cast<CQV_MivoObjectPath*>(shape->m_pTextPath);
}

}  // namespace

TEST(TextPathGuide, PointAtLength)
{
    auto open = Polyline({{0, 0}, {100, 0}}, false);
    auto square = Polyline({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, true);
    struct Case {
        const char* name;
        CQV_MivoObject* shape;
        bool wrap;
        double length;
        double x, y, dirX, dirY;
    };
    // The square's outline is 200 long. Length 130 lies 30 into the third side, from (50,50)
    // towards (0,50), hence (20,50). With wrap, 230 becomes 30 on the first side. Without it the
    // walk stops at 199, one unit before the closing side ends, hence (0,1).
    const Case cases[] = {
        {"start of an open path", open.get(), true, 0, 0, 0, 100, 0},
        {"past the end stops one unit short", open.get(), true, 150, 99, 0, 100, 0},
        {"exactly the end also", open.get(), true, 100, 99, 0, 100, 0},
        {"third side of a square", square.get(), true, 130, 20, 50, 0, 50},
        {"around again with wrap", square.get(), true, 230, 30, 0, 50, 0},
        {"no wrap stops short of the last node", square.get(), false, 230, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CQV_MivoObjectPath* guide = Guide(c.shape);
        ASSERT_NE(guide, nullptr) << c.name;
        guide->m_Wrap = c.wrap;
        CQV_Point<double> pos, dir;
        ASSERT_TRUE(guide->GetPointAtLength(c.length, &pos, &dir)) << c.name;
        EXPECT_NEAR(pos.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(pos.y, c.y, 1e-9) << c.name;
        // The direction is the node the segment runs to, not a unit vector, so it can be compared
        // exactly.
        EXPECT_EQ(dir.x, c.dirX) << c.name;
        EXPECT_EQ(dir.y, c.dirY) << c.name;
    }
}

TEST(TextPathGuide, LengthAtPoint)
{
    auto shape = Polyline({{0, 0}, {100, 0}, {100, 100}}, false);
    CQV_MivoObjectPath* guide = Guide(shape.get());
    double length = -1;
    // The point goes in as inches and the length comes back in units. (103,50) is 3 units beside
    // the second side, which starts at length 100, so the answer is 100 + 50.
    EXPECT_TRUE(guide->GetLengthAtPoint(103 / 96.0, 50 / 96.0, &length));
    EXPECT_NEAR(length, 150, 1e-4);
    // Five units off the line is already too far.
    EXPECT_FALSE(guide->GetLengthAtPoint(50 / 96.0, 5 / 96.0, &length));
}

TEST(TextPathGuide, OnlyForOneSubPath)
{
    auto shape = Polyline({{0, 0}, {10, 0}}, false);
    // A second sub-path leaves no single line for text to follow, so creation is refused and
    // m_pTextPath stays null.
    shape->m_PathList.MoveTo(0, 20, 20);
    shape->m_PathList.LineTo(30, 30);
    shape->m_PathList.EndPath(0);
    EXPECT_FALSE(shape->CreateTextPath(false));
    EXPECT_EQ(shape->m_pTextPath, nullptr);
    CQV_MivoObjectPath empty;
    CQV_Point<double> pos;
    EXPECT_FALSE(empty.GetPointAtLength(0, &pos, nullptr));
    EXPECT_FALSE(empty.SetSource(nullptr));
}

TEST(TextPathGuide, ClosedPathOfNoLengthEndsTheWalk)
{
    // Both nodes coincide, so a lap has length 0 and would never use up the 10 units asked for.
    // The call has to give up instead of circling.
    CQV_MivoObjectPath guide;
    guide.m_PathList.MoveTo(0, 5, 5);
    guide.m_PathList.LineTo(5, 5);
    guide.m_PathList.EndPath(1);
    CQV_Point<double> pos;
    EXPECT_FALSE(guide.GetPointAtLength(10, &pos, nullptr));
}

TEST(TextPathGroup, FitCloneAndFollowTheShape)
{
    CQV_MivoObjectGroupPath group;
    auto* text = new CQV_MivoObjectGroupTextPath();
    CQV_MivoObjectShape* shape = Polyline({{0, 0}, {100, 0}}, false).release();
    group.AddChild(text);
    group.AddChild(shape);
    EXPECT_EQ(group.m_SubKind, 1);
    EXPECT_EQ(group.GetTextChild(), text);
    EXPECT_EQ(group.GetPathChild(), shape);
    // Linking creates the shape's guide, points it back at the text and stores the start length.
    ASSERT_TRUE(group.LinkText(12));
    ASSERT_NE(text->GetPath(), nullptr);
    EXPECT_EQ(text->GetPath(), shape->m_pTextPath);
    EXPECT_EQ(text->GetPath()->m_pText, text);
    EXPECT_EQ(text->GetStartLength(), 12);
    // A negative start is refused and the 12 stays, as the clone's value shows at the end.
    EXPECT_FALSE(text->SetStartLength(-1));

    // the shape's outline changes: the guide follows it
    shape->m_PathList.GetSubPath(0)->m_Points[1]->x = 200;
    shape->m_PathList.UpdateBounds();
    CQV_Point<double> pos;
    // On the old line of 100 units this length would have stopped at x = 99.
    ASSERT_TRUE(text->GetPath()->GetPointAtLength(150, &pos, nullptr));
    EXPECT_NEAR(pos.x, 150, 1e-9);

    std::unique_ptr<CQV_MivoObject> copy(group.Clone(1, 0));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_Children.size(), 2u);
    EXPECT_FALSE(copy->m_Children[0]->IsText());  // the shape comes first in a clone
    auto* copyText = dynamic_cast<CQV_MivoObjectGroupTextPath*>(copy->m_Children[1]);
    ASSERT_NE(copyText, nullptr);
    EXPECT_EQ(copyText->GetPath(), copy->m_Children[0]->m_pTextPath);
    // The clone needs a guide of its own, made from its own shape.
    EXPECT_NE(copyText->GetPath(), text->GetPath());
    EXPECT_EQ(copyText->GetStartLength(), 12);
}

TEST(TextPathGroup, CloneOfAnythingElseIsNull)
{
    // Two shapes and no text: without a full pair there is nothing to clone or link.
    CQV_MivoObjectGroupPath group;
    group.AddChild(Polyline({{0, 0}, {1, 0}}, false).release());
    group.AddChild(Polyline({{0, 0}, {2, 0}}, false).release());
    EXPECT_EQ(group.Clone(1, 0), nullptr);
    EXPECT_FALSE(group.LinkText(0));
}

// Deleting the pair with the text first once left the guide pointing at a freed text.
TEST(TextPathGroup, DeletingThePairInEitherOrder)
{
    for (bool textFirst : {true, false}) {
        auto group = std::make_unique<CQV_MivoObjectGroupPath>();
        auto* text = new CQV_MivoObjectGroupTextPath();
        CQV_MivoObjectShape* shape = Polyline({{0, 0}, {100, 0}}, false).release();
        // The cast gives both branches of the conditional one common pointer type.
        group->AddChild(textFirst ? static_cast<CQV_MivoObject*>(text) : shape);
        group->AddChild(textFirst ? static_cast<CQV_MivoObject*>(shape) : text);
        ASSERT_TRUE(group->LinkText(0));
        group.reset();
    }
}

TEST(TextPathGroup, ComposeWithStoreResetsTheTextTransform)
{
    CQV_MivoObjectGroupPath group;
    auto* text = new CQV_MivoObjectGroupTextPath();
    group.AddChild(text);
    group.AddChild(Polyline({{0, 0}, {100, 0}}, false).release());
    text->m_Transform[6] = 7;
    // Elements 6 and 7 hold the translation, so this moves by 5 in x. Storing passes the shift to
    // the shape, while text and group go back to 0.
    const double shift[9] = {1, 0, 0, 0, 1, 0, 5, 0, 1};
    group.ComposeTransform(shift, kMivoXfStore);
    EXPECT_EQ(text->m_Transform[6], 0);
    EXPECT_EQ(group.m_Transform[6], 0);
    EXPECT_EQ(group.GetPathChild()->m_Transform[6], 5);
}
