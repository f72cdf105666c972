// The mat's grid index after objects move: a few moved objects are kept beside the grid
// instead of making it again, and every query still finds exactly the units whose box
// meets the rectangle, in paint order, as a brute-force scan of the boxes does and as
// an index made afresh does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/canvas/CQV_MivoMatSceneIndex.h"

namespace mat_scene_index_moves {

// A page root of count squares, a quarter inch each, in rows over a twelve-inch mat.
std::unique_ptr<CQV_MivoObjectGroup> MakeRoot(int count)
{
    auto root = std::make_unique<CQV_MivoObjectGroup>();
    const int columns = 100;
    for (int i = 0; i < count; ++i) {
        auto* s = new CQV_MivoObjectShape();
        const double x = 10 + (i % columns) * 11.0, y = 10 + (i / columns) * 11.0;
        s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 8, y + 8));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        root->AddChild(s);
    }
    root->UpdateBounds();
    return root;
}

std::vector<uint32_t> BruteForce(const CQV_MivoMatSceneIndex& index, const CQV_Rect<double>& r)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < index.Units().size(); ++i) {
        const CQV_Rect<double>& u = index.Units()[i].box;
        if (u.left <= r.right && u.right >= r.left && u.top <= r.bottom && u.bottom >= r.top)
            out.push_back(i);
    }
    return out;
}

// Probes over the page: small ones all over it, the places objects left and took,
// and some beyond the page's edge.
std::vector<CQV_Rect<double>> Probes(std::mt19937& rng, const std::vector<CQV_Rect<double>>& changed)
{
    std::uniform_real_distribution<double> at(-200, 1400), size(0.5, 120);
    std::vector<CQV_Rect<double>> out(changed);
    for (int i = 0; i < 200; ++i) {
        const double x = at(rng), y = at(rng);
        out.emplace_back(x, y, x + size(rng), y + size(rng));
    }
    out.emplace_back(-1e6, -1e6, 1e6, 1e6);
    return out;
}

TEST(MatSceneIndexMoves, QueriesAfterMovesFindWhatAFreshIndexFinds)
{
    struct Case {
        const char* name;
        int objects;
        int movedPerRound;  // each round moves this many objects by a random step
        int rounds;
        double reach;       // inches each step may go either way
        bool gridKept;      // whether the moved objects stay beside the grid
    };
    const Case cases[] = {
        {"one object moved at a time, as undo and redo do", 4000, 1, 6, 2.0, true},
        {"a handful moved far off the page", 4000, 5, 4, 40.0, true},
        {"many moved at once make the grid again", 4000, 800, 2, 5.0, false},
        {"small page, every object moved", 30, 30, 3, 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectGroup> root = MakeRoot(c.objects);
        CQV_MivoMatSceneIndex index;
        index.Build(root.get());
        ASSERT_EQ(index.Units().size(), size_t(c.objects));
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> pick(0, c.objects - 1);
        std::uniform_real_distribution<double> step(-c.reach, c.reach);
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(round);
            std::vector<CQV_MivoObject*> moved;
            for (int k = 0; k < c.movedPerRound; ++k)
                moved.push_back(root->m_Children[size_t(c.movedPerRound == c.objects ? k : pick(rng))]);
            for (CQV_MivoObject* o : moved)
                o->Translate(0, step(rng), step(rng));
            std::vector<CQV_Rect<double>> changed;
            ASSERT_TRUE(index.TakeMoves(root.get(), changed));
            EXPECT_FALSE(changed.empty());
            EXPECT_EQ(index.LooseCount() > 0, c.gridKept);
            CQV_MivoMatSceneIndex fresh;
            fresh.Build(root.get());
            ASSERT_EQ(fresh.Units().size(), index.Units().size());
            for (size_t i = 0; i < fresh.Units().size(); ++i)
                ASSERT_TRUE(fresh.Units()[i].box == index.Units()[i].box) << "unit " << i;
            for (const CQV_Rect<double>& r : Probes(rng, changed)) {
                std::vector<uint32_t> found, again;
                index.Query(r, found);
                fresh.Query(r, again);
                EXPECT_EQ(found, BruteForce(index, r));
                EXPECT_EQ(found, again);
            }
        }
        // Nothing moved: the index is as it was and says so.
        std::vector<CQV_Rect<double>> none;
        EXPECT_TRUE(index.TakeMoves(root.get(), none));
        EXPECT_TRUE(none.empty());
    }
}

