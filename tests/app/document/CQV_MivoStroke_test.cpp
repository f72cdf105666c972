/*
 * Checks how a dash style settles its length count, how a list of styles finds, removes, saves and
 * reloads them, and how lists are registered under a key. The list tests follow one path: the six
 * defaults go in first, custom styles land behind them from index 6, and a second list reads back
 * what Save wrote. The last test gives live shapes a style and a stone taken from keyed lists,
 * deletes the lists, then writes, clones and updates the shapes. The registry outlives a single
 * test, so a test that creates a list also deletes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/document/CQV_MivoStroke.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_BitStream.h"

namespace {

using mivora_test::TempDir;

// The address is the registry key; the value is never read.
const int kOwnerOfTheLists = 0;

CQV_MivoStroke* Custom(double a, double b)
{
    // The other eight lengths are zero, so b = 0 gives a one-length pattern: Custom(3, 0) ends up
    // as 3, 3.
    double l[10] = {a, b};
    auto* s = new CQV_MivoStroke();
    s->Set(l);
    // Set clears the flag, so it has to be raised afterwards.
    s->m_Custom = true;
    return s;
}

}  // namespace

TEST(Stroke, SetNormalisesTheCount)
{
    // next is the length expected in the last counted slot, and 0 there means the slot keeps its
    // input. For {1, 2, 3, 0, 5} the count is 4 and slot 3 holds 3, written over the zero.
    struct Case {
        const char* name;
        double lengths[10];
        int64_t count;
        double next;
    };
    const Case cases[] = {
        {"solid", {}, 0, 0},
        {"one length is repeated", {3}, 2, 3},
        {"pair", {6, 3}, 2, 0},
        {"stops at the first zero", {1, 2, 3, 0, 5}, 4, 3},
        {"nine becomes ten", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoStroke s;
        // Raised first so that the test can see Set clear it.
        s.m_Custom = true;
        s.Set(c.lengths);
        EXPECT_FALSE(s.m_Custom);
        EXPECT_EQ(s.m_Count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(s.m_Lengths[c.count - 1], c.next == 0 ? c.lengths[c.count - 1] : c.next);
        }
    }
}

TEST(StrokeList, DefaultsAndFind)
{
    CQV_MivoStrokeList list;
    list.AddDefaults();
    ASSERT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetAt(0)->m_Count, 0);
    EXPECT_EQ(list.GetAt(2)->m_Lengths[0], 6);
    EXPECT_EQ(list.GetAt(2)->m_Lengths[1], 3);
    double l[10] = {6, 3};
    CQV_MivoStroke builtIn;
    builtIn.Set(l);
    // Find compares by value but returns the list's own style.
    EXPECT_EQ(list.Find(builtIn), list.GetAt(2));
    std::unique_ptr<CQV_MivoStroke> custom(Custom(6, 3));
    // The lengths equal those at index 2; the custom flag alone makes the styles differ.
    EXPECT_EQ(list.Find(*custom), nullptr);
    EXPECT_EQ(list.IndexOf(list.GetAt(4)), 4);
    EXPECT_EQ(list.GetAt(6), nullptr);
    EXPECT_TRUE(list.Remove(list.GetAt(5)));
    EXPECT_FALSE(list.Remove(custom.get()));
    // Five defaults are left here, and the second call brings the list to 6, not 11.
    list.AddDefaults();
    EXPECT_EQ(list.GetCount(), 6);
}

TEST(StrokeList, CustomFileRoundTrip)
{
    TempDir dir;
    CQV_MivoStrokeList list;
    list.SetFolder(CQV_Path(dir.path.c_str()));
    list.AddDefaults();
    ASSERT_TRUE(list.Save());
    std::string text;
    {
        std::ifstream in(dir.path + "/custom_strokes.xml");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Built-in styles are not saved, so the name must not turn up even inside a longer element
    // name.
    EXPECT_EQ(text.find("custom_stroke"), std::string::npos);

    list.Add(Custom(2.5, 1));
    list.Add(Custom(3, 0));
    ASSERT_TRUE(list.Save());
    {
        std::ifstream in(dir.path + "/custom_strokes.xml");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // sz carries the count, and a zero follows the last used length.
    EXPECT_NE(text.find("<custom_stroke sz=\"2\" p0=\"2.5\" p1=\"1\" p2=\"0\""), std::string::npos);

    CQV_MivoStrokeList back;
    back.SetFolder(CQV_Path(dir.path.c_str()));
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.GetAt(0)->m_Custom);
    // The reloaded list holds custom styles alone, so its index 0 matches index 6 behind the six
    // defaults.
    EXPECT_EQ(*back.GetAt(0), *list.GetAt(6));
    EXPECT_EQ(back.GetAt(1)->m_Count, 2);  // p0 = 3 alone reads as 3, 3
    EXPECT_EQ(back.GetAt(1)->m_Lengths[1], 3);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetCount(), 4);  // loading twice appends twice
}

TEST(StrokeList, MissingFileKeepsTheList)
{
    CQV_MivoStrokeList list;
    list.SetFolder(CQV_Path("/nonexistent-folder-for-strokes"));
    list.AddDefaults();
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_FALSE(list.Save());
}

TEST(StrokeRegistry, OneListPerKey)
{
    CQV_MivoStrokeList* l = Mivo_CreateStrokeList(nullptr);
    ASSERT_NE(l, nullptr);
    // A key already in use gives null, not the existing list; nullptr itself is a valid key.
    EXPECT_EQ(Mivo_CreateStrokeList(nullptr), nullptr);
    EXPECT_EQ(Mivo_FindStrokeList(nullptr), l);
    EXPECT_TRUE(Mivo_DeleteStrokeList(nullptr));
    EXPECT_FALSE(Mivo_DeleteStrokeList(nullptr));
    Mivo_CreateStrokeList(nullptr);
    Mivo_DeleteStrokeLists();
    EXPECT_EQ(Mivo_FindStrokeList(nullptr), nullptr);
}

// Fault pinned: the workspace deletes its shared lists while documents are still open;
// the dash style (and stone) a live shape pointed at was freed with its list, and the
// next write of the shape read freed memory.
TEST(SharedListsShutdown, ShapesOutliveTheListsTheyPointInto)
{
    CQV_MivoStrokeList* strokes = Mivo_CreateStrokeList(&kOwnerOfTheLists);
    ASSERT_NE(strokes, nullptr);
    strokes->AddDefaults();
    strokes->Add(Custom(7, 2));
    CQV_MivoRhinestoneStoneList* stones = Mivo_CreateStoneList(&kOwnerOfTheLists);
    ASSERT_NE(stones, nullptr);
    CQV_MivoRhinestoneStone* stone = stones->AddPicture(Mivo_TestSquare(0, 0, 4, 4));
    stone->m_pObject->SetName("round");

    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    document.AddPage(page);
    CQV_MivoObject* dashed = Mivo_TestSquareInches(0, 0, 2, 2);
    page->AddObject(dashed, 0, nullptr);
    // Index 6 is the 7, 2 style, first after the defaults.
    dashed->SetLineStyle(strokes->GetAt(6), true);
    CQV_MivoObject* studded = Mivo_TestSquareInches(3, 0, 2, 2);
    page->AddObject(studded, 0, nullptr);
    CQV_MivoRhinestoneSettings settings;
    settings.m_pStone = stone;
    studded->SetRhinestone(&settings, false);

    // The workspace's order: the lists first, the documents after.
    stones->Remove(stone);
    EXPECT_TRUE(Mivo_DeleteStrokeList(&kOwnerOfTheLists));
    EXPECT_TRUE(Mivo_RemoveStoneList(&kOwnerOfTheLists));

    CQV_BitStream out;
    // Writing reads the dash style after its list has gone.
    dashed->WriteBinary(out, 0x1234);
    ASSERT_NE(dashed->GetLineStyle(), nullptr);
    EXPECT_EQ(dashed->GetLineStyle()->m_Lengths[0], 7);
    std::unique_ptr<CQV_MivoObject> copy(studded->Clone(1, 0xffff));
    studded->UpdateEffects();
    ASSERT_TRUE(studded->GetRhinestone());
    EXPECT_TRUE(studded->GetRhinestone()->m_pStone->m_pObject->m_Name.IsEqual("round"));
}
