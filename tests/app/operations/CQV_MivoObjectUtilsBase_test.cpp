// The collector base and the counters that walk a page.
#include "app/operations/CQV_MivoObjectUtilsBase.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoPage.h"
#include "app/operations/CQV_MivoObjectUtilsCounters.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// The second argument of AddObject is a set of bits: 2 leaves out locked objects and 1 leaves out
// hidden ones. Each bit looks at its own property only, so a locked object passes with 1.
TEST(CollectorBase, FlagsSkipLockedAndHiddenObjects)
{
    std::unique_ptr<CQV_MivoObject> locked(Rect(0, 0, 1, 1));
    std::unique_ptr<CQV_MivoObject> hidden(Rect(0, 0, 1, 1));
    locked->m_Locked = true;
    hidden->m_Visible = false;
    CQV_MivoObjectUtilsBase base;
    // Cleared by hand so that the checks can show that a refused object leaves the flag alone and
    // an accepted one sets it.
    base.m_bDirty = false;
    base.AddObject(locked.get(), 2);
    base.AddObject(hidden.get(), 1);
    base.AddObject(nullptr, 0);
    EXPECT_TRUE(base.m_Objects.empty());
    EXPECT_FALSE(base.m_bDirty);
    base.AddObject(locked.get(), 1);  // other bits are ignored
    base.AddObject(hidden.get(), 4);
    EXPECT_EQ(base.m_Objects.size(), 2u);
    EXPECT_TRUE(base.m_bDirty);
    base.Reset();
    EXPECT_TRUE(base.m_Objects.empty());
    EXPECT_TRUE(base.m_Leaves.empty());
    EXPECT_EQ(base.GetFirstObject(), nullptr);
}

// The flags apply to a folder's children as well as to the object passed in. A folder whose
// children are all refused adds nothing, while a group counts as a single leaf until it is
// expanded on request.
TEST(CollectorBase, FoldersExpandIntoLeavesGroupsDoNot)
{
    std::unique_ptr<CQV_MivoObject> folder(Container(kMivoTypeFolder, "F"));
    CQV_MivoObject* a = Rect(0, 0, 1, 1);
    CQV_MivoObject* b = Rect(0, 0, 1, 1);
    a->m_Locked = b->m_Locked = true;
    folder->AddChild(a);
    folder->AddChild(b);
    CQV_MivoObjectUtilsBase base;
    base.AddObject(folder.get(), 2);
    EXPECT_TRUE(base.m_Objects.empty());
    b->m_Locked = false;
    // The first call recorded nothing, so the same folder can be added again. Only b is unlocked
    // by now, and it becomes the one leaf.
    base.AddObject(folder.get(), 2);
    ASSERT_EQ(base.m_Objects.size(), 1u);
    ASSERT_EQ(base.m_Leaves.size(), 1u);
    EXPECT_EQ(base.m_Leaves[0], b);

    std::unique_ptr<CQV_MivoObject> group(Container(kMivoTypeGroup, "G"));
    CQV_MivoObject* c = Rect(0, 0, 1, 1);
    CQV_MivoObject* d = Rect(0, 0, 1, 1);
    group->AddChild(c);
    group->AddChild(d);
    CQV_MivoObjectUtilsBase grouped;
    grouped.AddObject(group.get(), 0);
    ASSERT_EQ(grouped.m_Leaves.size(), 1u);
    std::vector<CQV_MivoObject*> expanded;
    // Expansion goes into the group and lists its children in child order, which the exact
    // comparison below depends on.
    grouped.ExpandLeaves(expanded, 0);
    EXPECT_EQ(expanded, (std::vector<CQV_MivoObject*>{c, d}));
    std::vector<CQV_MivoObject*> withPaths;
    grouped.CollectObjectsWithPaths(withPaths);
    EXPECT_EQ(withPaths, (std::vector<CQV_MivoObject*>{c, d}));
}