// An object taken off the page is not a move: the caller is told to draw everything.
TEST(MatSceneIndexMoves, AChangedListOfObjectsIsNoMove)
{
    std::unique_ptr<CQV_MivoObjectGroup> root = MakeRoot(50);
    CQV_MivoMatSceneIndex index;
    index.Build(root.get());
    root->m_Children[3]->Translate(0, 40, 0);
    std::vector<CQV_Rect<double>> changed;
    ASSERT_TRUE(index.TakeMoves(root.get(), changed));
    ASSERT_EQ(index.LooseCount(), 1u);
    ASSERT_TRUE(root->RemoveChild(root->m_Children.back(), true, nullptr));
    changed.clear();
    EXPECT_FALSE(index.TakeMoves(root.get(), changed));
    index.Build(root.get());
    EXPECT_EQ(index.LooseCount(), 0u);
    EXPECT_EQ(index.Units().size(), 49u);
}

// A root of shapes given by their rectangles (1/96 inch), stroked as given.
std::unique_ptr<CQV_MivoObjectGroup> RootOfRects(const std::vector<CQV_Rect<double>>& rects, double stroke)
{
    auto root = std::make_unique<CQV_MivoObjectGroup>();
    for (const CQV_Rect<double>& r : rects) {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(r);
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        s->m_StrokeWidth = stroke;
        root->AddChild(s);
    }
    root->UpdateBounds();
    return root;
}

