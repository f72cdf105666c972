/*
 * Checks the list of custom mat sizes: saving to and loading from preferences, lookup by name and
 * size, unit conversion and the registry that allows one list per key. Entries are made with new
 * and passed to a list. Preferences are always closed after writing and opened again before
 * loading, so the values really pass through storage. The registry is static and outlives a test,
 * so it is emptied after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/document/CQV_MivoMatSizeList.h"
#include "toolkit/core/QV_Prefs.h"
#include "tests/support/TestConfigHome.h"

namespace {

// Each test keeps its preferences in a folder of its own.
class MatSizePrefs : public mivora_test::ConfigHomeTest {
protected:
    void TearDown() override
    {
        ConfigHomeTest::TearDown();
        // Create refuses a key that already has a list, so one left behind would make a later test
        // fail.
        CQV_MivoMatSizeList::DestroyAll();
    }
    static bool Open(QV_PREFS& prefs)
    {
        QV_PrefsInit(&prefs);
        return QV_PrefsOpen(&prefs, "com.example.matsize-test", QV_PREFS_SCOPE_USER);
    }
};

// Width and height are thousandths of an inch whatever the unit: A4 is 8268 by 11693 although its
// unit is 1. The unit does not scale the stored numbers.
CQV_MivoMatSize* Entry(const char* name, int32_t unit, int64_t w, int64_t h)
{
    auto* e = new CQV_MivoMatSize();
    e->strName = CQV_String(name);
    e->nUnit = unit;
    e->nWidth = w;
    e->nHeight = h;
    return e;
}

}  // namespace

TEST_F(MatSizePrefs, SavedEntriesLoadBackInOrder)
{
    {
        CQV_MivoMatSizeList list(nullptr);
        list.Add(Entry("Card", 0, 5000, 7000));
        list.Add(Entry("A4", 1, 8268, 11693));
        list.Add(Entry("Strip", 2, 2000, 24000));
        QV_PREFS prefs;
        ASSERT_TRUE(Open(prefs));
        list.SaveToPrefs(&prefs);
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    CQV_MivoMatSizeList back(nullptr);
    QV_PREFS prefs;
    ASSERT_TRUE(Open(prefs));
    back.LoadFromPrefs(&prefs);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_TRUE(back.GetAt(0)->strName.IsEqual("Card"));
    EXPECT_EQ(back.GetAt(1)->nUnit, 1);
    EXPECT_EQ(back.GetAt(1)->nHeight, 11693);
    EXPECT_EQ(back.GetAt(2)->nUnit, 2);
    EXPECT_EQ(back.GetAt(2)->nWidth, 2000);
    // loading again appends
    back.LoadFromPrefs(&prefs);
    EXPECT_EQ(back.GetCount(), 6);
}

TEST_F(MatSizePrefs, UnknownUnitsAndMissingKeys)
{
    {
        QV_PREFS prefs;
        ASSERT_TRUE(Open(prefs));
        // The count covers indexes 0 to 2, including the gap at 1, so two entries are loaded and
        // index 2 ends up at position 1.
        QV_PrefsSetLong(&prefs, "custom_mat_sz", 3);
        QV_PrefsSetString(&prefs, "custom_mat_name_0", "Upper");
        QV_PrefsSetString(&prefs, "custom_mat_u_0", "CM");
        // index 1 has no name and is skipped
        QV_PrefsSetString(&prefs, "custom_mat_name_2", "Bare");
        ASSERT_TRUE(QV_PrefsClose(&prefs));
    }
    CQV_MivoMatSizeList list(nullptr);
    QV_PREFS prefs;
    ASSERT_TRUE(Open(prefs));
    list.LoadFromPrefs(&prefs);
    ASSERT_EQ(list.GetCount(), 2);
    // Unit text is matched by case: "CM" is not recognised and falls back to unit 0.
    EXPECT_EQ(list.GetAt(0)->nUnit, 0);
    EXPECT_TRUE(list.GetAt(1)->strName.IsEqual("Bare"));
    // No width was stored for this entry, so it gets the default of 12000.
    EXPECT_EQ(list.GetAt(1)->nWidth, 12000);
}

TEST_F(MatSizePrefs, LookupsAndUnits)
{
    CQV_MivoMatSizeList list(nullptr);
    CQV_MivoMatSize* a = Entry("Poster", 1, 11811, 5000);
    list.Add(a);
    double w = 0, h = 0;
    // Unit 1 is centimetres: 11.811 inches * 2.54 = 29.99994. Unit 2 is millimetres, so the height
    // of 5 inches gives 127.
    CQV_MivoMatSizeList::GetEntrySize(a, 1, &w, &h);
    EXPECT_NEAR(w, 29.99994, 1e-9);
    CQV_MivoMatSizeList::GetEntrySize(a, 2, &w, &h);
    EXPECT_NEAR(h, 127.0, 1e-9);
    // The marker value shows that an unknown unit leaves the outputs untouched.
    w = -1;
    CQV_MivoMatSizeList::GetEntrySize(a, 7, &w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(list.FindByName(CQV_String("POSTER")), a);
    EXPECT_EQ(list.FindByName(CQV_String("")), nullptr);
    int64_t index = -1;
    EXPECT_EQ(list.FindSize(CQV_String("poster"), 11811, 5000, &index), a);
    EXPECT_EQ(index, 0);
    // Names match in any letter case, but sizes must be exact: one thousandth more finds nothing.
    // The index pointer may be null.
    EXPECT_EQ(list.FindSize(CQV_String("poster"), 11812, 5000, nullptr), nullptr);
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
}

TEST_F(MatSizePrefs, OneListPerKey)
{
    // Null counts as a key like any other. A second Create answers null and leaves the first list
    // registered, as Find shows.
    CQV_MivoMatSizeList* list = CQV_MivoMatSizeList::Create(nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CQV_MivoMatSizeList::Create(nullptr), nullptr);
    EXPECT_EQ(CQV_MivoMatSizeList::Find(nullptr), list);
    EXPECT_TRUE(CQV_MivoMatSizeList::Destroy(nullptr));
    EXPECT_FALSE(CQV_MivoMatSizeList::Destroy(nullptr));
}
