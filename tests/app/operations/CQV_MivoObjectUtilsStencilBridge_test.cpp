/*
 * Draws a bar across shapes on a page and checks that it cuts a gap through them or welds them
 * together. Bridge takes the ends and width of the bar in inches, at 96 units to the inch, and
 * returns how many listed objects it touched. Touched shapes are replaced on the page, so results
 * are read from the page again and not through the old pointers.
 */
#include "app/operations/CQV_MivoObjectUtilsStencilBridge.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoPage.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// A 192 square with a 96 square hole from 48 to 144, which leaves a wall 48 thick all round. The
// hole is added by hand, so the bounds are recomputed before the shape is used.
CQV_MivoObjectShape* BridgeRing()
{
    auto* s = Rect(0, 0, 192, 192, "Ring");
    s->m_PathList.MoveTo(2, 48, 48);
    s->m_PathList.LineTo(48, 144);
    s->m_PathList.LineTo(144, 144);
    s->m_PathList.LineTo(144, 48);
    s->m_PathList.EndPath(1);
    s->RecomputeBounds();
    return s;
}

TEST(StencilBridge, NegativeBarOpensAGapThroughBothOutlines)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* ring = BridgeRing();
    ring->m_FillColor = CQV_Color(0.0, 1.0, 0.0);
    page.m_pRoot->AddChild(ring);
    CQV_MivoObjectUtilsStencilBridge bridge;
    bridge.AddObject(ring, 0);
    // The bar runs down x = 96 from y = -24 to 216 and is 24 wide. It passes both ends of the ring
    // by 24, so it cuts through the upper and lower walls completely.
    EXPECT_EQ(bridge.Bridge(&page, 1, -0.25, 1, 2.25, true, 0.25), 1);
    ASSERT_EQ(page.m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* r = page.m_pRoot->m_Children[0];
    // The ring (192^2 - 96^2) less the two 24 x 48 pieces under the bar.
    EXPECT_NEAR(NetArea(r), 192.0 * 192 - 96.0 * 96 - 2 * 24 * 48, 30);
    EXPECT_TRUE(r->m_FillColor == CQV_Color(0.0, 1.0, 0.0));
}

TEST(StencilBridge, WeldJoinsTwoPartsWithTheBar)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* a = Rect(0, 0, 48, 48, "A");
    CQV_MivoObject* b = Rect(96, 0, 144, 48, "B");
    CQV_MivoObject* far = Rect(500, 500, 510, 510, "Far");
    page.m_pRoot->AddChild(a);
    page.m_pRoot->AddChild(b);
    page.m_pRoot->AddChild(far);
    CQV_MivoObjectUtilsStencilBridge bridge;
    bridge.AddObjects({a, b, far}, 0);
    // In units the bar spans x 24 to 120 and y 12 to 36, starting inside A and ending inside B. It
    // adds 48 * 24 = 1152 where it crosses the gap. Far is not touched and keeps its pointer,
    // while A and B become one shape behind it.
    EXPECT_EQ(bridge.Bridge(&page, 0.25, 0.25, 1.25, 0.25, false, 0.25), 2);
    ASSERT_EQ(page.m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(page.m_pRoot->m_Children[0], far);
    EXPECT_NEAR(NetArea(page.m_pRoot->m_Children[1]), 2 * 48.0 * 48 + 48.0 * 24, 30);
}

TEST(StencilBridge, NothingTouchedOrDegenerateLineChangesNothing)
{
    struct Case {
        const char* name;
        // 5 inches is 480 units, well beyond the 48 wide square. The zero-length line at 0.2 inch,
        // 19.2 units, lies inside it, so that case is turned down for its length and not for
        // missing.
        double x1, y1, x2, y2, width;
        bool negative;
    } cases[] = {
        {"misses", 5, 5, 6, 6, 0.25, true},
        {"misses, weld", 5, 5, 6, 6, 0.25, false},
        {"zero length", 0.2, 0.2, 0.2, 0.2, 0.25, true},
        {"zero width", 0, 0.2, 1, 0.2, 0, true},
        {"not a number", NAN, 0.2, 1, 0.2, 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPage page(nullptr);
        CQV_MivoObject* a = Rect(0, 0, 48, 48, "A");
        page.m_pRoot->AddChild(a);
        CQV_MivoObjectUtilsStencilBridge bridge;
        bridge.AddObject(a, 0);
        EXPECT_EQ(bridge.Bridge(&page, c.x1, c.y1, c.x2, c.y2, c.negative, c.width), 0);
        ASSERT_EQ(page.m_pRoot->m_Children.size(), 1u);
        EXPECT_EQ(page.m_pRoot->m_Children[0], a);
    }
}

TEST(StencilBridge, BarInsideAShapeStillTouchesIt)
{
    CQV_MivoObjectShape* big = Rect(0, 0, 960, 960);
    std::unique_ptr<CQV_MivoObjectShape> bar(
        CQV_MivoObjectUtilsStencilBridge::BuildBar({100, 100}, {200, 100}, 10));
    // The bar lies wholly inside the square and no outlines cross, so a check for crossing edges
    // alone would not find the contact.
    EXPECT_TRUE(CQV_MivoObjectUtilsStencilBridge::Touches(big, bar.get()));
    // The square never joined a page, so nothing else frees it.
    delete big;
}

}  // namespace