TEST(CollectorBase, LayersOwnersAndBounds)
{
    std::unique_ptr<CQV_MivoObject> root(Root());
    CQV_MivoObject* layer = Container(kMivoTypeGroup, "Layer");
    root->AddChild(layer);
    CQV_MivoObject* text = Container(kMivoTypeText, "Text");
    layer->AddChild(text);
    CQV_MivoObject* glyph = Container(kMivoTypeGlyph, "g");
    glyph->m_PathList.AddRect(CQV_Rect<double>(0, 0, 5, 5));
    glyph->RecomputeBounds();
    text->AddChild(glyph);
    CQV_MivoObject* top = Rect(10, 10, 20, 30);
    root->AddChild(top);
    CQV_MivoObjectUtilsBase base;
    base.AddObject(text, 0);
    // The search covers only what was added to the collector. The glyph is found through its text,
    // while top was never added and has no owner here, although it sits on the same root.
    EXPECT_EQ(base.FindOwner(glyph), text);
    EXPECT_EQ(base.FindOwner(top), nullptr);
    std::vector<CQV_MivoObject*> layers;
    // An object's layer is its ancestor directly below the root. The glyph and the text share one
    // layer, which is listed once, and top hangs on the root itself and so is its own layer.
    base.GetLayers({glyph, text, top}, layers);
    EXPECT_EQ(layers, (std::vector<CQV_MivoObject*>{layer, top}));
    // The values of -1 act as a marker: an empty list must return false and leave the rectangle as
    // it was.
    CQV_Rect<double> r(-1, -1, -1, -1);
    EXPECT_FALSE(CQV_MivoObjectUtilsBase::GetBounds({}, r));
    EXPECT_EQ(r.left, -1);
    // The result is the union of 0, 0, 5, 5 and 10, 10, 20, 30, so left comes from the glyph and
    // bottom from the rectangle.
    ASSERT_TRUE(CQV_MivoObjectUtilsBase::GetBounds({glyph, top}, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 30);
    top->m_UniqueId = 77;
    EXPECT_EQ(CQV_MivoObjectUtilsBase::FindByUniqueId({glyph, top}, 77), top);
}

// An object added twice used to be deleted twice by the source replacement.
TEST(CollectorBase, ReplaceSourcesDeletesAnObjectAddedTwiceOnce)
{
    std::unique_ptr<CQV_MivoObject> root(Root());
    CQV_MivoObject* a = Rect(0, 0, 1, 1);
    CQV_MivoObject* b = Rect(2, 0, 3, 1);
    root->AddChild(a);
    root->AddChild(b);
    CQV_MivoObjectUtilsBase base;
    // Object a is listed twice on purpose. Each source may be removed from the tree and deleted
    // only once.
    base.AddObjects({a, b, a}, 0);
    // The result starts without a parent. ReplaceSources puts it into the tree where the sources
    // were, and from then on the root holds it.
    CQV_MivoObject* result = Rect(0, 0, 3, 1);
    EXPECT_TRUE(base.ReplaceSources(result));
    ASSERT_EQ(root->m_Children.size(), 1u);
    EXPECT_EQ(root->m_Children[0], result);
    // Every entry has to be null afterwards, including both entries for a, since a pointer left in
    // the list would refer to a deleted object.
    for (CQV_MivoObject* o : base.m_Objects)
        EXPECT_EQ(o, nullptr);
}

TEST(CollectorBase, AddPageTakesTheTopLevelObjects)
{
    CQV_MivoPage page(nullptr);
    page.m_pRoot->AddChild(Rect(0, 0, 1, 1));
    page.m_pRoot->AddChild(Rect(2, 0, 3, 1));
    CQV_MivoObjectUtilsBase base;
    base.AddPage(&page, 0);
    EXPECT_EQ(base.m_Objects.size(), 2u);
    // A null page is ignored and what was collected before stays.
    base.AddPage(nullptr, 0);
    EXPECT_EQ(base.m_Objects.size(), 2u);
}

// Three top-level shapes and three in the group give 6: five red and one blue. The group itself
// adds nothing, and the shape with fill type 0 is skipped even though it may still hold a colour.
TEST(Counters, ColoursCountFilledLeavesOnly)
{
    CQV_MivoPage page(nullptr);
    const CQV_Color red(1.0, 0.0, 0.0), blue(0.0, 0.0, 1.0);
    for (const CQV_Color& c : {red, red, blue}) {
        CQV_MivoObject* s = Rect(0, 0, 1, 1);
        s->m_FillColor = c;
        page.m_pRoot->AddChild(s);
    }
    CQV_MivoObject* group = Container(kMivoTypeGroup, "G");
    for (int i = 0; i < 3; ++i) {
        CQV_MivoObject* s = Rect(0, 0, 1, 1);
        s->m_FillColor = red;
        group->AddChild(s);
    }
    page.m_pRoot->AddChild(group);
    CQV_MivoObject* unfilled = Rect(0, 0, 1, 1);
    unfilled->m_FillType = 0;
    page.m_pRoot->AddChild(unfilled);
    QV_COLOR_COUNT_MAP map;
    CQV_MivoObjectUtilsColorCounter counter;
    EXPECT_EQ(counter.CountColors(&page, &map), 1);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(map.empty());
    int64_t total = 0;
    for (auto& [key, n] : map)
        total += n;
    EXPECT_EQ(total, 6);
    EXPECT_EQ(counter.CountColors(nullptr, &map), 0);
    EXPECT_EQ(counter.CountColors(&page, nullptr), 0);
}

// The count is per glyph, not per text object: five glyphs in one text with the same font name
// give 5 under a single entry. A null page returns false and leaves the map as it was.
TEST(Counters, FontsCountGlyphsPerName)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* text = Container(kMivoTypeText, "T");
    for (int i = 0; i < 5; ++i) {
        auto* glyph = new CQV_MivoObjectGlyph();
        glyph->EditFont().m_Name.SetString("Serif");
        text->AddChild(glyph);
    }
    page.m_pRoot->AddChild(text);
    CQV_MivoFontUsageCount map;
    CQV_MivoObjectUtilsFontCounter counter;
    EXPECT_TRUE(counter.CountFonts(&page, &map));
    EXPECT_EQ(map.GetCount("Serif"), 5);
    EXPECT_TRUE(map.IsChanged());
    EXPECT_FALSE(counter.CountFonts(nullptr, &map));
    EXPECT_EQ(map.GetCounts().size(), 1u);
}

