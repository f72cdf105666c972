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
            EXPECT_FALSE(g.bFlag);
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
    EXPECT_EQ(v[0].nPos, 96);
    EXPECT_EQ(v[0].pObject, b);
    EXPECT_EQ(v[1].nPos, 96);
    EXPECT_EQ(v[1].pObject, a);
    EXPECT_EQ(v[2].nPos, 192);
    EXPECT_EQ(v[3].nPos, 288);
    // A vertical guide runs along the object's height.
    EXPECT_EQ(v[0].nFrom, 288);
    EXPECT_EQ(v[0].nTo, 384);

    SNAP_GUIDES centres;
    SNAP_GUIDES::SetSnapToCentres(true);
    f.Square(0.01, 5, 0.01, 1);  // centre at 1.44 units: cut to 1, not rounded
    centres.Build(f.page, true);
    bool found = false;
    for (const auto& g : centres.GetVerticalGuides())
        found = found || (g.nPos == 1 && g.nFrom == g.nTo);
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
    EXPECT_EQ(guides.GetHorizontalGuides()[0].nFrom, 384);  // b's top, inserted last
    EXPECT_EQ(guides.GetHorizontalGuides()[0].nTo, 480);
    guides.Clear();
    EXPECT_TRUE(guides.GetVerticalGuides().empty());
    EXPECT_TRUE(guides.GetHorizontalGuides().empty());
    // Hidden objects give nothing to line up with.
    b->m_Visible = false;
    guides.Build(f.page, false);
    EXPECT_EQ(guides.GetVerticalGuides().size(), 2u);
}

// Guides gathered at once land in the order of inserting them one at a time: equal
// positions latest first, ahead of the guides already kept.
TEST(SnapGuides, BuildingAtOnceKeepsTheOrderOfInsertingOneByOne)
{
    const struct {
        const char* name;
        bool centres, inside;
        double farX;  // a square left of the page there, and one that far to its right
    } cases[] = {{"sides", false, false, -2},
                 {"sides and centres", true, false, -3},
                 {"inside groups", true, true, -2},
                 // Too far apart to be counted into place: sorted.
                 {"far apart", true, false, -500000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuidesFixture f;
        SNAP_GUIDES::SetSnapToCentres(c.centres);
        SNAP_GUIDES::SetSnapInsideGroups(c.inside);
        // A grid of squares on few distinct positions, so that most guides have equals,
        // one of them selected and one hidden, and a group of two.
        std::vector<CQV_MivoObject*> flat;  // what gives guides, in page order
        CQV_MivoObject* selected = nullptr;
        for (int i = 0; i < 40; ++i) {
            CQV_MivoObject* s = f.Square(1 + (i % 4) * 0.5, 1 + (i % 3) * 0.5, 1 + (i % 2) * 0.5, 1);
            if (i == 7)
                selected = s;
            else if (i == 11)
                s->m_Visible = false;
            else
                flat.push_back(s);
        }
        flat.push_back(f.Square(c.farX, 2, 0.5, 0.5));
        flat.push_back(f.Square(-c.farX, 3, 0.5, 0.5));
        auto* group = new CQV_MivoObjectGroup();
        CQV_MivoObject* m1 = BoundSquare(1, 1, 1, 1);
        CQV_MivoObject* m2 = BoundSquare(1.5, 2, 1, 1);
        group->AddChild(m1);
        group->AddChild(m2);
        group->RecomputeBounds();
        f.page->AddObject(group, 1, nullptr);
        if (c.inside) {
            flat.push_back(m1);
            flat.push_back(m2);
        } else {
            flat.push_back(group);
        }
        f.page->m_Selection.Add(selected, false, false);

        SNAP_GUIDES reference;
        auto insertOne = [&](CQV_MivoObject* o) {
            const CQV_Rect<double>& b = o->m_Bounds;
            auto w = [](double v) { return static_cast<int64_t>(v); };
            const int64_t l = w(b.left), t = w(b.top), r = w(b.right), btm = w(b.bottom);
            const int64_t cx = w((b.left + b.right) / 2), cy = w((b.top + b.bottom) / 2);
            reference.InsertVerticalGuide({l, t, btm, o, false});
            reference.InsertVerticalGuide({r, t, btm, o, false});
            if (c.centres)
                reference.InsertVerticalGuide({cx, cy, cy, o, false});
            reference.InsertHorizontalGuide({t, l, r, o, false});
            reference.InsertHorizontalGuide({btm, l, r, o, false});
            if (c.centres)
                reference.InsertHorizontalGuide({cy, cx, cx, o, false});
        };
        for (CQV_MivoObject* o : flat)
            insertOne(o);
        SNAP_GUIDES built;
        built.Build(f.page, true);
        // More added to a store already built go ahead of their equals there.
        insertOne(flat[3]);
        insertOne(flat[0]);
        built.AddObjects({flat[3], flat[0]});
        auto same = [](const SNAP_GUIDE_LIST& a, const SNAP_GUIDE_LIST& b) {
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(a[i].nPos, b[i].nPos);
                EXPECT_EQ(a[i].nFrom, b[i].nFrom);
                EXPECT_EQ(a[i].nTo, b[i].nTo);
                EXPECT_EQ(a[i].pObject, b[i].pObject);
            }
        };
        same(built.GetVerticalGuides(), reference.GetVerticalGuides());
        same(built.GetHorizontalGuides(), reference.GetHorizontalGuides());
    }
}
