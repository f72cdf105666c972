/*
 * Exercises three small data holders: a map from packed colour to count, a list of tile guide
 * lines, and a list of embroidery threads. The maps and lists are plain containers changed through
 * free functions or methods, so the tests look straight into them after each call. Recomputing
 * line positions goes through a replacement function that logs to two globals, which have to be
 * cleared before a check relies on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_EmbroideryThreadList.h"
#include "toolkit/graphics/QV_ColorCountMap.h"
#include "toolkit/graphics/QV_TileLine.h"

// ---- colour count map -------------------------------------------------------

TEST(QV_ColorCountMap, SameColourCountsUnderOneKey)
{
    QV_COLOR_COUNT_MAP map;
    CQV_Color red(1.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Mivo_CountColor(&map, &red));
    ASSERT_EQ(map.size(), 1u);
    // The key packs alpha in the top byte, then blue, green and red in the lowest byte, so opaque
    // red is FF 00 00 FF.
    EXPECT_EQ(map.begin()->first, 0xFF0000FFu);
    EXPECT_EQ(map.begin()->second, 3);

    // Below the 8-bit resolution of the key this is the same red.
    CQV_Color nearlyRed(1.0, 0.0001, 0.0);
    // A green of 0.0001 is about 0.03 on a scale of 255, which becomes 0 in the key.
    Mivo_CountColor(&map, &nearlyRed);
    EXPECT_EQ(map.size(), 1u);
    // Indexing would insert a missing key with count 0, so the size is checked before this line.
    EXPECT_EQ(map[0xFF0000FFu], 4);
}

TEST(QV_ColorCountMap, KeysSortBlueFirst)
{
    QV_COLOR_COUNT_MAP map;
    CQV_Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0);
    Mivo_CountColor(&map, &red);
    Mivo_CountColor(&map, &blue);
    Mivo_CountColor(&map, &green);
    std::vector<uint64_t> keys;
    for (const auto& kv : map)
        keys.push_back(kv.first);
    // The map iterates in ascending key order. Blue fills the highest colour byte and red the
    // lowest, so red comes out first and blue last, whatever the order of counting.
    EXPECT_EQ(keys, (std::vector<uint64_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}));
}

TEST(QV_ColorCountMap, AddingMaps)
{
    QV_COLOR_COUNT_MAP map{{0xB, 5}};
    QV_COLOR_COUNT_MAP other{{0xA, 2}, {0xB, 1}};
    Mivo_AddColorCounts(&map, &other);
    // 0xA is new to the target and arrives with its count of 2, while 0xB is in both maps and
    // becomes 5 + 1 = 6.
    EXPECT_EQ(map, (QV_COLOR_COUNT_MAP{{0xA, 2}, {0xB, 6}}));
    EXPECT_EQ(other, (QV_COLOR_COUNT_MAP{{0xA, 2}, {0xB, 1}}));
    QV_COLOR_COUNT_MAP empty;
    Mivo_AddColorCounts(&map, &empty);
    // An empty map and a null one both add nothing, and the target keeps its counts.
    Mivo_AddColorCounts(&map, nullptr);
    EXPECT_EQ(map, (QV_COLOR_COUNT_MAP{{0xA, 2}, {0xB, 6}}));
}

// ---- tile lines -------------------------------------------------------------

namespace {
std::vector<QV_TILE_LINE*> g_ComputedLines;
std::vector<double> g_ComputedBox;
} // namespace

// Stands in for the effects' computation: records the calls.
void Mivo_ComputeTileLinePositions(QV_TILE_LINE* pLine, const CQV_MivoObjectList*, double left, double top,
                                   double right, double bottom)
{
    // Lines pile up in call order, but the box is overwritten by each call, so only the last one
    // is kept. The function has to stay outside the unnamed namespace, or calls from other
    // translation units could not link to it.
    g_ComputedLines.push_back(pLine);
    g_ComputedBox = {left, top, right, bottom};
}

TEST(QV_TileLine, HitTestAcrossTheLineOnly)
{
    struct Case {
        const char* name;
        uint64_t flags;
        double px, py;
        bool hit;
    };
    // The distance is scaled by 96 and must be strictly below 3: 0.03 gives 2.88 and hits, while
    // 0.03125 gives exactly 3 and misses. That second offset is 1/32, which a double holds
    // exactly, so the edge case does not hang on rounding. Only the horizontal bit selects y;
    // other flag values are tested on x.
    const Case cases[] = {
        {"horizontal within 2.88 units", QV_TILE_LINE_HORIZONTAL, 100.0, 2.03, true},
        {"horizontal exactly 3 units", QV_TILE_LINE_HORIZONTAL, 0.0, 2.03125, false},
        {"horizontal far along the line", QV_TILE_LINE_HORIZONTAL | 2, -50.0, 1.99, true},
        {"vertical tested on x", QV_TILE_LINE_VERTICAL, 1.02, 2.0, true},
        {"vertical far off in x", QV_TILE_LINE_VERTICAL, 1.5, 2.0, false},
        {"no direction bit tested on x", 3, 1.0, 40.0, true},
    };
    for (const Case& c : cases) {
        QV_TILE_LINE line(c.flags, 1.0, 2.0);
        EXPECT_EQ(line.HitTest(c.px, c.py), c.hit) << c.name;
    }
}

TEST(QV_TileLine, ListOperations)
{
    QV_TILE_LINE_LIST list;
    auto* a = new QV_TILE_LINE(QV_TILE_LINE_HORIZONTAL, 0, 2.0);
    auto* b = new QV_TILE_LINE(QV_TILE_LINE_HORIZONTAL, 0, 2.01);
    auto* c = new QV_TILE_LINE(QV_TILE_LINE_VERTICAL, 5.0, 0);
    Mivo_TileLinesAdd(&list, a);
    Mivo_TileLinesAdd(&list, nullptr);
    Mivo_TileLinesAdd(&list, b);
    Mivo_TileLinesAdd(&list, c);
    ASSERT_EQ(list.size(), 3u);
    // The point is 0.005 from both horizontal lines, about 0.48 after scaling, so list order
    // decides and not closeness.
    EXPECT_EQ(Mivo_TileLinesFindHit(&list, 9.0, 2.005), a); // both accept: the earlier wins
    EXPECT_EQ(Mivo_TileLinesFindHit(&list, 5.01, 9.0), c);
    EXPECT_EQ(Mivo_TileLinesFindHit(&list, 9.0, 9.0), nullptr);

    // This line was never added, so removal has to report false and leave the list as it was.
    QV_TILE_LINE stranger(0, 0, 0);
    EXPECT_FALSE(Mivo_TileLinesRemove(&list, &stranger));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(Mivo_TileLinesRemove(&list, b));
    EXPECT_EQ(list, (QV_TILE_LINE_LIST{a, c}));

    g_ComputedLines.clear();
    Mivo_TileLinesRecompute(&list, nullptr, CQV_Rect<double>{1, 2, 3, 4});
    // Each remaining line is computed once in list order, and the removed one no longer takes
    // part.
    EXPECT_EQ(g_ComputedLines, (std::vector<QV_TILE_LINE*>{a, c}));
    EXPECT_EQ(g_ComputedBox, (std::vector<double>{1, 2, 3, 4}));

    a->cutPositions = {1.0, 2.0};
    Mivo_TileLinesClear(&list);
    EXPECT_TRUE(list.empty());
    QV_TILE_LINE_LIST empty;
    EXPECT_EQ(Mivo_TileLinesFindHit(&empty, 0, 0), nullptr);
}

// ---- embroidery thread list ---------------------------------------------------

TEST(CQV_EmbroideryThreadList, ChartSequenceAndBlocks)
{
    CQV_EmbroideryThreadList list;
    auto* black = new QV_EMBROIDERY_THREAD;
    black->Set(0xFF000000, "Black", 1);
    auto* white = new QV_EMBROIDERY_THREAD;
    white->Set(0xFFF0F0F0, "White", 2);
    list.AddToChart(black);
    list.AddToChart(nullptr);
    list.AddToChart(white);
    EXPECT_EQ(list.m_Chart.size(), 2u);
    EXPECT_EQ(list.GetChartEntry(0), black);
    EXPECT_EQ(list.GetChartEntry(1), white);
    // Indices on either side of the range give null instead of reading outside the vector.
    EXPECT_EQ(list.GetChartEntry(-1), nullptr);
    EXPECT_EQ(list.GetChartEntry(2), nullptr);
    EXPECT_STREQ(white->name.GetString(), "White");
    EXPECT_EQ(white->code, 2);

    // The sequence holds the same pointer as the chart, not a copy of the thread.
    list.m_Sequence.push_back(list.GetChartEntry(1));
    list.m_BlockThreads.push_back(7);
    EXPECT_EQ(list.GetSequenceEntry(0), white);
    EXPECT_EQ(list.GetSequenceEntry(1), nullptr);
    EXPECT_EQ(list.GetBlockThread(0), 7);
    // An index outside the range gives 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(list.GetBlockThread(1), 0);
    EXPECT_EQ(list.GetBlockThread(-1), 0);

    list.ClearChart();
    EXPECT_TRUE(list.m_Chart.empty());
    // Clearing the chart leaves the block threads alone; they are a separate list.
    EXPECT_EQ(list.m_BlockThreads.size(), 1u);
}

// A chart set from a table holds copies, takes entries added after it, and is replaced
// whole by the next one (the sanitizers see any entry freed twice or kept).
TEST(CQV_EmbroideryThreadList, ChartSetFromTable)
{
    QV_EMBROIDERY_THREAD table[2];
    table[0].Set(0xFF000000, "Black", 2);
    table[1].Set(0xFF1647E6, "A long thread name past the inline text", 7);
    CQV_EmbroideryThreadList list;
    auto* before = new QV_EMBROIDERY_THREAD;
    list.AddToChart(before);
    list.SetChart(table, 2);
    // The entry added earlier is gone, so the chart holds the two table rows and not three.
    ASSERT_EQ(list.m_Chart.size(), 2u);
    // Changing the table afterwards shows that the chart has its own copy of the name and code.
    table[0].Set(0, "Changed", 0);
    EXPECT_STREQ(list.GetChartEntry(0)->name.GetString(), "Black");
    EXPECT_EQ(list.GetChartEntry(0)->code, 2);
    EXPECT_STREQ(list.GetChartEntry(1)->name.GetString(), "A long thread name past the inline text");
    EXPECT_EQ(list.GetChartEntry(1)->color, 0xFF1647E6);
    auto* added = new QV_EMBROIDERY_THREAD;
    added->Set(0xFFFFFFFF, "White", 1);
    list.AddToChart(added);
    EXPECT_EQ(list.GetChartEntry(2), added);

    list.SetChart(table + 1, 1);
    ASSERT_EQ(list.m_Chart.size(), 1u);
    EXPECT_EQ(list.GetChartEntry(0)->code, 7);
    list.SetChart(nullptr, 0);
    EXPECT_TRUE(list.m_Chart.empty());
    // Leaves a filled chart behind, so the list's destructor has table copies to deal with when
    // the test ends.
    list.SetChart(table, 2);
}