TEST(Counters, StonesCountPerColourAndSize)
{
    CQV_MivoPage page(nullptr);
    CQV_MivoObject* group = Container(kMivoTypeGroup, "G");
    for (int stones : {3, 2}) {
        CQV_MivoObject* s = Rect(0, 0, 10, 10);
        auto* companion = new CQV_MivoObjectShape();
        // Each circle in the companion is one stone. They are 3 units across and start 4 units
        // apart, so they don't touch, and all share one size, which puts 3 + 2 = 5 stones under
        // one entry.
        for (int i = 0; i < stones; ++i)
            companion->m_PathList.AddCircle(CQV_Rect<double>(i * 4, 0, i * 4 + 3, 3));
        s->m_pRhinestone = companion;
        group->AddChild(s);
    }
    page.m_pRoot->AddChild(group);
    page.m_pRoot->AddChild(Rect(0, 0, 1, 1));  // no stones
    QV_RHINESTONE_COUNT_MAP map;
    CQV_MivoObjectUtilsRhinestoneCounter counter;
    EXPECT_TRUE(counter.CountByColor(&page, &map));
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.begin()->second.size(), 1u);
    EXPECT_EQ(map.begin()->second.begin()->second, 5);
    // The same counter now works as a collector. The total is 5 and not 10, so the page counted
    // above isn't carried over into it.
    counter.AddObject(group, 0);
    EXPECT_EQ(counter.GetStoneTotal(), 5);
    EXPECT_FALSE(counter.CountByColor(nullptr, &map));
    // The list is taken as it stands, so a group named twice is counted twice. Callers that want
    // each stone once must pass each object once.
    EXPECT_EQ(CQV_MivoObjectUtilsRhinestoneCounter::CountStones({group, group}), 10);
}

TEST(Counters, StoneTablesAddAndMergePerColourAndSize)
{
    // Allocated with new because Mivo_DeleteStoneTable frees it at the end. The table from lives
    // on the stack and must not be passed there.
    auto* into = new QV_RHINESTONE_COUNT_MAP;
    Mivo_AddStones(into, 0x0000FF, 2, 3.0);
    Mivo_AddStones(into, 0x0000FF, 1, 3.0);
    QV_RHINESTONE_COUNT_MAP from;
    Mivo_AddStones(&from, 0x0000FF, 4, 2.0);
    Mivo_AddStones(&from, 0x00FF00, 5, 3.0);
    Mivo_AddStones(&from, 0x0000FF, 1, 3.0);
    Mivo_MergeStoneTables(into, &from);
    Mivo_MergeStoneTables(into, nullptr);
    // The table maps colour to size to count. For 0x0000FF, size 3.0 adds up to 2 + 1 + 1 = 4 and
    // size 2.0 comes over as a new entry; 0x00FF00 is a new colour. Merging a null table changes
    // nothing.
    const QV_RHINESTONE_COUNT_MAP want = {{0x0000FF, {{2.0, 4}, {3.0, 4}}}, {0x00FF00, {{3.0, 5}}}};
    EXPECT_EQ(*into, want);
    Mivo_DeleteStoneTable(into);
    Mivo_DeleteStoneTable(nullptr);
}

}  // namespace
