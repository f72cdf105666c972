#include <gtest/gtest.h>

#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSnapGuides.h"
#include "MivoTestShapes_p.h"

namespace {

// A square in inches with its bounds known, as the page's objects have them.
CQV_MivoObjectShape* BoundSquare(double x, double y, double w, double h)
{
    CQV_MivoObjectShape* s = Mivo_TestSquareInches(x, y, w, h);
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}

// A page of one document, with the program's snap options put back afterwards.
struct GuidesFixture {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;
    QV_SNAP_OPTIONS saved = Mivo_GetSnapOptions();
    GuidesFixture() : page(new CQV_MivoPage(&doc)) { doc.AddPage(page); }
    ~GuidesFixture() { Mivo_GetSnapOptions() = saved; }
    CQV_MivoObject* Square(double x, double y, double w, double h)
    {
        CQV_MivoObject* s = BoundSquare(x, y, w, h);
        page->AddObject(s, 1, nullptr);
        return s;
    }
};

} // namespace

TEST(SnapGuides, GuidesOfThePageObjects)
{
    const struct {
        const char* name;
        bool centres, inside, group, selectOne;
        size_t vertical, horizontal;
    } cases[] = {
        {"one rectangle", false, false, false, false, 2, 2},
        // Both sides and the one centre line each way.
        {"one rectangle with centres", true, false, false, false, 3, 3},
        {"a group of three, recursed", false, true, true, false, 6, 6},
        {"a group of three, as one", false, false, true, false, 2, 2},
        {"a selected rectangle gives none", false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuidesFixture f;
        CQV_MivoObject* first = nullptr;
        if (c.group) {
            auto* group = new CQV_MivoObjectGroup();
            for (int i = 0; i < 3; ++i)
                group->AddChild(BoundSquare(1 + 2 * i, 1, 1, 1));
            group->RecomputeBounds();
            f.page->AddObject(group, 1, nullptr);
        } else {
            first = f.Square(1, 2, 2, 1);
        }
        if (c.selectOne)
            f.page->m_Selection.Add(first, false, false);
        SNAP_GUIDES::SetSnapToCentres(c.centres);
        SNAP_GUIDES::SetSnapInsideGroups(c.inside);
        SNAP_GUIDES& guides = f.page->m_SnapGuides;
        guides.Clear();
        guides.Build(f.page, true);
        EXPECT_EQ(guides.GetVerticalGuides().size(), c.vertical);
        EXPECT_EQ(guides.GetHorizontalGuides().size(), c.horizontal);
        for (const auto& g : guides.GetVerticalGuides())
            EXPECT_FALSE(g->bFlag);
    }
}

TEST(SnapGuides, EqualPositionsPutTheLaterFirstAndPositionsAreTruncated)
{
    GuidesFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(1, 3, 2, 1);
    SNAP_GUIDES::SetSnapToCentres(false);
    SNAP_GUIDES guides;
    guides.Build(f.page, true);
    const SNAP_GUIDE_LIST& v = guides.GetVerticalGuides();
    ASSERT_EQ(v.size(), 4u);
    // Both left sides stand at 96; the later object's guide comes first.
    EXPECT_EQ(v[0]->nPos, 96);
    EXPECT_EQ(v[0]->pObject, b);
    EXPECT_EQ(v[1]->nPos, 96);
    EXPECT_EQ(v[1]->pObject, a);
    EXPECT_EQ(v[2]->nPos, 192);
    EXPECT_EQ(v[3]->nPos, 288);
    // A vertical guide runs along the object's height.
    EXPECT_EQ(v[0]->nFrom, 288);
    EXPECT_EQ(v[0]->nTo, 384);

    SNAP_GUIDES centres;
    SNAP_GUIDES::SetSnapToCentres(true);
    f.Square(0.01, 5, 0.01, 1);  // centre at 1.44 units: cut to 1, not rounded
    centres.Build(f.page, true);
    bool found = false;
    for (const auto& g : centres.GetVerticalGuides())
        found = found || (g->nPos == 1 && g->nFrom == g->nTo);
    EXPECT_TRUE(found);
}

TEST(SnapGuides, ListsKeepTheSelectedAndClearEmptiesBoth)
{
    GuidesFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(4, 1, 1, 1);
    f.page->m_Selection.Add(a, false, false);
    SNAP_GUIDES::SetSnapToCentres(false);
    SNAP_GUIDES& guides = f.page->m_SnapGuides;
    // A list gives the guides of each of its objects, selected or not.
    guides.AddObjects({a, b, nullptr});
    ASSERT_EQ(guides.GetHorizontalGuides().size(), 4u);
    EXPECT_EQ(guides.GetHorizontalGuides()[0]->nFrom, 384);  // b's top, inserted last
    EXPECT_EQ(guides.GetHorizontalGuides()[0]->nTo, 480);
    guides.Clear();
    EXPECT_TRUE(guides.GetVerticalGuides().empty());
    EXPECT_TRUE(guides.GetHorizontalGuides().empty());
    // Hidden objects give nothing to line up with.
    b->m_Visible = false;
    guides.Build(f.page, false);
    EXPECT_EQ(guides.GetVerticalGuides().size(), 2u);
}
