/*
 * Checks how guides are sorted into a horizontal and a vertical list, deleted, locked and found
 * near a position. Guides are created with new and handed over through Add, after which the list
 * owns them and the tests keep plain pointers for comparison. Those pointers must stay valid while
 * the list grows and until the guide is deleted.
 */
#include <gtest/gtest.h>

#include "app/document/CQV_MivoGuideline.h"

namespace {

// Type 0 is placed by its y value and any other type by its x value, the same split the list
// makes. The caller owns the guide until it is added.
CQV_MivoGuideline* NewGuide(uint32_t type, double at)
{
    auto* g = new CQV_MivoGuideline();
    g->m_nType = type;
    (type == 0 ? g->m_fY : g->m_fX) = at;
    return g;
}

}  // namespace

TEST(Guideline, NewGuideIsBlueVisibleAndUnlocked)
{
    const CQV_MivoGuideline g;
    EXPECT_EQ(g.m_nType, 0u);
    EXPECT_DOUBLE_EQ(g.m_Color.fRed, 0.0);
    EXPECT_DOUBLE_EQ(g.m_Color.fGreen, 0.0);
    EXPECT_DOUBLE_EQ(g.m_Color.fBlue, 1.0);
    EXPECT_TRUE(g.m_bVisible);
    EXPECT_FALSE(g.m_bLocked);
}

TEST(Guideline, AddSortsByTypeAndKeepsAddresses)
{
    CQV_MivoGuidelineList list;
    EXPECT_FALSE(list.Add(nullptr));
    CQV_MivoGuideline* h = NewGuide(0, 1.0);
    CQV_MivoGuideline* v = NewGuide(1, 2.0);
    CQV_MivoGuideline* odd = NewGuide(7, 3.0);  // any type but 0 is vertical
    ASSERT_TRUE(list.Add(h));
    ASSERT_TRUE(list.Add(v));
    ASSERT_TRUE(list.Add(odd));
    // Fifty copies bring the horizontal list to 51 guides, enough to make growing storage move if
    // guides were stored in one block.
    for (int i = 0; i < 50; ++i)
        list.Add(new CQV_MivoGuideline(*h));
    EXPECT_EQ(list.m_vHorizontal.size(), 51u);
    ASSERT_EQ(list.m_vVertical.size(), 2u);
    // Growing the list does not move the guides a window or the mat holds on to.
    EXPECT_EQ(list.GetHorizontal(0), h);
    EXPECT_EQ(list.GetVertical(1), odd);
    // An index equal to the count and a negative one both answer null.
    EXPECT_EQ(list.GetVertical(2), nullptr);
    EXPECT_EQ(list.GetVertical(-1), nullptr);
}

TEST(Guideline, DeleteOnlyWhatIsInTheListOfItsType)
{
    CQV_MivoGuidelineList list;
    CQV_MivoGuideline* a = NewGuide(0, 1.0);
    CQV_MivoGuideline* b = NewGuide(0, 2.0);
    list.Add(a);
    list.Add(b);
    // The guide about to be deleted is also the one being dragged. Delete has to clear that
    // pointer, or it would point to a freed guide.
    list.m_pDragged = a;
    CQV_MivoGuideline stranger;
    // The stranger is a default guide of type 0 and is searched for among the horizontal ones. It
    // is matched by address, so it is not found and nothing is deleted.
    EXPECT_FALSE(list.Delete(&stranger));
    EXPECT_FALSE(list.Delete(nullptr));
    ASSERT_TRUE(list.Delete(a));
    EXPECT_EQ(list.m_pDragged, nullptr);
    ASSERT_EQ(list.m_vHorizontal.size(), 1u);
    EXPECT_EQ(list.GetHorizontal(0), b);
    EXPECT_DOUBLE_EQ(list.m_vHorizontal[0].m_fY, 2.0);
}

TEST(Guideline, DeleteAllByType)
{
    CQV_MivoGuidelineList list;
    list.Add(NewGuide(0, 1.0));
    list.Add(NewGuide(1, 1.0));
    list.Add(NewGuide(1, 2.0));
    list.DeleteAllVertical();
    EXPECT_EQ(list.m_vHorizontal.size(), 1u);
    EXPECT_TRUE(list.m_vVertical.empty());
    // A vertical guide is put back so that DeleteAll has something to empty in both lists.
    list.Add(NewGuide(1, 1.0));
    list.DeleteAll();
    EXPECT_TRUE(list.m_vHorizontal.empty());
    EXPECT_TRUE(list.m_vVertical.empty());
}

TEST(Guideline, FindTakesTheFirstWithinTwoScreenPixels)
{
    struct Case {
        const char* name;
        double at, zoom;
        int expected;  // index into the guides below, -1 none
    };
    // Guides at 1.0 and 1.0 + 1 pixel at zoom 1, and at 3.0 inches.
    const double pixel = 1.0 / 96.0;
    // Positions are in inches, with 96 pixels to the inch at zoom 1, so the reach is 2 / (96 *
    // zoom). At zoom 2 that is one pixel of document and 1.5 misses; at zoom 0.5 it is four and 3
    // hits. Where two guides are within reach, the order of adding decides, not the distance.
    const Case cases[] = {
        {"on the first", 1.0, 1.0, 0},
        {"between the two close ones: the first added wins", 1.0 + pixel / 2, 1.0, 0},
        {"1.9 pixels past the second, 2.9 past the first", 1.0 + 2.9 * pixel, 1.0, 1},
        {"exactly 2 pixels away is too far", 3.0 + 2 * pixel, 1.0, -1},
        {"zoomed in, 2 pixels are less document", 3.0 + 1.5 * pixel, 2.0, -1},
        {"zoomed out, 2 pixels are more document", 3.0 + 3 * pixel, 0.5, 2},
        {"far from all", 5.0, 1.0, -1},
    };
    // The same table runs for both directions, each with a new list, so the two searches must
    // follow the same rule.
    for (uint32_t type : {0u, 1u}) {
        CQV_MivoGuidelineList list;
        CQV_MivoGuideline* guides[] = {NewGuide(type, 1.0), NewGuide(type, 1.0 + pixel),
                                       NewGuide(type, 3.0)};
        for (CQV_MivoGuideline* g : guides)
            list.Add(g);
        for (const Case& c : cases) {
            CQV_MivoGuideline* found =
                type == 0 ? list.FindHorizontal(c.at, c.zoom) : list.FindVertical(c.at, c.zoom);
            EXPECT_EQ(found, c.expected < 0 ? nullptr : guides[c.expected]) << c.name << ", type " << type;
        }
    }
}

TEST(Guideline, LockAllReachesBothLists)
{
    CQV_MivoGuidelineList list;
    list.Add(NewGuide(0, 1.0));
    list.Add(NewGuide(1, 1.0));
    list.SetLockedAll(true);
    EXPECT_TRUE(list.GetHorizontal(0)->m_bLocked);
    EXPECT_TRUE(list.GetVertical(0)->m_bLocked);
    list.SetLockedAll(false);
    EXPECT_FALSE(list.GetHorizontal(0)->m_bLocked);
    EXPECT_FALSE(list.GetVertical(0)->m_bLocked);
}