// Pages of many kinds, as the mat meets them: the grid's cells follow the usual unit's
// size, and every query and count still gives what a scan of every box gives.
TEST(MatSceneIndexMoves, TheGridFindsWhatAScanOfEveryBoxFindsOnPagesOfManyKinds)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(0, 1120), small(5, 29), tiny(0.1, 1.0);
    auto randomRects = [&](int n, std::uniform_real_distribution<double>& size) {
        std::vector<CQV_Rect<double>> out;
        for (int i = 0; i < n; ++i) {
            const double x = at(rng), y = at(rng);
            out.emplace_back(x, y, x + size(rng), y + size(rng));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<CQV_Rect<double>> rects;
        double stroke;
    };
    std::vector<Case> cases;
    cases.push_back({"a dense page of small shapes, each wider than a cell of the plain grid",
                     randomRects(20000, small), 1.0});
    cases.push_back({"specks with a thick stroke", randomRects(3000, tiny), 12.0});
    {
        std::vector<CQV_Rect<double>> rects = randomRects(2000, small);
        for (int i = 0; i < 40; ++i)
            rects.emplace_back(-5.0 * i, -3.0 * i, 1152 + 4.0 * i, 1152 + 2.0 * i);
        cases.push_back({"small shapes under mat-sized ones", rects, 1.0});
    }
    {
        std::vector<CQV_Rect<double>> rects;
        for (int i = 0; i < 500; ++i)
            rects.emplace_back(0, 2.0 * i, 1150, 2.0 * i + 0.5);
        cases.push_back({"long thin lines", rects, 0.5});
    }
    cases.push_back({"every shape on one point", std::vector<CQV_Rect<double>>(300, CQV_Rect<double>(50, 50, 50, 50)), 0});
    cases.push_back({"one shape", {CQV_Rect<double>(10, 10, 20, 30)}, 1.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectGroup> root = RootOfRects(c.rects, c.stroke);
        CQV_MivoMatSceneIndex index;
        index.Build(root.get());
        ASSERT_EQ(index.Units().size(), c.rects.size());
        for (const CQV_Rect<double>& r : Probes(rng, {CQV_Rect<double>(0, 0, 1152, 1152)})) {
            const std::vector<uint32_t> expected = BruteForce(index, r);
            std::vector<uint32_t> found;
            index.Query(r, found);
            ASSERT_EQ(found, expected);
            for (size_t most : {size_t(0), size_t(1), size_t(40), size_t(500), expected.size()})
                ASSERT_EQ(index.MeetsMoreThan(r, most), expected.size() > most) << most;
        }
    }
}

// A long list of objects (as an ungroup of thousands leaves them) is matched in parts at
// once when every object in it is a shown shape at its place, and one object at a time
// otherwise: either way the changes given and the boxes kept are those of comparing
// each unit with an index made afresh, and a changed list of objects is no move.
TEST(MatSceneIndexMoves, ALongListMatchesAsComparingEachUnitWithAFreshIndex)
{
    constexpr int kObjects = 10000;
    struct Case {
        const char* name;
        // Makes the page of kObjects squares its own (under the root, or in a group).
        std::function<CQV_MivoObject*(CQV_MivoObjectGroup& root)> arrange;
        int movedEvery;     // every so many squares moves, from the first
        bool changedList;   // a square leaves the list after the index is made
    };
    auto inGroup = [](CQV_MivoObjectGroup& root) {
        auto* group = new CQV_MivoObjectGroup();
        const std::vector<CQV_MivoObject*> squares = root.m_Children;
        root.RemoveChildren(squares, false);
        for (CQV_MivoObject* s : squares)
            group->AddChild(s);
        group->UpdateBounds();
        root.AddChild(group);
        return static_cast<CQV_MivoObject*>(group);
    };
    const Case cases[] = {
        {"every square of the root moved", [](CQV_MivoObjectGroup& root) { return &root; }, 1, false},
        {"every third square of a group moved", inGroup, 3, false},
        {"a hidden square among them",
         [](CQV_MivoObjectGroup& root) {
             root.m_Children[4321]->SetVisible(false);
             return static_cast<CQV_MivoObject*>(&root);
         },
         2, false},
        {"a group of three squares among them",
         [](CQV_MivoObjectGroup& root) {
             auto* group = new CQV_MivoObjectGroup();
             for (int k = 0; k < 3; ++k) {
                 CQV_MivoObject* s = root.m_Children[7000];
                 root.RemoveChild(s, false, nullptr);
                 group->AddChild(s);
             }
             group->UpdateBounds();
             root.InsertChild(group, 7000);
             return static_cast<CQV_MivoObject*>(&root);
         },
         1, false},
        {"a square taken off the list", [](CQV_MivoObjectGroup& root) { return &root; }, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectGroup> root = MakeRoot(kObjects);
        CQV_MivoObject* holder = c.arrange(*root);
        CQV_MivoMatSceneIndex index;
        index.Build(root.get());
        const std::vector<CQV_MivoMatSceneIndex::Unit> before = index.Units();
        {
            // The parents measured once for all the moves, as a command's moves are.
            Mivo_BoundsBatch batch;
            for (size_t k = 0; k < holder->m_Children.size(); k += size_t(c.movedEvery))
                holder->m_Children[k]->Translate(0, 0.5 + double(k % 7), -0.25);
        }
        if (c.changedList)
            ASSERT_TRUE(holder->RemoveChild(holder->m_Children[holder->m_Children.size() / 2], true, nullptr));
        std::vector<CQV_Rect<double>> changed;
        const bool taken = index.TakeMoves(root.get(), changed);
        EXPECT_EQ(taken, !c.changedList);
        if (c.changedList)
            continue;
        CQV_MivoMatSceneIndex fresh;
        fresh.Build(root.get());
        ASSERT_EQ(fresh.Units().size(), before.size());
        std::vector<CQV_Rect<double>> expected;
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(index.Units()[i].object, fresh.Units()[i].object) << "unit " << i;
            ASSERT_TRUE(index.Units()[i].box == fresh.Units()[i].box) << "unit " << i;
            if (!(before[i].box == fresh.Units()[i].box)) {
                expected.push_back(before[i].box);
                expected.push_back(fresh.Units()[i].box);
            }
        }
        EXPECT_FALSE(expected.empty());
        ASSERT_EQ(changed.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(changed[i] == expected[i]) << "change " << i;
    }
}

}  // namespace mat_scene_index_moves
