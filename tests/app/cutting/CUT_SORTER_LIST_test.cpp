#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RecordingBuilder_p.h"
#include "TestCutter_p.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/cutting/drivers/CUT_SORTER_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"

namespace {

// An entry with a hand-made box and no path.
CQV_MivoCutObjectSorterEntry* BoxEntry(CUT_SORTER_LIST& list, double l, double t, double r, double b)
{
    auto* e = new CQV_MivoCutObjectSorterEntry;
    e->m_Box[0] = l;
    e->m_Box[1] = t;
    e->m_Box[2] = r;
    e->m_Box[3] = b;
    e->m_pList = &list;
    list.m_Entries.push_back(e);
    return e;
}

std::vector<int> OrderOf(const CUT_SORTER_LIST& list, const std::vector<CQV_MivoCutObjectSorterEntry*>& made)
{
    std::vector<int> order;
    for (const CQV_MivoCutObjectSorterEntry* e : list.m_Entries)
        order.push_back(static_cast<int>(std::find(made.begin(), made.end(), e) - made.begin()));
    return order;
}

TEST(CutSorter, OrderingModes)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<std::array<double, 4>> boxes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"tops within one inch form a row: the left one first", 0,
         {{300, 50, 350, 100}, {0, 100, 50, 150}}, {1, 0}},
        {"rows from the top-left", 0,
         {{0, 500, 50, 550}, {200, 0, 250, 50}, {0, 0, 50, 50}}, {2, 1, 0}},
        {"rows from the bottom-right", 1,
         {{0, 500, 50, 550}, {200, 0, 250, 50}, {0, 0, 50, 50}}, {0, 1, 2}},
        {"columns from the left", 2, {{500, 0, 550, 50}, {0, 0, 50, 50}, {200, 0, 250, 50}}, {1, 2, 0}},
        {"columns from the right", 3, {{500, 0, 550, 50}, {0, 0, 50, 50}, {200, 0, 250, 50}}, {0, 2, 1}},
        {"layer order keeps the insertion order", 4, {{500, 0, 550, 50}, {0, 0, 50, 50}}, {0, 1}},
        {"a single entry", 0, {{5, 5, 6, 6}}, {0}},
        // Far below the band: back to the start of the next row, not the nearest.
        {"nearest beyond the row limit gives way to the row start", 0,
         {{0, 0, 50, 50}, {1000, 0, 1050, 50}, {0, 400, 50, 450}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        CUT_PATH_LIST options;
        options.Init(nullptr, nullptr);
        options.m_nMode = c.mode;
        CUT_SORTER_LIST list;
        Mivo_SorterListInit(&list, nullptr);
        std::vector<CQV_MivoCutObjectSorterEntry*> made;
        for (const auto& b : c.boxes)
            made.push_back(BoxEntry(list, b[0], b[1], b[2], b[3]));
        Mivo_SorterListOrder(&list, &options, 0);
        EXPECT_EQ(OrderOf(list, made), c.expected) << c.name;
        Mivo_SorterListClear(&list);
    }
}

TEST(CutSorter, BoxDistance)
{
    const double a[4] = {0, 0, 10, 10};
    const double right[4] = {20, 0, 30, 10};
    int64_t dx = 0, dy = 0;
    EXPECT_DOUBLE_EQ(Mivo_SorterBoxDistance(a, right, &dx, &dy), 10.0);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 0);
    const double below[4] = {0, 30, 10, 40};
    EXPECT_DOUBLE_EQ(Mivo_SorterBoxDistance(a, below, &dx, &dy), 20.0);
    EXPECT_EQ(dy, 20);
}

