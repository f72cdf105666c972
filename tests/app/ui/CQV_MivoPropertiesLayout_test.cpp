// The side bar's groups kept in a workspace layout through the preferences
// store, and the automatic choice of section as the selection changes.

#include <gtest/gtest.h>

#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/support/TestConfigHome.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// A layout names each group by the code of its first entry, which is what these tests compare.
class SideBarLayouts : public mivora_test::ConfigHomeTest {
protected:
    // Reads the groups of list 0 in their stored order, so the result can be compared directly
    // with a layout's vSectionIds.
    static std::vector<int64_t> FirstCodes(CQV_MivoPropSideBarUI& bar)
    {
        std::vector<int64_t> codes;
        for (auto& g : bar.GetList(0)->m_Groups)
            codes.push_back(g->GetFirstEntry()->GetCode());
        return codes;
    }
};

TEST_F(SideBarLayouts, ThreeGroupsGoThroughTheStoreAndComeBack)
{
    // Declared outside the block because it outlives the first workspace. That workspace is gone
    // before the second one is built, so only the store can carry the layout across.
    std::vector<int64_t> heights;
    {
        mivora_test::TestWorkspace workspace;
        CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
        // The height of 700 is given before the groups are created; the second bar gets the same
        // one, so the heights can be compared.
        bar.OnSizeChanged(32, 700);
        bar.OnCreate(0, 0, 0);
        CQV_MivoPropSideBarUI_EntryGroupList& list = *bar.GetList(0);
        // The bar starts as one group led by Document. The first split cuts it at Appearance and
        // the second cuts the lower part at Layers, giving three groups led by those three.
        list.SplitAt(bar.GetEntry(kMivoPropEntryAppearance));
        list.SplitAt(bar.GetEntry(kMivoPropEntryLayers));
        list.SetGroupHeight(list.GetGroup(1), 300);
        WORKSPACE_LAYOUT layout;
        layout.strName.SetString("Three");
        workspace.StoreSideBarLayout(&layout);
        // The heights are taken from the stored layout rather than assumed to be the 300 asked
        // for.
        heights = layout.vGroupHeights;
        CQV_MivoAppSettings saved;
        saved.AddOrReplaceLayout(layout);
        ASSERT_TRUE(Mivo_SaveSettings(&saved));
    }
    CQV_MivoAppSettings loaded;
    ASSERT_TRUE(Mivo_LoadSettings(&loaded));
    ASSERT_EQ(loaded.GetLayoutCount(), 1u);
    const WORKSPACE_LAYOUT& layout = *loaded.GetLayout(0);
    EXPECT_EQ(layout.vSectionIds,
              (std::vector<int64_t>{kMivoPropEntryDocument, kMivoPropEntryAppearance, kMivoPropEntryLayers}));

    mivora_test::TestWorkspace workspace;
    CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
    bar.OnSizeChanged(32, 700);
    bar.OnCreate(0, 0, 0);
    workspace.ApplySideBarLayout(layout);
    EXPECT_EQ(FirstCodes(bar), layout.vSectionIds);
    ASSERT_EQ(bar.GetList(0)->GetGroupCount(), 3);
    EXPECT_EQ(bar.GetList(0)->GetGroup(0)->m_Height, heights[0]);
    EXPECT_EQ(bar.GetList(0)->GetGroup(1)->m_Height, heights[1]);
    // The last group has to reach the bottom of the bar, so its end is checked instead of its
    // height.
    EXPECT_EQ(bar.GetList(0)->GetLastGroup()->GetBottom(), 700);

    // A layout of other lengths, or with a code no entry has, changes nothing.
    WORKSPACE_LAYOUT broken = layout;
    // Two heights are left for three section codes, and the layout is refused as a whole.
    broken.vGroupHeights.pop_back();
    workspace.ApplySideBarLayout(broken);
    EXPECT_EQ(FirstCodes(bar), layout.vSectionIds);
    broken = layout;
    broken.vSectionIds[1] = 99;
    // Back to the single starting group, so if any part of the broken layout were applied, extra
    // groups would show.
    bar.ResetLayout();
    workspace.ApplySideBarLayout(broken);
    EXPECT_EQ(FirstCodes(bar), (std::vector<int64_t>{kMivoPropEntryDocument}));
}

TEST_F(SideBarLayouts, SelectingAnObjectTurnsTheGroupToPositionAndBack)
{
    Mivo_GetAppSettings().m_bAutoPropTabs = true;
    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = mivora_test::AddCurrentDocument(workspace);
    ASSERT_NE(page, nullptr);
    CQV_MivoPropSideBarUI& bar = workspace.m_SideBar;
    bar.OnCreate(0, 0, 0);
    CQV_MivoPropSideBarUI_EntryGroup* group = bar.GetEntry(kMivoPropEntryDocument)->m_pGroup;
    // Both sections must share a group, as only one entry of a group is current at a time and the
    // switch between them is what is tested.
    ASSERT_EQ(group, bar.GetEntry(kMivoPropEntryPosSize)->m_pGroup);
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
    shape->RecomputeBounds();
    page->AddObject(shape, 0, nullptr);
    page->m_Selection.Add(shape, false, false);
    // The selection was changed directly, so the workspace is told by hand; this call makes the
    // choice of section.
    workspace.OnSelectionEdited(&page->m_Selection, 0);
    EXPECT_EQ(group->m_pCurrent, bar.GetEntry(kMivoPropEntryPosSize));
    page->m_Selection.Clear();
    workspace.OnSelectionEdited(&page->m_Selection, 0);
    EXPECT_EQ(group->m_pCurrent, bar.GetEntry(kMivoPropEntryDocument));
    // Off: the group stays where the user put it.
    Mivo_GetAppSettings().m_bAutoPropTabs = false;
    // The group is at Document here, so an unwanted switch to position and size would be seen.
    page->m_Selection.Add(shape, false, false);
    workspace.OnSelectionEdited(&page->m_Selection, 0);
    EXPECT_EQ(group->m_pCurrent, bar.GetEntry(kMivoPropEntryDocument));
    Mivo_GetAppSettings().m_bAutoPropTabs = true;
}

} // namespace
