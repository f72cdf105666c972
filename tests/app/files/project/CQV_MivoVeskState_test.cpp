/*
 * Drives the state that a project read gathers, directly and without a file. Names, images, group
 * claims and selected ids go in through its methods or its open maps, and the tests then check
 * what is refused, what is used up and what Reset leaves behind.
 */
#include "app/files/project/CQV_MivoVeskState.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSelection.h"

namespace {

TEST(MivoVeskState, FontNamesAreHandledOnce)
{
    CQV_MivoVeskState state;
    EXPECT_TRUE(state.AddFontName("DejaVu Sans"));
    EXPECT_FALSE(state.AddFontName("DejaVu Sans"));
    EXPECT_FALSE(state.AddFontName(""));
    EXPECT_FALSE(state.RegisterImageObject("", nullptr));
    EXPECT_TRUE(state.RegisterImageObject("a.png", nullptr));
    // A null object still counts as one use of the image; the empty name is what gets refused
    // above.
    EXPECT_EQ(state.m_ImageObjects.at("a.png").m_Images.size(), 1u);
}

TEST(MivoVeskState, AGroupClaimsTheFirstChildOfALayerFolder)
{
    CQV_MivoVeskState state;
    auto folder = std::make_unique<CQV_MivoObjectGroupFolder>();
    ASSERT_EQ(folder->m_Type, kMivoTypeFolder);
    auto* child = new CQV_MivoObjectShape();
    folder->AddChild(child);
    CQV_MivoObjectGroup group;
    // The claim is keyed by the child's id, not the folder's, so ClaimMember has to look inside
    // the folder to find it. The child must leave the folder's list as it enters the group's, or
    // it would have two parents.
    state.m_GroupClaims[child->m_UniqueId] = [&](CQV_MivoObject* member) { group.AddChild(member); };
    EXPECT_TRUE(state.ClaimMember(folder.get()));
    EXPECT_TRUE(folder->m_Children.empty());
    ASSERT_EQ(group.m_Children.size(), 1u);
    EXPECT_EQ(group.m_Children[0], child);
    EXPECT_TRUE(state.m_GroupClaims.empty());
    // Nothing claims the folder itself now.
    EXPECT_FALSE(state.ClaimMember(folder.get()));

    auto* direct = new CQV_MivoObjectShape();
    // Without a folder around it, the shape is claimed by its own id.
    state.m_GroupClaims[direct->m_UniqueId] = [&](CQV_MivoObject* member) { group.AddChild(member); };
    EXPECT_TRUE(state.ClaimMember(direct));
    EXPECT_EQ(group.m_Children.size(), 2u);
}

TEST(MivoVeskState, ApplySelectionTakesOnlyTheBoundIds)
{
    CQV_MivoVeskState state;
    CQV_MivoObjectGroupFolder layer;
    auto* bound = new CQV_MivoObjectShape();
    layer.AddChild(bound);
    // Id 9 never gets an object. It shows that ApplySelection drops unmatched ids too, and that
    // only the bound shape is selected.
    state.AddSelectedId(7);
    state.AddSelectedId(9);
    state.BindSelectedObject(bound, 7);
    state.BindSelectedObject(bound, 7);  // no second record waits for 7
    CQV_MivoSelection selection(nullptr);
    state.ApplySelection(selection);
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.m_Objects[0], bound);
    EXPECT_TRUE(state.m_Selection.empty());
    EXPECT_TRUE(state.m_WaitingIds.empty());
    selection.Clear();
}

TEST(MivoVeskState, ResetForgetsWhatOneReadCollected)
{
    CQV_MivoVeskState state;
    // Flags and maximum are set here only to show at the end that Reset leaves them alone.
    state.m_LoadFlags = CQV_MivoVeskState::kLoadInsert;
    state.m_MaxObjectId = 12;
    state.m_FilePath = CQV_Path("/tmp/a.vesk5");
    EXPECT_TRUE(state.AddFontName("DejaVu Sans"));
    EXPECT_TRUE(state.RegisterImageObject("a.png", nullptr));
    state.m_GroupClaims[5] = [](CQV_MivoObject*) {};
    state.m_ObjectsById[3] = nullptr;
    state.AddSelectedId(7);
    state.Reset();
    EXPECT_TRUE(state.m_Selection.empty());
    EXPECT_TRUE(state.m_WaitingIds.empty());
    EXPECT_TRUE(state.m_ImageObjects.empty());
    EXPECT_TRUE(state.m_GroupClaims.empty());
    EXPECT_TRUE(state.m_ObjectsById.empty());
    EXPECT_TRUE(state.m_FilePath.GetPathString().empty());
    // The next read handles each font once again.
    EXPECT_TRUE(state.AddFontName("DejaVu Sans"));
    // The options and maxima belong to the reader, not to one read.
    EXPECT_EQ(state.m_LoadFlags, CQV_MivoVeskState::kLoadInsert);
    EXPECT_EQ(state.m_MaxObjectId, 12);
}

}  // namespace