// The ordering pass written out step by step as the rules read: nearest entry and
// row start each step, the nearest taken only when strictly nearer and within the
// limit.
std::vector<CQV_MivoCutObjectSorterEntry*> LiteralWalk(CUT_SORTER_LIST& list, int mode, double limit)
{
    using Finder = CQV_MivoCutObjectSorterEntry* (*)(const CUT_SORTER_LIST*);
    const Finder finders[4] = {Mivo_SorterFindTopLeft, Mivo_SorterFindBottomRight, Mivo_SorterFindLeftmost,
                               Mivo_SorterFindRightmost};
    const Finder start = finders[mode];
    std::vector<CQV_MivoCutObjectSorterEntry*> order;
    for (CQV_MivoCutObjectSorterEntry* e : list.m_Entries)
        e->m_bDone = false;
    CQV_MivoCutObjectSorterEntry* current = start(&list);
    current->m_bDone = true;
    order.push_back(current);
    for (size_t step = 1; step < list.m_Entries.size(); ++step) {
        // The nearest entry by box distance, first in list order on a tie.
        int64_t dx = 0, dy = 0;
        CQV_MivoCutObjectSorterEntry* nearest = nullptr;
        double dNear = 999999999999.0;
        for (CQV_MivoCutObjectSorterEntry* e : list.m_Entries) {
            int64_t ex = 0, ey = 0;
            const double d = e->m_bDone ? dNear : Mivo_SorterBoxDistance(e->m_Box, current->m_Box, &ex, &ey);
            if (d < dNear) {
                dNear = d;
                nearest = e;
                dx = ex;
                dy = ey;
            }
        }
        CQV_MivoCutObjectSorterEntry* row = start(&list);
        CQV_MivoCutObjectSorterEntry* taken = row;
        if (nearest && nearest != row) {
            const double dRow = Mivo_SorterBoxDistance(row->m_Box, current->m_Box, nullptr, nullptr);
            const int64_t offset = mode < 2 ? dy : dx;
            if (dNear < dRow && static_cast<double>(offset) < limit)
                taken = nearest;
        }
        taken->m_bDone = true;
        order.push_back(taken);
        current = taken;
    }
    return order;
}

// The walk's quicker searches must give the very order of the rules, ties included:
// boxes on a coarse grid make many equal distances and equal edges.
TEST(CutSorter, WalkMatchesTheRulesOnAManyBoxPage)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cell(0, 40);
    std::uniform_int_distribution<int> size(1, 3);
    for (int mode = 0; mode < 4; ++mode) {
        CUT_SORTER_LIST list;
        Mivo_SorterListInit(&list, nullptr);
        for (int i = 0; i < 400; ++i) {
            const double l = cell(random) * 24.0, t = cell(random) * 24.0;
            // Some far wider than the rest, and a few without extent.
            const double w = i % 23 == 0 ? 20 * 24.0 : i % 37 == 0 ? 0.0 : size(random) * 24.0;
            BoxEntry(list, l, t, l + w, t + size(random) * 24.0);
        }
        const std::vector<CQV_MivoCutObjectSorterEntry*> expected = LiteralWalk(list, mode, 296.0);
        CUT_PATH_LIST options;
        options.Init(nullptr, nullptr);
        options.m_nMode = mode;
        Mivo_SorterListOrder(&list, &options, 0);
        EXPECT_TRUE(list.m_Entries == expected) << "mode " << mode;
        Mivo_SorterListClear(&list);
    }
}

// The insertion rules written out plainly, on a tree of its own: a new path goes under
// the first entry (in list order) that contains it, as deep as it goes; otherwise it
// joins the list and takes under it, in list order, every entry it contains.
struct LiteralNode {
    CQV_MivoCutObjectSorterEntry probe;  // for the containment test only
    std::vector<LiteralNode*> children;
};

void LiteralAdopt(std::vector<LiteralNode*>& level, LiteralNode* added)
{
    std::vector<LiteralNode*> kept;
    for (LiteralNode* n : level)
        if (n != added && added->probe.Contains(&n->probe))
            added->children.push_back(n);
        else
            kept.push_back(n);
    level.swap(kept);
}

bool LiteralNest(LiteralNode* holder, LiteralNode* added)
{
    if (!holder->probe.Contains(&added->probe))
        return false;
    for (LiteralNode* child : holder->children)
        if (LiteralNest(child, added))
            return true;
    holder->children.push_back(added);
    LiteralAdopt(holder->children, added);
    return true;
}

