/*
 * Tests pens from the single object up to the keyed registry of lists: identity and equality, the
 * XML written for a set and what reading accepts, loading a folder, nearest-colour search, set
 * removal and file naming. File tests work inside a TempDir and pass paths from it to the sets,
 * checking either the raw text or the objects read back. Pens and sets made with new are handed to
 * AddPen or AddSet and not deleted by the tests, while AddPenToCurrentSet is given a local pen and
 * stores another object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/document/CQV_MivoPen.h"
#include "tests/support/TestTempDir.h"

namespace {

using mivora_test::TempDir;

// The packed value has red in the low byte and blue in the third, so 0x804020 means r 32, g 64, b
// 128.
CQV_MivoPen* MakePen(uint32_t packed, const char* name)
{
    auto* p = new CQV_MivoPen();
    p->m_Color = CQV_Color(packed);
    p->m_Name.SetString(name);
    return p;
}

// A file that cannot be opened gives an empty string, so the text searches that follow fail as
// ordinary expectations.
std::string ReadAll(const std::string& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Pen, IdsAssignAndEquality)
{
    CQV_MivoPen a, b;
    // Ids run in construction order, so two pens built back to back get consecutive ones.
    EXPECT_EQ(b.m_PenId, a.m_PenId + 1);
    EXPECT_EQ(a.m_Color, CQV_Color(0u));
    a.m_Name.SetString("Red");
    a.m_SetKey = 7;
    b.Assign(a);
    // Assign copies the id too, so b gives up the one it was built with.
    EXPECT_EQ(b.m_PenId, a.m_PenId);
    EXPECT_TRUE(a == b);
    b.m_SetKey = 8;
    EXPECT_TRUE(a == b);  // the set key is not compared
    // Equality is case-sensitive on the name: "Red" and "red" make different pens.
    b.m_Name.SetString("red");
    EXPECT_TRUE(a != b);
}

TEST(PenSetFile, RoundTripKeepsNamesColoursAndLock)
{
    TempDir dir;
    CQV_MivoPenSet set;
    set.m_Name.SetString("Mine & \"best\"");
    set.m_Lock = true;
    set.AddPen(MakePen(0x0000FFu, "Red <1>"));
    set.AddPen(MakePen(0x804020u, "Brown"));
    const CQV_Path file(dir.File("mine.pens"));
    ASSERT_TRUE(set.WriteXml(&file));
    const std::string text = ReadAll(dir.File("mine.pens"));
    // Pins the escapes for ampersand and quote, and also the writer's spacing, including the blank
    // before the closing bracket.
    EXPECT_NE(text.find("<pen_set name=\"Mine &amp; &quot;best&quot;\" lock=\"true\" >"), std::string::npos);
    EXPECT_NE(text.find("<pen r=\"32\" g=\"64\" b=\"128\" name=\"Brown\" />"), std::string::npos);

    CQV_MivoPenSet back;
    ASSERT_TRUE(back.ReadFile(file));
    EXPECT_TRUE(back.m_Name.IsEqual(set.m_Name, true));
    EXPECT_TRUE(back.m_Lock);
    ASSERT_EQ(back.GetPenCount(), 2);
    EXPECT_TRUE(back.GetPen(0)->m_Name.IsEqual("Red <1>", true));
    EXPECT_EQ(back.GetPen(0)->m_Color, CQV_Color(0x0000FFu));
    // The written element has only r, g and b, yet the packed colour read back carries 0xFF in its
    // top byte.
    EXPECT_EQ(back.GetPen(1)->m_Color.GetPackedRgb(), 0xFF804020u);
    // Pens take the key and the name of the set that read them, not values stored with the pen.
    EXPECT_EQ(back.GetPen(1)->m_SetKey, back.m_SetKey);
    EXPECT_TRUE(back.GetPen(1)->m_SetName.IsEqual(set.m_Name, true));
}

TEST(PenSetFile, ReadingRules)
{
    TempDir dir;
    dir.Write("a.pens",
              "<xml><pen_set name=\"A\" lock=\"TRUE\"><pen r=\"300\" g=\"0x10\" name=\"x\"/><other/></pen_set>"
              "<pen_set name=\"B\" lock=\"1\"><pen b=\"5\"/></pen_set></xml>");
    CQV_MivoPenSet set;
    ASSERT_TRUE(set.ReadFile(CQV_Path(dir.File("a.pens"))));
    EXPECT_TRUE(set.m_Name.IsEqual("B", true));  // later name and lock win
    // The text "1" does not count as true for the lock.
    EXPECT_FALSE(set.m_Lock);
    // Pens of both pen_set elements gather in the one set, and the unknown element adds nothing.
    ASSERT_EQ(set.GetPenCount(), 2);
    // Red 300 keeps its low eight bits, 300 - 256 = 44. Green "0x10" is read as hexadecimal 16,
    // and the absent blue stays 0. The mask drops the top byte before comparing.
    EXPECT_EQ(set.GetPen(0)->m_Color.GetPackedRgb() & 0xFFFFFF, 44u | 16u << 8);
    EXPECT_EQ(set.GetPen(1)->m_Name.GetLength(), 0u);

    // The text stops inside a tag, so reading reports false, as it does for a file that does not
    // exist.
    dir.Write("broken.pens", "<xml><pen_set name=\"A\"");
    CQV_MivoPenSet broken;
    EXPECT_FALSE(broken.ReadFile(CQV_Path(dir.File("broken.pens"))));
    EXPECT_FALSE(broken.ReadFile(CQV_Path(dir.File("missing.pens"))));
}

TEST(PenSetFile, WriteFailureLeavesTheSetAndReportsFalse)
{
    CQV_MivoPenSet set;
    set.AddPen(MakePen(0, "k"));
    const CQV_Path bad("/nonexistent-folder-for-pens/x.pens");
    EXPECT_FALSE(set.WriteXml(&bad));
    EXPECT_EQ(set.GetPenCount(), 1);
}

TEST(PenSetList, LoadFolderChoosesStandardAndSkipsBrokenFiles)
{
    TempDir dir;
    dir.Write("one.pens", "<xml><pen_set name=\"Standard\"><pen r=\"255\" g=\"255\" b=\"255\" name=\"White\"/></pen_set></xml>");
    // The upper-case extension still counts. This pen has no channels, so its colour is 0, the
    // exact match for the black searched below.
    dir.Write("two.PENS", "<xml><pen_set name=\"Other\"><pen name=\"Black\"/></pen_set></xml>");
    dir.Write("three.pens", "not xml");
    dir.Write("four.txt", "<xml><pen_set name=\"Ignored\"/></xml>");
    CQV_MivoPenSetList list;
    // One unreadable file does not turn the result false; it and the .txt file are just left out
    // of the count.
    EXPECT_TRUE(list.Load(CQV_Path(dir.path.c_str())));
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_NE(list.m_pCurrentSet, nullptr);
    EXPECT_TRUE(list.m_pCurrentSet->m_Name.IsEqual("Standard", true));

    // The current set answers even when another set holds an exact match.
    int64_t d = 0;
    CQV_MivoPen* p = list.FindPenByColor(CQV_Color(0u), &d);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Name.IsEqual("White", true));
    // The distance is the sum of the channel differences: white to black is 3 * 255 = 765.
    EXPECT_EQ(d, 765);

    // Without a current set the search covers the whole list and finds the exact match in "Other".
    list.m_pCurrentSet = nullptr;
    p = list.FindPenByColor(CQV_Color(0u), &d);
    EXPECT_TRUE(p->m_Name.IsEqual("Black", true));
    EXPECT_EQ(d, 0);
    // The order in which the two files load is left open, so either pen may come first.
    EXPECT_EQ(list.GetFirstPen()->m_Name.IsEqual("White", true) || list.GetFirstPen()->m_Name.IsEqual("Black", true),
              true);
    EXPECT_TRUE(list.FindPen(CQV_Color(0u), CQV_String("Black"), CQV_String("Other")) != nullptr);
    // An unknown set name gives null even though a pen with this colour and name exists.
    EXPECT_EQ(list.FindPen(CQV_Color(0u), CQV_String("Black"), CQV_String("Nope")), nullptr);
    EXPECT_FALSE(list.IsSetNameFree(CQV_String("Other")));
    EXPECT_TRUE(list.IsSetNameFree(CQV_String("other")));
}

TEST(PenSetList, EqualDistancesPreferTheEarlierSet)
{
    CQV_MivoPenSetList list;
    auto* a = new CQV_MivoPenSet();
    auto* b = new CQV_MivoPenSet();
    // The two pens are 16 away from black, one in red and one in blue, so only the order of the
    // sets can decide.
    a->AddPen(MakePen(0x000010u, "a"));
    b->AddPen(MakePen(0x100000u, "b"));
    list.AddSet(a);
    list.AddSet(b);
    EXPECT_EQ(list.FindPenByColor(CQV_Color(0u)), a->GetPen(0));
    EXPECT_EQ(a->FindNearestPen(CQV_Color(0x000010u), nullptr), a->GetPen(0));
    CQV_MivoPenSet empty;
    int64_t d = 0;
    EXPECT_EQ(empty.FindNearestPen(CQV_Color(0u), &d), nullptr);
    // An empty set still writes the distance: 9999999, far above the largest possible 765.
    EXPECT_EQ(d, 9999999);
}

TEST(PenSetList, RemoveSetMovesTheCurrentSet)
{
    CQV_MivoPenSetList list;
    auto* a = new CQV_MivoPenSet();
    auto* b = new CQV_MivoPenSet();
    list.AddSet(a);
    list.AddSet(b);
    list.m_pCurrentSet = b;
    // The keys are read before any removal, so no removed set has to be asked for its key.
    const uint64_t bKey = b->m_SetKey, aKey = a->m_SetKey;
    EXPECT_TRUE(list.RemoveSet(bKey));
    EXPECT_EQ(list.m_pCurrentSet, a);
    EXPECT_FALSE(list.RemoveSet(bKey));
    EXPECT_TRUE(list.RemoveSet(aKey));
    EXPECT_EQ(list.m_pCurrentSet, nullptr);
}

TEST(PenSetList, AddPenToCurrentSetCreatesOther)
{
    CQV_MivoPenSetList list;
    EXPECT_FALSE(list.AddPenToCurrentSet(nullptr));
    CQV_MivoPen pen;
    pen.m_Name.SetString("p");
    const uint64_t oldId = pen.m_PenId;
    ASSERT_TRUE(list.AddPenToCurrentSet(&pen));
    ASSERT_NE(list.m_pCurrentSet, nullptr);
    EXPECT_TRUE(list.m_pCurrentSet->m_Name.IsEqual("<Other>", true));
    CQV_MivoPen* stored = list.m_pCurrentSet->GetPen(0);
    // The call also changes the caller's pen: it gets a fresh id, shared with the stored pen, and
    // the key of the set.
    EXPECT_NE(pen.m_PenId, oldId);
    EXPECT_EQ(stored->m_PenId, pen.m_PenId);
    EXPECT_EQ(pen.m_SetKey, list.m_pCurrentSet->m_SetKey);
    EXPECT_NE(stored, &pen);
}

TEST(PenSetList, NewSetFileNameStaysInTheFolder)
{
    // Regression: a typed set name with separators or ".." must not leave the folder.
    CQV_MivoPenSetList list;
    list.SetFilePath(CQV_Path("/home/u/Pens"));
    struct Case {
        const char* name;
        const char* file;
    };
    // The third row fits these steps: separators become underscores (.._.._etc_passwd), leading
    // dots go (_.._etc_passwd), and the text from the last dot on is cut (_.), which with the
    // extension gives "_..pens". "Fine.v2" loses ".v2" by the same cut, and "..", which leaves
    // nothing, becomes "Pens".
    const Case cases[] = {
        {"Markers", "/home/u/Pens/Markers.pens"},
        {"Fine.v2", "/home/u/Pens/Fine.pens"},
        {"../../etc/passwd", "/home/u/Pens/_..pens"},
        {"/etc/passwd", "/home/u/Pens/_etc_passwd.pens"},
        {"..", "/home/u/Pens/Pens.pens"},
        {"a/b", "/home/u/Pens/a_b.pens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_Path out;
        ASSERT_TRUE(list.MakeSetFilePath(CQV_String(c.name), out));
        EXPECT_STREQ(out.GetPathText(), c.file);
    }
}

TEST(PenSetRegistry, OneListPerKey)
{
    CQV_MivoPenSetList* l = Mivo_CreatePenSetList(nullptr);
    ASSERT_NE(l, nullptr);
    // Null is a key like another, and creating twice under one key gives null instead of the
    // existing list.
    EXPECT_EQ(Mivo_CreatePenSetList(nullptr), nullptr);
    EXPECT_EQ(Mivo_FindPenSetList(nullptr), l);
    // Only the address serves as the key, so the variable needs no value.
    int key;
    EXPECT_NE(Mivo_CreatePenSetList(&key), nullptr);
    EXPECT_TRUE(Mivo_DeletePenSetList(&key));
    EXPECT_FALSE(Mivo_DeletePenSetList(&key));
    Mivo_DeletePenSetLists();
    EXPECT_EQ(Mivo_FindPenSetList(nullptr), nullptr);
}
