/*
 * Compares the glyphs a shape list builds from a font with a text file holding another reader's
 * results for the same font: which codes are shown, in what order, and with which contours and
 * bounds. The fixture class loads both before each test, and the tests then walk the list by
 * display position. Slots and display positions differ: a slot stands for a code, while a display
 * position is given only to a glyph worth showing, and those are found step by step as higher
 * positions are asked for. The last tests cover the sets that hold such lists, their registry by
 * owner, and the views that choose which lists a set answers from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

// Bounds are in the font's own units with y pointing up; they are scaled and flipped only when
// compared.
struct ShapeListGlyphRef {
    int contours = 0;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// What make_shape_list_font.py read back from the fixture font with fontTools.
struct ShapeListFontRef {
    int upem = 0, ascender = 0, descender = 0;
    std::map<int, ShapeListGlyphRef> glyphs;
    // Expected codes in display order: index 0 for a fill with the codes up to 254, index 1 for a
    // fill with the font's own characters. This matches the last argument of FillFromFont.
    std::vector<int> display[2];
};

std::string ShapeListFixtureFont() { return std::string(MIVORA_TEST_DATA) + "/shape_list_fixture.ttf"; }

// Each line starts with its kind, and unknown kinds are skipped. A file that cannot be opened
// gives an empty result with upem 0, which SetUp turns into a failure.
ShapeListFontRef LoadShapeListReference()
{
    ShapeListFontRef out;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/shape_list_fixture.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "font") {
            words >> out.upem >> out.ascender >> out.descender;
        } else if (kind == "glyph") {
            int code = 0;
            ShapeListGlyphRef g;
            words >> code >> g.contours >> g.xmin >> g.ymin >> g.xmax >> g.ymax;
            out.glyphs[code] = g;
        } else if (kind == "display") {
            int mode = 0, code = 0;
            words >> mode;
            // Reading fails at the end of the line, which ends the list of codes. The mode read
            // before it is used as an index, so it has to be 0 or 1.
            while (words >> code)
                out.display[mode].push_back(code);
        }
    }
    return out;
}

// Null means either that the position has no item or that the item is no glyph. Loops can use it
// as their end.
CQV_MivoObjectGlyph* ShapeListGlyphAt(CQV_MivoShapeList& list, long position)
{
    return dynamic_cast<CQV_MivoObjectGlyph*>(list.GetDisplayItem(position));
}

// Each shown glyph against fontTools' reading of the same file: contour count and
// outline bounds, in the glyph's units (the outline stands one em down, moved up by
// the descent).
void ExpectGlyphMatchesReference(const CQV_MivoObjectGlyph& g, const ShapeListFontRef& ref)
{
    const auto it = ref.glyphs.find(g.m_Character);
    if (it == ref.glyphs.end()) {
        EXPECT_EQ(g.GetSubPathCount(), 2) << "the missing-glyph box and its hole";
        return;
    }
    const ShapeListGlyphRef& r = it->second;
    // Scales one em to 96 units, so at 1000 units per em a font unit becomes 0.096.
    const double s = 96.0 / ref.upem;
    // The descender is negative when it lies below the baseline, so the sign is turned to get a
    // length.
    const double descentUnits = -ref.descender * s;
    EXPECT_EQ(g.GetSubPathCount(), r.contours);
    EXPECT_NEAR(g.m_EmBox[0], r.xmin * s, 1e-3);
    EXPECT_NEAR(g.m_EmBox[1], r.xmax * s, 1e-3);
    // Font y points up and glyph y points down, so the font's highest point gives the smallest y.
    // With 1000 units per em, a descender of -200 and a ymax of 700, this is 0.096 * 300 - 19.2 =
    // 9.6.
    EXPECT_NEAR(g.m_EmBox[2], s * (ref.upem - r.ymax) - descentUnits, 1e-3);
    EXPECT_NEAR(g.m_EmBox[3], s * (ref.upem - r.ymin) - descentUnits, 1e-3);
}

class ShapeListFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Ref = LoadShapeListReference();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // loaded reference and font.
        ASSERT_EQ(m_Ref.upem, 1000);
        ASSERT_FALSE(m_Ref.display[0].empty());
        ASSERT_TRUE(m_Font.SetFontFile(CQV_Path(ShapeListFixtureFont().c_str())));
    }
    ShapeListFontRef m_Ref;
    CQV_MivoFontRef m_Font;
};

}  // namespace

TEST_F(ShapeListFontTest, CodesUpTo254ShowEachRunOfTheMissingGlyphOnce)
{
    CQV_MivoShapeList list;
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, false));
    // One slot for each code from 0 to 254, whether or not its glyph is shown.
    EXPECT_EQ(list.GetSlotCount(), 255);
    std::vector<int> shown;
    // Ends at the first position without a glyph, so the number of codes collected is also the
    // number shown.
    for (long i = 0; CQV_MivoObjectGlyph* g = ShapeListGlyphAt(list, i); ++i) {
        SCOPED_TRACE(g->m_Character);
        shown.push_back(g->m_Character);
        ExpectGlyphMatchesReference(*g, m_Ref);
    }
    // Codes 0 to 64 (a space among them) all draw the missing glyph: one item, then A..Z,
    // then the missing glyph once more for the codes after Z.
    EXPECT_EQ(shown, m_Ref.display[0]);
    // One missing glyph, 26 letters and one more missing glyph.
    ASSERT_EQ(shown.size(), 28u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown[1], 'A');
    EXPECT_EQ(list.GetDisplayCount(), 28);
}

TEST_F(ShapeListFontTest, FontCharactersAreBuiltOnlyAsFarAsShown)
{
    CQV_MivoShapeList list;
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, true));
    const long slots = static_cast<long>(m_Ref.glyphs.size());
    // In this mode there is one slot per character the reference lists for the font, not a fixed
    // 255.
    ASSERT_EQ(list.GetSlotCount(), slots);
    ASSERT_EQ(m_Ref.display[1].size(), 627u);
    // The first fill stops after 80 glyphs and builds nothing near the end.
    EXPECT_EQ(list.m_Display.size(), CQV_MivoShapeList::kFirstDisplay);
    EXPECT_EQ(list.m_Shapes.back(), nullptr);
    // Until all slots have been looked at, the count is only an upper limit, the number of slots.
    // It becomes the exact 627 further down.
    EXPECT_EQ(list.GetDisplayCount(), slots);

    // Position 500 extends the list just until it is covered.
    ASSERT_TRUE(ShapeListGlyphAt(list, 500));
    // Position 500 is the 501st item, and nothing beyond it has been added.
    EXPECT_EQ(list.m_Display.size(), 501u);
    EXPECT_EQ(list.m_Shapes.back(), nullptr);
    EXPECT_EQ(ShapeListGlyphAt(list, 500)->m_Character, m_Ref.display[1][500]);

    // Beyond the last glyph: every glyph is seen, the count is exact and the answer null.
    EXPECT_EQ(list.GetDisplayItem(627), nullptr);
    EXPECT_EQ(list.GetDisplayItem(5000), nullptr);
    EXPECT_EQ(list.m_Display.size(), 627u);
    EXPECT_EQ(list.GetDisplayCount(), 627);
    std::vector<int> shown;
    for (long i = 0; i < list.GetDisplayCount(); ++i) {
        CQV_MivoObjectGlyph* g = ShapeListGlyphAt(list, i);
        ASSERT_TRUE(g);
        SCOPED_TRACE(g->m_Character);
        shown.push_back(g->m_Character);
        EXPECT_GT(g->GetSubPathCount(), 0);
        ExpectGlyphMatchesReference(*g, m_Ref);
    }
    // The hundred codes sharing one triangle show it once; no space is listed.
    EXPECT_EQ(shown, m_Ref.display[1]);
    // 0x300 to 0x363 are the hundred codes with the same triangle. Only the first is shown; 0x301
    // and 0x363 are the second and the last of the run.
    for (int code : {0x20, 0xA0, 0x2000, 0x200A, 0x301, 0x363})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), code), 0) << code;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x300), 1);
    EXPECT_EQ(list.GetDisplayItem(-1), nullptr);
}

TEST_F(ShapeListFontTest, GlyphsCarryTheListNameInBlack)
{
    CQV_MivoShapeList list;
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, true));
    EXPECT_STREQ(list.m_ListName.GetString(), m_Font.m_Name.GetString());
    CQV_MivoObjectGlyph* g = ShapeListGlyphAt(list, 0);
    ASSERT_TRUE(g);
    EXPECT_STREQ(g->m_Library.GetString(), m_Font.m_Name.GetString());
    CQV_Color fill, stroke;
    g->GetFillColor(fill);
    g->GetStrokeColor(stroke);
    EXPECT_EQ(fill.fRed + fill.fGreen + fill.fBlue, 0.0);
    EXPECT_EQ(stroke.fRed + stroke.fGreen + stroke.fBlue, 0.0);
    // The list keeps its own copy of the font: the caller's character set is untouched.
    EXPECT_EQ(m_Font.m_CharacterSet, nullptr);
    EXPECT_EQ(list.GetShape(-1), nullptr);
    // The slot count is itself one past the last valid index.
    EXPECT_EQ(list.GetShape(list.GetSlotCount()), nullptr);
}

TEST_F(ShapeListFontTest, CreateObjectMakesNothing)
{
    CQV_MivoShapeList list;
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, false));
    // -1 and 255 lie outside the slots, 0 and 254 are the first and last, and 65 is a letter that
    // is shown. All of them give null, so the range is not the reason.
    for (long index : {-1L, 0L, 1L, 65L, 254L, 255L})
        EXPECT_EQ(list.CreateObject(index, 0, 0, 0), nullptr) << index;
}

TEST_F(ShapeListFontTest, ClearAndRefillStartOver)
{
    CQV_MivoShapeList list;
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, true));
    // Pushes the list past its first batch of glyphs, so Clear has more than a fresh fill to
    // remove.
    ASSERT_TRUE(ShapeListGlyphAt(list, 200));
    list.Clear();
    EXPECT_TRUE(list.m_Shapes.empty());
    EXPECT_TRUE(list.m_Display.empty());
    EXPECT_EQ(list.GetDisplayItem(0), nullptr);
    ASSERT_TRUE(list.FillFromFont(m_Font, nullptr, false));
    EXPECT_EQ(list.GetSlotCount(), 255);
    // Position 1 holds the A only in the 255-code fill, after the single missing glyph, so nothing
    // of the earlier fill is left.
    EXPECT_EQ(ShapeListGlyphAt(list, 1)->m_Character, 'A');
}

TEST(ShapeList, UnreadableFontGets255SlotsAndShowsNothing)
{
    mivora_test::TempDir dir;
    const std::string file = dir.Write("broken.ttf", "not a font");
    CQV_MivoFontRef font;
    font.SetFontFile(CQV_Path(file.c_str()));
    CQV_MivoShapeList list;
    // The fill still succeeds and falls back to 255 slots although the font's own characters were
    // asked for; only the display stays empty.
    ASSERT_TRUE(list.FillFromFont(font, nullptr, true));
    EXPECT_EQ(list.GetSlotCount(), 255);
    EXPECT_TRUE(list.m_Display.empty());
    EXPECT_EQ(list.GetDisplayItem(0), nullptr);
    EXPECT_EQ(list.GetDisplayCount(), 0);
}

TEST(ShapeListSet, RegistryKeepsOneSetPerOwner)
{
    // The integers serve only for their addresses, which are the keys; their values are never
    // read.
    int ownerA = 0, ownerB = 0;
    CQV_MivoShapeListSet* a = Mivo_NewShapeListSet(&ownerA);
    ASSERT_TRUE(a);
    // A second set for the same owner is refused with null; the existing one is not handed out
    // here but through the find function.
    EXPECT_EQ(Mivo_NewShapeListSet(&ownerA), nullptr);
    CQV_MivoShapeListSet* b = Mivo_NewShapeListSet(&ownerB);
    ASSERT_TRUE(b);
    EXPECT_EQ(Mivo_FindShapeListSet(&ownerA), a);
    EXPECT_EQ(Mivo_FindShapeListSet(&ownerB), b);
    EXPECT_EQ(Mivo_FindShapeListSet(nullptr), nullptr);
    EXPECT_TRUE(Mivo_DropShapeListSet(&ownerA));
    // The first call already took the entry out, so there is nothing left to drop.
    EXPECT_FALSE(Mivo_DropShapeListSet(&ownerA));
    EXPECT_EQ(Mivo_FindShapeListSet(&ownerA), nullptr);
    EXPECT_EQ(Mivo_FindShapeListSet(&ownerB), b);
    b->m_All.push_back(new CQV_MivoShapeList());  // deleted with the set
    Mivo_FreeAllShapeListSets();
    EXPECT_EQ(Mivo_FindShapeListSet(&ownerB), nullptr);
}

TEST(ShapeListSet, TypedListsAndFavourites)
{
    CQV_MivoShapeListSet set(nullptr);
    auto* first = new CQV_MivoShapeList();
    auto* second = new CQV_MivoShapeList();
    first->m_ListName = "Alpha";
    second->m_ListName = "Beta";
    // The two type lists point to the same objects as m_All, so a shape list must be deleted
    // through one of them only.
    set.m_All = {first, second};
    set.m_TypeList2 = {second};
    set.m_TypeList3 = {first};

    // No list has been selected yet, so GetAt answers from m_All.
    EXPECT_EQ(set.GetAt(0), first);
    EXPECT_EQ(set.GetAt(2), nullptr);
    EXPECT_EQ(set.GetAt(-1), nullptr);
    EXPECT_EQ(set.FindByName("Beta"), second);
    // Names are compared with case.
    EXPECT_EQ(set.FindByName("beta"), nullptr);

    EXPECT_TRUE(set.AddFavorite(second));
    EXPECT_FALSE(set.AddFavorite(second));
    EXPECT_FALSE(set.AddFavorite(nullptr));
    EXPECT_EQ(set.m_FavoriteLists.size(), 1u);
    set.SelectList(CQV_MivoShapeListSet::kListFavorites);
    EXPECT_EQ(set.GetAt(0), second);
    EXPECT_EQ(set.GetAt(1), nullptr);
    set.SelectList(CQV_MivoShapeListSet::kListType3);
    EXPECT_EQ(set.GetAt(0), first);
    set.SelectList(CQV_MivoShapeListSet::kListType2);
    EXPECT_EQ(set.GetAt(0), second);
    // A number that names no list falls back to m_All.
    set.SelectList(7);
    EXPECT_EQ(set.m_pCurrentList, &set.m_All);
    EXPECT_EQ(&set.GetList(CQV_MivoShapeListSet::kListFavorites), &set.m_FavoriteLists);
    EXPECT_EQ(set.m_pCurrentList, &set.m_All);  // GetList does not select

    // Takes the pointer out of the favourites only; the list stays in m_All, as the last check
    // confirms.
    EXPECT_TRUE(set.RemoveFavorite(second));
    EXPECT_FALSE(set.RemoveFavorite(second));
    set.ClearTypeList2();
    EXPECT_TRUE(set.m_TypeList2.empty());
    EXPECT_EQ(set.m_All.size(), 2u);  // nothing deleted
}