void LiteralInsert(std::vector<LiteralNode*>& top, LiteralNode* added)
{
    for (LiteralNode* n : top)
        if (LiteralNest(n, added))
            return;
    top.push_back(added);
    LiteralAdopt(top, added);
}

// The tree as (depth, path) in list order at every level.
using TreeDump = std::vector<std::pair<int, const CQV_MivoSubPath*>>;

void DumpTree(const std::vector<LiteralNode*>& level, int depth, TreeDump& out)
{
    for (const LiteralNode* n : level) {
        out.emplace_back(depth, n->probe.m_pSubPath);
        DumpTree(n->children, depth + 1, out);
    }
}

void DumpTree(const CUT_SORTER_LIST& level, int depth, TreeDump& out)
{
    for (const CQV_MivoCutObjectSorterEntry* e : level.m_Entries) {
        out.emplace_back(depth, e->m_pSubPath);
        DumpTree(e->m_Children, depth + 1, out);
    }
}

// Taking a contained entry out of the middle of a long list dropped the insertion
// grids there, so the next insertion read the whole list again (ordering grew with the
// square of the paths). Kept across such removals, the grids must still give the tree
// the plain rules give: random squares, frames around some (and frames around frames),
// inserted in random order so frames come before and after what they hold; one page
// ends with a frame around everything, which takes most of the list at once.
TEST(CutSorter, InsertionTreeMatchesThePlainRulesOnRandomPages)
{
    struct Case {
        const char* name;
        unsigned seed;
        int squares;
        bool outerFrame;
    };
    const Case cases[] = {
        {"short list, read whole", 1, 120, false},
        {"long list through the grid", 2, 1500, false},
        {"long list, one frame around all last", 3, 1500, true},
        {"long list, many nested frames", 4, 2500, false},
    };
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        std::uniform_real_distribution<double> at(0.0, 3000.0);
        std::uniform_int_distribution<int> side(4, 40);
        std::vector<std::array<double, 4>> rects;
        for (int i = 0; i < c.squares; ++i) {
            const double l = at(random), t = at(random), w = side(random);
            rects.push_back({l, t, l + w, t + w});
            // A frame around every fourth, a frame around that frame for every twelfth,
            // and now and then a copy of the same square.
            if (i % 4 == 0)
                rects.push_back({l - 8, t - 8, l + w + 8, t + w + 8});
            if (i % 12 == 0)
                rects.push_back({l - 30, t - 30, l + w + 30, t + w + 30});
            if (i % 50 == 0)
                rects.push_back({l, t, l + w, t + w});
        }
        std::shuffle(rects.begin(), rects.end(), random);
        if (c.outerFrame)
            rects.push_back({-50.0, -50.0, 3100.0, 3100.0});

        CQV_MivoPathList paths;
        std::vector<CQV_MivoSubPath*> made;
        for (const auto& r : rects)
            made.push_back(paths.AddRect(CQV_Rect<double>(r[0], r[1], r[2], r[3])));

        CUT_SORTER_LIST list;
        Mivo_SorterListInit(&list, nullptr);
        std::vector<std::unique_ptr<LiteralNode>> nodes;
        std::vector<LiteralNode*> top;
        for (CQV_MivoSubPath* subPath : made) {
            auto* entry = new CQV_MivoCutObjectSorterEntry;
            entry->InitFromSubPath(subPath);
            ASSERT_TRUE(Mivo_SorterListInsert(&list, entry, nullptr)) << c.name;
            nodes.push_back(std::make_unique<LiteralNode>());
            nodes.back()->probe.InitFromSubPath(subPath);
            LiteralInsert(top, nodes.back().get());
        }
        TreeDump expected, got;
        DumpTree(top, 0, expected);
        DumpTree(list, 0, got);
        ASSERT_EQ(got.size(), made.size()) << c.name;
        EXPECT_TRUE(got == expected) << c.name;
        // The page nests, and the top list is far shorter than the page.
        EXPECT_LT(list.m_Entries.size(), made.size() * 9 / 10) << c.name;
        Mivo_SorterListClear(&list);
    }
}

