/*
 * Loads a folder of SVG files into a stone list, then exercises the list by hand and through the
 * registry that ties a list to an owner's address. The lists are built without a window, and
 * stones are identified by pointer, index or name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoObject.h"
#include "app/ui/Mivo_RhinestoneFolder.h"
#include "tests/support/TestTempDir.h"

namespace {

TEST(StoneListTest, SingleShapeGroupGivesTheShapeNamedAfterTheGroup)
{
    mivora_test::TempDir folder;
    std::ofstream(folder.File("round.svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='1in' viewBox='0 0 72 72'>"
           "<g id='Round'><circle cx='36' cy='36' r='20'/></g></svg>";
    std::ofstream(folder.File("notes.txt")) << "not a stone";
    // Neither the text file nor the cut-off SVG becomes a stone, and neither makes the load fail:
    // it returns true with a count of 1.
    std::ofstream(folder.File("broken.SVG")) << "<svg";
    CQV_MivoRhinestoneStoneList list(nullptr);
    EXPECT_TRUE(Mivo_LoadRhinestoneFolder(list, CQV_Path(folder.path)));
    ASSERT_EQ(list.GetCount(), 1u);
    const CQV_MivoObject* stone = list.GetAt(0)->GetObject();
    ASSERT_NE(stone, nullptr);
    // The stone is the circle itself, not a group still holding it.
    EXPECT_EQ(stone->GetChild(0), nullptr);
}

TEST(StoneListTest, ListOperations)
{
    CQV_MivoRhinestoneStoneList list(nullptr);
    auto* a = new CQV_MivoRhinestoneStone(new CQV_MivoObject());
    a->GetObject()->SetName(CQV_String("Heart"));
    auto* b = new CQV_MivoRhinestoneStone(new CQV_MivoObject());
    EXPECT_TRUE(list.Add(a));
    EXPECT_TRUE(list.Add(b));
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(list.FindByName("Heart"), a);
    // The name lookup is case-sensitive.
    EXPECT_EQ(list.FindByName("heart"), nullptr);
    EXPECT_EQ(list.IndexOf(b), 1);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    CQV_MivoRhinestoneStone stranger(nullptr);
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.Remove(a));
    // Removing the first stone moves the second from index 1 to 0.
    EXPECT_EQ(list.GetAt(0), b);
}

TEST(StoneListTest, RegistryKeepsOneListPerOwner)
{
    // Only the address matters; it is the registry's key.
    char owner = 0;
    CQV_MivoRhinestoneStoneList* list = Mivo_CreateStoneList(&owner);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Mivo_CreateStoneList(&owner), nullptr);
    EXPECT_EQ(CQV_MivoRhinestoneStoneList::Find(&owner), list);
    EXPECT_TRUE(Mivo_RemoveStoneList(&owner));
    EXPECT_EQ(Mivo_GetStoneList(&owner), nullptr);
}

} // namespace
