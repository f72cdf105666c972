// The side bar's docking model and strip without a window: entries, groups
// and lists as the strip's clicks and drags change them, and the split bar.

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"

namespace {

// Stands in for the application around the panels. It offers no document and no undo action, and
// the only call it remembers is LayoutPanels.
class FakeHost : public CQV_MivoPropertiesHost {
public:
    CQV_MivoData* GetCurrentData() override { return nullptr; }
    CQV_UndoAction_Mivo* NewUndoAction(unsigned long, uint64_t) override { return nullptr; }
    void AddUndoAction(CQV_UndoAction_Mivo*, uint64_t) override {}
    void RedrawMat(uint64_t) override {}
    void RefreshLayersPanel(bool) override {}
    void FlipHorizontal() override {}
    void FlipVertical() override {}
    void UpdateAlignMenu() override {}
    // Keeps each offset in call order, so a test can check every step of a drag.
    void LayoutPanels(int64_t offset) override { m_Offsets.push_back(offset); }
    int64_t GetReferencePoint() override { return 0; }
    void SetReferencePoint(int64_t) override {}
    bool IsAlignToPage() override { return false; }
    void SetAlignToPage(bool) override {}
    double GetNudgeIncrement() override { return 0.01; }

    std::vector<int64_t> m_Offsets;
};

// Calls the strip's mouse handlers directly, on a strip 32 wide and 600 high, and reads the
// resulting groups from the model.
class SideBarTest : public ::testing::Test {
public:
    // The size is set before OnCreate builds the groups, so the first group can reach down to 600.
    SideBarTest() : bar(&host, &parent) { bar.OnSizeChanged(32, 600); }
    void SetUp() override { bar.OnCreate(0, 0, 0); }

    // List 0 is the docked strip; lists 1 to 7 are the floating ones.
    CQV_MivoPropSideBarUI_EntryGroupList& List() { return *bar.GetList(0); }
    CQV_MivoPropSideBarUI_Entry* Entry(int32_t code) { return bar.GetEntry(code); }
    // The y of an icon in the strip: its group's top + 22, 42 per icon before it.
    int64_t IconY(int32_t code)
    {
        // The result lies 10 below the icon's top edge: for the third icon of a group at 0 it is
        // 22 + 2 * 42 + 10 = 116. It is worked out from the current groups, so it has to be asked
        // for again after a split or merge.
        CQV_MivoPropSideBarUI_Entry* e = Entry(code);
        CQV_MivoPropSideBarUI_EntryGroup* g = e->m_pGroup;
        int64_t y = g->m_Top + 22;
        for (CQV_MivoPropSideBarUI_Entry* other : g->m_Entries) {
            if (other == e)
                break;
            y += 42;
        }
        return y + 10;
    }
    // The first code of each group, from top to bottom, is enough to tell where the strip is
    // split.
    std::vector<int32_t> FirstCodes()
    {
        std::vector<int32_t> codes;
        for (auto& g : List().m_Groups)
            codes.push_back(g->GetFirstEntry()->GetCode());
        return codes;
    }

    // The bar is given pointers to the host and the parent, so both are declared before it and are
    // destroyed after it.
    FakeHost host;
    CQV_MivoPropertiesParentView parent;
    CQV_MivoPropSideBarUI bar;
};

TEST_F(SideBarTest, CreationStacksAllSevenInOneGroupShowingDocument)
{
    ASSERT_EQ(List().GetGroupCount(), 1);
    CQV_MivoPropSideBarUI_EntryGroup* g = List().GetGroup(0);
    EXPECT_EQ(g->m_Entries.size(), 7u);
    // The minimum is 323, less than the strip's height, and the single group is stretched to the
    // bottom.
    EXPECT_EQ(g->m_MinHeight, 29 + 7 * 42);
    EXPECT_EQ(g->GetBottom(), 600);
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryDocument));
    // Each floating list already has its own group at creation, although nothing floats yet.
    for (int i = 1; i < 8; ++i) {
        ASSERT_EQ(bar.GetList(i)->GetGroupCount(), 1);
        EXPECT_TRUE(bar.GetList(i)->m_bFloating);
    }
    EXPECT_EQ(bar.GetList(2)->GetGroup(0)->GetFirstEntry(), Entry(kMivoPropEntryPosSize));
    EXPECT_EQ(bar.GetList(7)->GetGroup(0)->GetFirstEntry(), Entry(kMivoPropEntryHints));
}