// Objects of a page for the path-list tests, owned by the fixture.
class CutPathListTest : public ::testing::Test {
protected:
    CQV_MivoObjectShape* Rect(double l, double t, double r, double b, int cutDraw = 0)
    {
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
        shape->SetCutDrawType(cutDraw);
        m_Objects.emplace_back(shape);
        return shape;
    }
    std::vector<CQV_MivoObject*> All()
    {
        std::vector<CQV_MivoObject*> out;
        for (auto& o : m_Objects)
            out.push_back(o.get());
        return out;
    }
    // Index of the object whose first corner the move goes to, -1 for none.
    int MovedTo(const std::pair<double, double>& move)
    {
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            const CQV_MivoPoint* p = m_Objects[i]->m_PathList.GetSubPath(0)->GetFirstPoint();
            double x = 0, y = 0;
            m_Cutter.ToDeviceCoordinates(&x, &y, p->x, p->y);
            if (std::abs(x - move.first) < 0.5 && std::abs(y - move.second) < 0.5)
                return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<int> EmitOrder(const CUT_ORDER_OPTIONS& options, bool reverse = false)
    {
        CUT_PATH_LIST list;
        list.Init(&m_Document, &m_Cutter);
        list.SetObjects(All(), true);
        list.BuildFromOptions(options);
        return EmittedOrder(list, reverse);
    }
    // The objects in the order the list sends them.
    std::vector<int> EmittedOrder(CUT_PATH_LIST& list, bool reverse)
    {
        m_Builder.m_Calls.clear();
        m_Builder.m_Moves.clear();
        EXPECT_TRUE(list.Emit(&m_Cutter, &m_Builder, reverse));
        std::vector<int> order;
        for (const auto& m : m_Builder.m_Moves)
            order.push_back(MovedTo(m));
        return order;
    }

    // Squares at random places of a 30 x 30 grid of cells, with a frame around every
    // `frameEvery`-th; the frames come after all the squares. Varied squares take sizes
    // 4 to 10 and every fifth is drawn. The number of frames.
    size_t SquaresAndFrames(unsigned seed, int count, double pitch, int frameEvery, double margin, bool varied)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> cell(0, 29);
        std::vector<std::array<double, 4>> frames;
        for (int i = 0; i < count; ++i) {
            const double l = cell(random) * pitch + 10.0, t = cell(random) * pitch + 10.0;
            const double size = varied ? 4.0 + i % 7 : 10.0;
            Rect(l, t, l + size, t + size, varied && i % 5 == 0 ? 1 : 0);
            if (i % frameEvery == 0)
                frames.push_back({l - margin, t - margin, l + size + margin, t + size + margin});
        }
        for (const auto& f : frames)
            Rect(f[0], f[1], f[2], f[3]);
        return frames.size();
    }

    // Every order kind, through the grids (insertion and nearest search) and with every
    // list read whole.
    void ExpectTheGridKeepsTheWholeReadsOrder(bool grouped)
    {
        for (int mode = 0; mode < 4; ++mode) {
            CUT_ORDER_OPTIONS options;
            options.nKind = mode;
            options.bGroupSubPaths = grouped;
            const std::vector<int> gridded = EmitOrder(options);
            const size_t from = g_nSorterGridFrom, nearestFrom = g_nSorterNearestGridFrom;
            g_nSorterGridFrom = SIZE_MAX;
            g_nSorterNearestGridFrom = SIZE_MAX;
            const std::vector<int> whole = EmitOrder(options);
            g_nSorterGridFrom = from;
            g_nSorterNearestGridFrom = nearestFrom;
            // Grouped, the letters' counters add moves of their own.
            if (grouped)
                ASSERT_GT(gridded.size(), m_Objects.size());
            else
                ASSERT_EQ(gridded.size(), m_Objects.size());
            EXPECT_EQ(gridded, whole) << "mode " << mode;
        }
    }

    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    CQV_MivoData m_Document{nullptr};
    TestCutter m_Cutter;
    RecordingBuilder m_Builder;
};

