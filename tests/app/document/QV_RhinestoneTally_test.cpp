// The stone tallies and the edit command's object list. Run under AddressSanitizer, a
// size tally a clear forgot to delete shows as a leak.

#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/QV_ObjectPointerList.h"
#include "app/document/QV_RhinestoneTally.h"

// Checks two containers by their visible contents: the stone counts by size and colour, and a list
// that points to objects without owning them. The first test adds, merges and clears counts, then
// fills the colour tally again after a clear and after a destroy, so both must leave it usable.
// The second appends one list to another and lets unique_ptr keep the objects alive past Free.
TEST(QV_RhinestoneTally, AddMergeAndClear)
{
    QV_RhinestoneSizeTally a;
    EXPECT_TRUE(QV_RhinestoneAddToSizeTally(&a, 10, 2.0));
    EXPECT_TRUE(QV_RhinestoneAddToSizeTally(&a, 10, 2.0));
    EXPECT_EQ(a.at(2.0), 20);
    // The two keys differ by 1e-8, so with 2.0 there are three entries; comparing with a tolerance
    // would give two.
    QV_RhinestoneAddToSizeTally(&a, 1, 1.50000001);
    QV_RhinestoneAddToSizeTally(&a, 1, 1.5);
    EXPECT_EQ(a.size(), 3u) << "sizes compare exactly";

    QV_RhinestoneSizeTally source{{2.0, 4}, {3.0, 5}}, target{{3.0, 7}, {4.0, 1}};
    // 3.0 is in both tallies, so its counts add up: 7 + 5 = 12.
    QV_RhinestoneMergeSizeTally(&target, &source);
    EXPECT_EQ(target, (QV_RhinestoneSizeTally{{2.0, 4}, {3.0, 12}, {4.0, 1}}));
    QV_RhinestoneMergeSizeTally(&target, nullptr);
    EXPECT_EQ(target.size(), 3u);
    QV_RhinestoneClearSizeTally(&target);
    EXPECT_TRUE(target.empty());

    QV_RhinestoneColourTally colours;
    QV_RhinestoneAddToSizeTally(colours.GetSizes(0xFF0000), 3, 2.0);
    QV_RhinestoneAddToSizeTally(colours.GetSizes(0x00FF00), 5, 3.0);
    QV_RhinestoneAddToSizeTally(colours.GetSizes(0xFF0000), 2, 2.0);
    EXPECT_EQ(colours.m_Colours.size(), 2u);
    EXPECT_EQ(colours.GetSizes(0xFF0000)->at(2.0), 5);
    QV_RhinestoneClearColourTally(&colours);
    EXPECT_TRUE(colours.m_Colours.empty());
    QV_RhinestoneAddToSizeTally(colours.GetSizes(7), 1, 1.0);
    QV_RhinestoneDestroyColourTally(&colours);
    EXPECT_TRUE(colours.m_Colours.empty());
    // Left full: the destructor deletes what is left.
    QV_RhinestoneAddToSizeTally(colours.GetSizes(8), 1, 1.0);
}

TEST(QV_ObjectPointerList, AppendSkipsNullsAndFreeLeavesTheObjects)
{
    auto first = std::make_unique<CQV_MivoObjectPath>();
    auto second = std::make_unique<CQV_MivoObjectPath>();
    QV_ObjectPointerList from;
    // Two of the four pointers pushed here are null; Append must pass on the other two in this
    // order.
    from.PushRaw(nullptr);
    from.PushRaw(first.get());
    from.PushRaw(nullptr);
    from.PushRaw(second.get());
    QV_ObjectPointerList list;
    list.Push(nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
    list.Append(from);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0), first.get());
    EXPECT_EQ(list.GetAt(1), second.get());
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    // Clear drops the entries but keeps the storage; Free below gives up the storage as well.
    EXPECT_GE(list.GetCapacity(), 2u);
    list.Push(first.get());
    list.Free();
    EXPECT_EQ(list.GetCapacity(), 0u);
    // Still alive: the list owned neither.
    EXPECT_EQ(first->GetLayoutPartner(), nullptr);
    EXPECT_EQ(second->GetFolder(), nullptr);
}