TEST_F(SideBarTest, DoubleClickOnAFirstIconDoesNothingAndOnAnotherSplits)
{
    // A real double click is preceded by a press, which here only selects the section already
    // shown.
    bar.OnMouseDown(4, IconY(kMivoPropEntryDocument), 0);
    bar.OnDoubleClick(4, IconY(kMivoPropEntryDocument), 0);
    EXPECT_EQ(List().GetGroupCount(), 1);
    // Style has icons above it, so the group can be cut there; Style becomes the first and current
    // entry of the new lower group.
    bar.OnDoubleClick(4, IconY(kMivoPropEntryStyle), 0);
    ASSERT_EQ(List().GetGroupCount(), 2);
    EXPECT_EQ(FirstCodes(), (std::vector<int32_t>{kMivoPropEntryDocument, kMivoPropEntryStyle}));
    EXPECT_EQ(List().GetGroup(1)->m_pCurrent, Entry(kMivoPropEntryStyle));
    // Groups fill the strip without gaps: each begins where the one above ends, and the last ends
    // at 600.
    EXPECT_EQ(List().GetGroup(1)->m_Top, List().GetGroup(0)->GetBottom());
    EXPECT_EQ(List().GetLastGroup()->GetBottom(), 600);
    // The new group's first icon does nothing either.
    bar.OnDoubleClick(4, IconY(kMivoPropEntryStyle), 0);
    EXPECT_EQ(List().GetGroupCount(), 2);
}

TEST_F(SideBarTest, DoubleClickOnAGripMergesTheGroupBelow)
{
    List().SplitAt(Entry(kMivoPropEntryAppearance));
    ASSERT_EQ(List().GetGroupCount(), 2);
    // Taken before the double click, because afterwards there is only one group to measure.
    const int64_t both = List().GetGroup(0)->m_Height + List().GetGroup(1)->m_Height;
    // Three above the group's bottom edge falls on its grip.
    const int64_t grip = List().GetGroup(0)->GetBottom() - 3;
    bar.OnDoubleClick(4, grip, 0);
    ASSERT_EQ(List().GetGroupCount(), 1);
    EXPECT_EQ(List().GetGroup(0)->m_Height, both);
    EXPECT_EQ(List().GetGroup(0)->m_Entries.size(), 7u);
}

TEST_F(SideBarTest, GripDragStopsAtTheNextMinimumAndTheStripBottom)
{
    // The split entry and those after it move to the new group, which leaves five icons above and
    // two below.
    List().SplitAt(Entry(kMivoPropEntryLayers));
    CQV_MivoPropSideBarUI_EntryGroup* top = List().GetGroup(0);
    CQV_MivoPropSideBarUI_EntryGroup* below = List().GetGroup(1);
    const int64_t grip = top->GetBottom() - 3;
    bar.OnMouseDown(4, grip, 0);
    ASSERT_TRUE(bar.IsDraggingGrip());
    // The excessive distance forces the limit: the lower group keeps 29 + 84 = 113, so the
    // boundary stops at 600 - 113 = 487.
    bar.OnMouseDrag(4, grip + 1000, 0);
    // Layers and Hints: 29 + 42 per icon.
    EXPECT_EQ(below->m_Height, 29 + 2 * 42);
    EXPECT_EQ(below->GetBottom(), 600);
    bar.OnMouseDrag(4, grip - 1000, 0);
    // Upwards the limit is the top group's own minimum, and the lower group takes up the freed
    // space.
    EXPECT_EQ(top->m_Height, top->m_MinHeight);
    EXPECT_EQ(below->GetBottom(), 600);
    bar.OnMouseUp(4, 0, 0);
    // Releasing ends the drag wherever the pointer is, here far from the grip.
    EXPECT_FALSE(bar.IsDraggingGrip());
    // The last group alone cannot pass the strip's bottom.
    List().SetGroupHeight(below, 5000);
    EXPECT_EQ(below->GetBottom(), 600);
}

TEST_F(SideBarTest, AppearanceFloatsFromItsGroupAndDocksBack)
{
    CQV_MivoPropSideBarUI_EntryGroup* g = List().GetGroup(0);
    CQV_MivoPropSideBarUI_Entry* appearance = Entry(kMivoPropEntryAppearance);
    // Made current first, so that floating it forces the group to choose another entry to show.
    g->Select(appearance, kMivoPropSelectClick);
    ASSERT_EQ(g->m_pCurrent, appearance);
    // State 1 floats the entry and 0 docks it.
    appearance->SetState(1);
    EXPECT_TRUE(appearance->IsFloating());
    // The docked group falls back to Document instead of showing an entry that has left it.
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryDocument));
    CQV_MivoPropSideBarUI_EntryGroup* window = bar.GetList(3)->GetGroup(0);
    EXPECT_EQ(window->m_pCurrent, appearance);
    EXPECT_EQ(window->m_Entries.size(), 1u);
    appearance->SetState(0);
    EXPECT_FALSE(appearance->IsFloating());
    // Docking empties the window's current entry but does not remove its group, so the pointer
    // taken above is still usable.
    EXPECT_EQ(window->m_pCurrent, nullptr);
    // The entry that returns is shown at once, replacing Document.
    EXPECT_EQ(g->m_pCurrent, appearance);
}