TEST_F(CutPathListTest, InnerShapesGoBeforeTheShapesAroundThem)
{
    Rect(0, 0, 300, 300);      // outer, first on the page
    Rect(100, 100, 200, 200);  // the hole
    Rect(400, 0, 500, 100);    // a shape to the right
    CUT_ORDER_OPTIONS options;
    const std::vector<int> order = EmitOrder(options);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
    // The inner path is wrapped in blackout commands.
    const auto& calls = m_Builder.m_Calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "blackout"), 1);
    EXPECT_EQ(calls[0], "cut");
    EXPECT_EQ(calls[1], "tool 0");
}

TEST_F(CutPathListTest, GroupedSubPathsStayTogether)
{
    CQV_MivoObjectShape* letter = Rect(0, 0, 300, 300);
    letter->m_PathList.AddRect(CQV_Rect<double>(100, 100, 200, 200));
    Rect(400, 0, 500, 100);
    CUT_ORDER_OPTIONS options;
    options.bGroupSubPaths = true;
    EmitOrder(options);
    ASSERT_EQ(m_Builder.m_Moves.size(), 3u);
    // The counter of the letter first, then its outline, then the other shape.
    double x = 0, y = 0;
    m_Cutter.ToDeviceCoordinates(&x, &y, 100, 100);
    EXPECT_NEAR(m_Builder.m_Moves[0].first, x, 0.5);
    EXPECT_EQ(MovedTo(m_Builder.m_Moves[1]), 0);
    EXPECT_EQ(MovedTo(m_Builder.m_Moves[2]), 1);
}

TEST_F(CutPathListTest, ClassifyByOrientationAndCorner)
{
    struct Case {
        const char* name;
        int kind, orientation, corner, mode;
    };
    const Case cases[] = {
        {"closest, vertical, corner 0", 0, 1, 0, 0}, {"closest, vertical, corner 2", 0, 1, 2, 1},
        {"closest, horizontal, corner 1", 0, 0, 1, 2}, {"closest, horizontal, corner 3", 0, 0, 3, 3},
        {"farthest, vertical, corner 0", 1, 1, 0, 1}, {"farthest, horizontal, corner 2", 1, 0, 2, 2},
        {"back to front", 2, 1, 0, 4}, {"front to back", 3, 1, 0, 5}, {"unknown kind", 9, 1, 0, 4},
    };
    for (const Case& c : cases) {
        class CornerCutter : public TestCutter {
        public:
            int GetOriginCorner() const override { return m_Corner; }
            int m_Corner = 0;
        } cutter;
        cutter.m_Corner = c.corner;
        m_Document.m_Orientation = c.orientation;
        CUT_PATH_LIST list;
        list.Init(&m_Document, &cutter);
        CUT_ORDER_OPTIONS options;
        options.nKind = c.kind;
        int mode = -1;
        uint64_t flags = 99;
        list.Classify(options, mode, flags);
        EXPECT_EQ(mode, c.mode) << c.name;
        EXPECT_EQ(flags, 0u) << c.name;
    }
}

TEST_F(CutPathListTest, LayerOrderKeepsTheObjectOrder)
{
    Rect(400, 0, 500, 100);
    Rect(0, 0, 100, 100);
    Rect(200, 400, 300, 500);
    CUT_ORDER_OPTIONS options;
    options.nKind = 2;
    EXPECT_EQ(EmitOrder(options), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(EmitOrder(options, true), (std::vector<int>{2, 1, 0}));
}

// The orders by place take the objects in by where they lie, not as handed over: handed
// over in reverse they send every path once, with the same pen-up travel (between the
// starts of the closed paths).
TEST_F(CutPathListTest, PlaceOrdersTravelAlikeWhateverTheObjectsOrder)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> at(0, 2000);
    for (int i = 0; i < 400; ++i) {
        const double x = at(random), y = at(random), side = 10 + i % 7 * 15;
        Rect(x, y, x + side, y + side);
        if (i % 9 == 0)
            Rect(x + 3, y + 3, x + side / 2, y + side / 2);  // inside the last one
    }
    auto travel = [this](const CUT_ORDER_OPTIONS& options) {
        const std::vector<int> order = EmitOrder(options);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], static_cast<int>(i));
        double total = 0;
        for (size_t i = 1; i < m_Builder.m_Moves.size(); ++i)
            total += std::hypot(m_Builder.m_Moves[i].first - m_Builder.m_Moves[i - 1].first,
                                m_Builder.m_Moves[i].second - m_Builder.m_Moves[i - 1].second);
        return total;
    };
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CUT_ORDER_OPTIONS options;
        options.nKind = kind;
        const double handed = travel(options);
        std::reverse(m_Objects.begin(), m_Objects.end());
        const double reversed = travel(options);
        std::reverse(m_Objects.begin(), m_Objects.end());
        EXPECT_GT(handed, 0.0);
        EXPECT_DOUBLE_EQ(reversed, handed);
    }
}

TEST_F(CutPathListTest, EmptyJobEmitsNothing)
{
    CUT_ORDER_OPTIONS options;
    EXPECT_TRUE(EmitOrder(options).empty());
    EXPECT_TRUE(m_Builder.m_Calls.empty());
}

// Coincident paths, single points and open paths must not hang or nest in a loop.
TEST_F(CutPathListTest, DegenerateShapesOrderAndEmit)
{
    Rect(0, 0, 100, 100);
    Rect(0, 0, 100, 100);
    Rect(0, 0, 100, 100);
    auto* dot = new CQV_MivoObjectShape();
    dot->m_PathList.MoveTo(0, 50, 50);
    dot->m_PathList.EndPath(0);
    m_Objects.emplace_back(dot);
    CUT_ORDER_OPTIONS options;
    const std::vector<int> order = EmitOrder(options);
    EXPECT_EQ(std::count(order.begin(), order.end(), 0) + std::count(order.begin(), order.end(), 1) +
                  std::count(order.begin(), order.end(), 2),
              3);
    options.nKind = 1;
    options.bGroupSubPaths = true;
    EXPECT_EQ(EmitOrder(options, true).size(), order.size());
}

// Two coincident outlines of very many tiny segments used to be compared point by
// point against each other, which never finished.
TEST_F(CutPathListTest, CoincidentOutlinesOfManyTinySegmentsEnd)
{
    for (int copy = 0; copy < 2; ++copy) {
        auto* ring = new CQV_MivoObjectShape();
        ring->m_PathList.MoveTo(0, 0, 0);
        const int perSide = 25000;
        for (int i = 1; i <= perSide; ++i)
            ring->m_PathList.LineTo(i * 0.02, 0);
        for (int i = 1; i <= perSide; ++i)
            ring->m_PathList.LineTo(500, i * 0.02);
        for (int i = 1; i <= perSide; ++i)
            ring->m_PathList.LineTo(500 - i * 0.02, 500);
        for (int i = 1; i <= perSide; ++i)
            ring->m_PathList.LineTo(0, 500 - i * 0.02);
        ring->m_PathList.EndPath(1);
        m_Objects.emplace_back(ring);
    }
    CUT_ORDER_OPTIONS options;
    EXPECT_EQ(EmitOrder(options).size(), 2u);
}

// Nesting on a long list: frames inserted after the shapes they hold take them out of
// the middle of the top-level list, which the insertion scan must follow.
TEST_F(CutPathListTest, NestingHoldsOnAPageOfManyShapes)
{
    const size_t frames = SquaresAndFrames(5, 300, 40.0, 3, 5.0, false);
    CUT_PATH_LIST list;
    list.Init(&m_Document, &m_Cutter);
    list.SetObjects(All(), true);
    list.BuildFromOptions(CUT_ORDER_OPTIONS());
    size_t count = 0;
    std::function<void(const CUT_SORTER_LIST&)> check = [&](const CUT_SORTER_LIST& level) {
        for (const CQV_MivoCutObjectSorterEntry* e : level.m_Entries) {
            ++count;
            EXPECT_EQ(e->m_pList, &level);
            for (const CQV_MivoCutObjectSorterEntry* child : e->m_Children.m_Entries)
                EXPECT_TRUE(e->Contains(child));
            for (const CQV_MivoCutObjectSorterEntry* other : level.m_Entries)
                EXPECT_FALSE(e->Contains(other));
            check(e->m_Children);
        }
    };
    check(list.m_Paths);
    EXPECT_EQ(count, m_Objects.size());
    // Every small square lies under a frame or on its own at the top, never both.
    size_t nested = 0;
    for (const CQV_MivoCutObjectSorterEntry* e : list.m_Paths.m_Entries)
        nested += e->m_Children.m_Entries.size();
    EXPECT_GT(nested, frames / 2);
}