TEST_F(SideBarTest, LayoutsOfThreeGroupsComeBack)
{
    List().SplitAt(Entry(kMivoPropEntryStyle));
    List().SplitAt(Entry(kMivoPropEntryLayers));
    // A group grows only into the next one: the middle group grows first.
    List().SetGroupHeight(List().GetGroup(1), 200);
    List().SetGroupHeight(List().GetGroup(0), 180);
    std::vector<int64_t> codes, heights;
    // The two vectors run in parallel: the first code of each group and that group's height.
    bar.SaveLayout(&codes, &heights);
    ASSERT_EQ(heights[0], 180);
    ASSERT_EQ(codes, (std::vector<int64_t>{kMivoPropEntryDocument, kMivoPropEntryStyle, kMivoPropEntryLayers}));
    // Back to one group, so that RestoreLayout has to make both splits itself.
    bar.ResetLayout();
    ASSERT_EQ(List().GetGroupCount(), 1);
    bar.RestoreLayout(codes, heights);
    ASSERT_EQ(List().GetGroupCount(), 3);
    EXPECT_EQ(FirstCodes(), (std::vector<int32_t>{kMivoPropEntryDocument, kMivoPropEntryStyle, kMivoPropEntryLayers}));
    EXPECT_EQ(List().GetGroup(0)->m_Height, 180);
    // Compared with the saved height and not with 200, because setting the first group to 180
    // moved the boundary it shares with the middle one.
    EXPECT_EQ(List().GetGroup(1)->m_Height, heights[1]);
    EXPECT_EQ(List().GetLastGroup()->GetBottom(), 600);
}

TEST_F(SideBarTest, MismatchedLayoutsKeepTheArrangement)
{
    List().SplitAt(Entry(kMivoPropEntryText));
    const std::vector<int32_t> before = FirstCodes();
    // Two codes with one height do not match, so nothing is applied.
    bar.RestoreLayout({kMivoPropEntryDocument, kMivoPropEntryStyle}, {200});
    EXPECT_EQ(FirstCodes(), before);
    // Here the lengths agree but 42 is no entry's code. The layout is refused as a whole; the
    // valid first group is not applied on its own.
    bar.RestoreLayout({kMivoPropEntryDocument, 42}, {200, 300});
    EXPECT_EQ(FirstCodes(), before);
}

TEST_F(SideBarTest, AutomaticChoiceTurnsBetweenDocumentAndPosSize)
{
    CQV_MivoPropSideBarUI_EntryGroup* g = List().GetGroup(0);
    // False brings Position and Size forward, true brings Document back.
    bar.ShowDocumentSection(false);
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryPosSize));
    bar.ShowDocumentSection(true);
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryDocument));
    // Text shares its group with Layers: it is not brought forward.
    bar.ShowTextSection(true);
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryDocument));
    // With Layers split off, the same call now succeeds, so the grouping is looked at on each
    // call.
    List().SplitAt(Entry(kMivoPropEntryLayers));
    bar.ShowTextSection(true);
    EXPECT_EQ(g->m_pCurrent, Entry(kMivoPropEntryText));
}

TEST_F(SideBarTest, ADisabledStripIgnoresClicks)
{
    bar.Enable(false);
    // The position still comes from the model, so the click would land on the icon if the strip
    // were enabled.
    bar.OnMouseDown(4, IconY(kMivoPropEntryStyle), 0);
    EXPECT_EQ(List().GetGroup(0)->m_pCurrent, Entry(kMivoPropEntryDocument));
    bar.OnDoubleClick(4, IconY(kMivoPropEntryStyle), 0);
    EXPECT_EQ(List().GetGroupCount(), 1);
    bar.Enable(true);
    // The same press now selects Style, which shows that only the disabled state blocked it
    // before.
    bar.OnMouseDown(4, IconY(kMivoPropEntryStyle), 0);
    EXPECT_EQ(List().GetGroup(0)->m_pCurrent, Entry(kMivoPropEntryStyle));
}

TEST(PropertiesSplitBar, DragMovesTheBoundaryWithinItsLimits)
{
    FakeHost host;
    CQV_MivoControlPropertiesSplitBar split(&host);
    split.SetBarX(600);
    split.SetDragLimits(300, 700);
    // A double click is no drag.
    split.OnViewMouseDown(2, 10, 0, 2);
    split.OnViewMouseDrag(500, 10, 0);
    EXPECT_TRUE(host.m_Offsets.empty());
    // The press is 2 inside the bar, and that distance is taken off later positions: 552 gives a
    // bar at 550, so the bar does not jump to the pointer.
    split.OnViewMouseDown(2, 10, 0, 1);
    split.OnViewMouseDrag(552, 10, 0);
    EXPECT_EQ(split.GetBarX(), 550);
    // 100 - 2 = 98 is below the limit and becomes 300.
    split.OnViewMouseDrag(100, 10, 0);
    EXPECT_EQ(split.GetBarX(), 300);
    split.OnViewMouseDrag(5000, 10, 0);
    EXPECT_EQ(split.GetBarX(), 700);
    split.OnViewMouseUp(0, 0, 0);
    // After the release a drag moves nothing and reports nothing.
    split.OnViewMouseDrag(400, 10, 0);
    EXPECT_EQ(split.GetBarX(), 700);
    // Each offset is the old position minus the new one, after limiting: 600 - 550 = 50, 550 - 300
    // = 250 and 300 - 700 = -400. A move to the left is therefore positive.
    EXPECT_EQ(host.m_Offsets, (std::vector<int64_t>{50, 250, -400}));
}

} // namespace