// The passes before the main list and the special objects after it go out in that
// order; reversed, each list is walked backwards but the passes still lead.
TEST_F(CutPathListTest, ListsGoOutInCutOrderAndARebuildPutsEverythingInTheMainList)
{
    for (int i = 0; i < 4; ++i)
        Rect(200.0 * i, 0, 200.0 * i + 100, 100);
    CUT_ORDER_OPTIONS options;
    options.nKind = 2;  // layer order: entries stay in object order
    CUT_PATH_LIST list;
    list.Init(&m_Document, &m_Cutter);
    list.SetObjects(All(), true);
    list.BuildFromOptions(options);
    ASSERT_EQ(list.m_Paths.m_Entries.size(), 4u);
    EXPECT_TRUE(list.m_FirstPass.m_Entries.empty());
    EXPECT_TRUE(list.m_SecondPass.m_Entries.empty());
    EXPECT_TRUE(list.m_Special.m_Entries.empty());

    // Route objects 0 and 1 to the special list, 3 to the first pass, 2 to the second.
    std::vector<CQV_MivoCutObjectSorterEntry*> main = list.m_Paths.m_Entries;
    list.m_Paths.m_Entries.clear();
    list.m_Paths.m_Scan.clear();
    auto route = [](CQV_MivoCutObjectSorterEntry* e, CUT_SORTER_LIST& to) {
        e->m_pList = &to;
        to.m_Entries.push_back(e);
    };
    route(main[0], list.m_Special);
    route(main[1], list.m_Special);
    route(main[3], list.m_FirstPass);
    route(main[2], list.m_SecondPass);
    EXPECT_EQ(EmittedOrder(list, false), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(EmittedOrder(list, true), (std::vector<int>{3, 2, 1, 0}));

    list.Resort(options);
    EXPECT_EQ(list.m_Paths.m_Entries.size(), 4u);
    EXPECT_TRUE(list.m_FirstPass.m_Entries.empty());
    EXPECT_TRUE(list.m_SecondPass.m_Entries.empty());
    EXPECT_TRUE(list.m_Special.m_Entries.empty());
    EXPECT_EQ(EmittedOrder(list, false), (std::vector<int>{0, 1, 2, 3}));
}

// Entry types by cut/draw type; a flex cut is told apart but goes out as a cut.
TEST_F(CutPathListTest, EntryTypeFollowsTheCutDrawType)
{
    struct Case {
        int cutDraw;
        int type;
        const char* action;
    };
    const Case cases[] = {{0, 0, "cut"}, {1, 1, "draw"}, {2, 2, "score"}, {3, 0, "cut"}, {5, 0, "cut"}, {6, 4, "cut"}};
    for (const Case& c : cases) {
        m_Objects.clear();
        Rect(0, 0, 100, 100, c.cutDraw);
        CUT_PATH_LIST list;
        list.Init(&m_Document, &m_Cutter);
        list.SetObjects(All(), true);
        list.BuildFromOptions(CUT_ORDER_OPTIONS());
        ASSERT_EQ(list.m_Paths.m_Entries.size(), 1u) << c.cutDraw;
        EXPECT_EQ(list.m_Paths.m_Entries[0]->m_nType, c.type) << c.cutDraw;
        m_Builder.m_Calls.clear();
        list.Emit(&m_Cutter, &m_Builder, false);
        ASSERT_FALSE(m_Builder.m_Calls.empty());
        EXPECT_EQ(m_Builder.m_Calls[0], c.action) << c.cutDraw;
    }
}

} // namespace

// Ordering 20,000 paths took 1.6 s, each insertion reading the whole list; the grid that
// replaced the whole read must give the very order the whole read gives, nesting too.
TEST_F(CutPathListTest, AGridOfManyPathsKeepsTheOrderOfAWholeRead)
{
    // Frames after the squares they hold: the squares move under them.
    SquaresAndFrames(11, 480, 30.0, 4, 6.0, true);
    ExpectTheGridKeepsTheWholeReadsOrder(false);
}

// Grouped shapes read the whole list for every insertion (a group's box is its members',
// which the path grid does not hold): 20,000 of them grew with their number squared.
// Through the groups' own grid they must come out in the order of a whole read.
TEST_F(CutPathListTest, AGridOfManyGroupsKeepsTheOrderOfAWholeRead)
{
    SquaresAndFrames(13, 480, 30.0, 4, 6.0, true);
    // Every third square holds a counter, so its object is a group of two paths.
    for (size_t i = 0; i < m_Objects.size(); i += 3) {
        auto* shape = static_cast<CQV_MivoObjectShape*>(m_Objects[i].get());
        shape->m_PathList.UpdateBounds();
        const CQV_Rect<double> b = shape->m_PathList.m_CurveBounds;
        shape->m_PathList.AddRect(CQV_Rect<double>(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1));
    }
    ExpectTheGridKeepsTheWholeReadsOrder(true);
}

// Paths go in row by row; a grid built over the first rows held every later path in
// its bottom cells, so each insertion read a pile that grew with the page. Over the
// page's whole span no cell holds more than a few paths, and the order is a whole read's.
TEST_F(CutPathListTest, PathsPutInRowByRowSpreadOverTheWholeGrid)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(0.0, 870.0);
    for (int i = 0; i < 3000; ++i) {
        const double x = at(random), y = at(random);
        Rect(x, y, x + 6 + i % 5, y + 6 + i % 3)->RecomputeBounds();
    }
    // The paths in the order the list holds them, each after the paths nested in it.
    std::function<void(const CUT_SORTER_LIST&, std::vector<const CQV_MivoSubPath*>&)> walk =
        [&](const CUT_SORTER_LIST& list, std::vector<const CQV_MivoSubPath*>& out) {
            for (const CQV_MivoCutObjectSorterEntry* e : list.m_Entries) {
                walk(e->m_Children, out);
                out.push_back(e->m_pSubPath);
            }
        };
    std::vector<const CQV_MivoSubPath*> gridded, whole;
    {
        CUT_PATH_LIST list;
        list.Init(&m_Document, &m_Cutter);
        list.SetObjects(All(), true);
        list.BuildFromOptions(CUT_ORDER_OPTIONS());
        ASSERT_TRUE(list.m_Paths.m_pGrids);
        const CUT_SORTER_GRID& grid = list.m_Paths.m_pGrids->paths;
        ASSERT_FALSE(grid.head.empty());
        size_t longest = 0;
        for (uint32_t head : grid.head) {
            size_t chain = 0;
            for (uint32_t n = head; n != UINT32_MAX; n = grid.nodes[n].next)
                ++chain;
            longest = std::max(longest, chain);
        }
        EXPECT_LE(longest, 12u);
        walk(list.m_Paths, gridded);
    }
    const size_t from = g_nSorterGridFrom;
    g_nSorterGridFrom = SIZE_MAX;
    {
        CUT_PATH_LIST list;
        list.Init(&m_Document, &m_Cutter);
        list.SetObjects(All(), true);
        list.BuildFromOptions(CUT_ORDER_OPTIONS());
        walk(list.m_Paths, whole);
    }
    g_nSorterGridFrom = from;
    ASSERT_EQ(gridded.size(), m_Objects.size());
    EXPECT_EQ(gridded, whole);
}
