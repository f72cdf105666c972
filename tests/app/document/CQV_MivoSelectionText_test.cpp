/*
 * Checks how a selection passes text settings on to the texts it holds, and how it sums up several
 * texts in one answer. Objects are put straight into the selection's list, so no page or document
 * takes part, and the fixture owns what the selection only points to. A text on a path is never an
 * entry itself: it is the child of a pair group, and the tests show which settings reach it
 * through that group. The later tests type real glyphs, so glyph positions and the font list's use
 * counts can be compared before and after a change. Undo actions are passed in mainly to count
 * what a change records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "MivoTestShapes_p.h"

namespace {

// A detached selection over objects the fixture owns.
struct TextFixture {
    CQV_MivoSelection sel{nullptr};
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;

    template <typename T>
    T* Own(T* o)
    {
        owned.emplace_back(o);
        // Goes into the list directly instead of through Add, so none of Add's conditions apply
        // and the entries keep the order of the calls.
        sel.m_Objects.push_back(o);
        return o;
    }
    // A text-on-path pair, its text typed in DejaVu Sans when words are given; answers its text.
    CQV_MivoObjectGroupTextPath* Pair(const std::string& words = "")
    {
        // Only the group is owned and selected; the text and the square are handed to it as
        // children, and both are in place before the link is made.
        auto* group = Own(new CQV_MivoObjectGroupPath());
        auto* text = new CQV_MivoObjectGroupTextPath();
        group->AddChild(text);
        group->AddChild(Mivo_TestSquare(0, 0, 500, 500));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that has to return one.
        EXPECT_TRUE(group->LinkText(0));
        Type(*text, words, 0.5);
        return text;
    }
    CQV_MivoObjectGroupText* Plain(const std::string& words)
    {
        auto* text = Own(new CQV_MivoObjectGroupText());
        // The 0.5 is the font size, which the range test below reads back from a text typed this
        // way.
        Type(*text, words, 0.5);
        return text;
    }
};

}  // namespace

TEST(SelectionText, SettingsReachTextsAndPairTexts)
{
    // Three entries but only two texts: the square has nothing to set. SetFontSize therefore
    // records 2 items, SetTracking with a null undo action none, and the two calls after it 4
    // more, which makes 6.
    TextFixture f;
    f.Own(new CQV_MivoObjectGroupText());
    f.Pair();
    f.Own(Mivo_TestSquare(0, 0, 1, 1));
    CQV_UndoAction_Mivo undo;
    EXPECT_TRUE(f.sel.SetFontSize(true, &undo, 2.0));
    // Stops the test here if the count is wrong, since the next lines index into the items.
    ASSERT_EQ(undo.GetItemCount(), 2);
    EXPECT_EQ(undo.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kEditText);
    EXPECT_NE(static_cast<CQV_UndoActionItem_Mivo_EditText*>(undo.GetItem(1))->m_pBefore, nullptr);
    EXPECT_TRUE(f.sel.SetTracking(true, nullptr, 0.5));
    EXPECT_TRUE(f.sel.SetSizeMode(1, true, &undo));
    EXPECT_TRUE(f.sel.SetGlyphRotateType(1, true, &undo));
    EXPECT_EQ(undo.GetItemCount(), 6);
}

TEST(SelectionText, LineSpacingLeavesPairTextsAlone)
{
    TextFixture f;
    auto* plain = f.Own(new CQV_MivoObjectGroupText());
    CQV_MivoObjectGroupTextPath* onPath = f.Pair();
    CQV_UndoAction_Mivo undo;
    f.sel.SetLineSpacing(&undo, 0.25);
    EXPECT_EQ(undo.GetItemCount(), 1);
    // A start value that neither text can hold, so a getter that wrote nothing would show up as a
    // failure.
    double spacing = -1;
    plain->GetLineSpacing(spacing);
    EXPECT_EQ(spacing, 0.25);
    onPath->GetLineSpacing(spacing);
    // The pair's text still has its initial spacing of 0, which agrees with the single undo item
    // counted above.
    EXPECT_EQ(spacing, 0.0);
}

TEST(SelectionText, PathStartOfTheFirstPair)
{
    TextFixture f;
    // Without a pair in the selection the answer is 0, not an error.
    EXPECT_EQ(f.sel.GetTextPathStart(), 0.0);
    f.Pair();
    CQV_UndoAction_Mivo undo;
    EXPECT_TRUE(f.sel.SetTextPathStart(&undo, 20));
    EXPECT_EQ(f.sel.GetTextPathStart(), 20);
    EXPECT_FALSE(f.sel.SetTextPathStart(&undo, -1));
    // The refused -1 adds an undo item too: one for 20 and one for -1.
    EXPECT_EQ(undo.GetItemCount(), 2);
}

TEST(SelectionText, ArchSettings)
{
    TextFixture f;
    // With no arch text to ask, the answer is the global default radius.
    EXPECT_EQ(f.sel.GetArchRadius(), g_MivoArchRadius);
    auto* a = f.Own(new CQV_MivoObjectGroupTextArch(1, 2.0));
    auto* b = f.Own(new CQV_MivoObjectGroupTextArch(0, 4.0));
    // Type and radius come from the first arch text, 1 and 2.0, even though the second one
    // differs.
    EXPECT_EQ(f.sel.GetArchType(), 1);
    EXPECT_EQ(f.sel.GetArchRadius(), 2.0);
    CQV_UndoAction_Mivo undo;
    // a radius of 0 is refused at the first arch text, and nothing after it changes
    EXPECT_FALSE(f.sel.SetArchRadius(&undo, 0));
    // The one item belongs to the first text, whose change was then refused; the second text was
    // never reached, or there would be two.
    EXPECT_EQ(undo.GetItemCount(), 1);
    EXPECT_EQ(a->GetRadius(), 2.0);
    EXPECT_EQ(b->GetRadius(), 4.0);
    EXPECT_TRUE(f.sel.SetArchAngle(725, nullptr));
    // Whole turns are dropped: 725 - 2 * 360 = 5.
    EXPECT_EQ(a->GetAngle(), 5);
    EXPECT_TRUE(f.sel.SetArchAngle(-400, nullptr));
    // The sign survives the reduction: -400 + 360 = -40, not 320.
    EXPECT_EQ(b->GetAngle(), -40);
    EXPECT_TRUE(f.sel.SetArchType(3, nullptr));
    EXPECT_EQ(f.sel.GetArchType(), 3);
}

TEST(SelectionText, CollectTextsByKind)
{
    TextFixture f;
    // The plain group is no text itself, so its two texts can only be found by looking into its
    // children.
    auto* group = f.Own(new CQV_MivoObjectGroup());
    auto* plain = new CQV_MivoObjectGroupText();
    group->AddChild(plain);
    group->AddChild(new CQV_MivoObjectGroupTextVertical());
    CQV_MivoObjectGroupTextPath* onPath = f.Pair();
    std::vector<CQV_MivoObjectGroupText*> texts;
    // The second argument is a mask of text kinds. Bit 1 finds just the plain text, while 2 and 4
    // together find the vertical text and the one on a path, the latter last because its pair is
    // the later entry.
    EXPECT_EQ(f.sel.CollectTexts(texts, 1), 1);
    EXPECT_EQ(texts.front(), plain);
    EXPECT_EQ(f.sel.CollectTexts(texts, 2 | 4), 2);
    EXPECT_EQ(texts.back(), onPath);
}

TEST(SelectionText, CommonJustification)
{
    TextFixture f;
    QV_TEXT_JUSTIFICATION record;
    record.nChoice1 = 3;
    // These answers are a status, not a justification: 1 for no text, 0 when all texts agree, 2
    // when they differ. With no text the record is left as it was, so the 3 stays.
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 1);
    EXPECT_EQ(record.nChoice1, 3);
    EXPECT_EQ(f.sel.GetCommonJustification(), 1);
    auto* a = f.Own(new CQV_MivoObjectGroupText());
    auto* b = f.Own(new CQV_MivoObjectGroupText());
    EXPECT_EQ(f.sel.GetCommonJustification(), 0);
    b->SetJustification(2);
    // This 2 means that the texts differ and only happens to equal the value just set. Once both
    // texts hold 1 below, the answer is 0 again.
    EXPECT_EQ(f.sel.GetCommonJustification(), 2);
    EXPECT_TRUE(f.sel.SetJustification(1));
    int j = 0;
    a->GetJustification(j);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(f.sel.GetCommonJustification(), 0);
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 0);
    QV_TEXT_JUSTIFICATION other;
    other.nChoice1 = 2;
    a->SetFullJustifySettings(other);
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 2);
    EXPECT_TRUE(f.sel.SetFullJustify(other));
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 0);
    // When the texts agree, the record is filled with their common settings.
    EXPECT_EQ(record.nChoice1, 2);
}

// ---------------------------------------------------------------- on texts typed in real fonts

namespace {

CQV_MivoFontRef& DejaVuSerif()
{
    // Built on first use and never deleted, so the returned reference stays valid for the whole
    // run.
    static CQV_MivoFontRef* font = [] {
        auto* f = new CQV_MivoFontRef();
        f->SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
        return f;
    }();
    return *font;
}

std::vector<std::string> DocumentFontNames(const CQV_MivoFontList& list)
{
    std::vector<std::string> names;
    // A font may have no name, and a std::string must not be built from a null pointer, so such a
    // font is listed as an empty string.
    for (const CQV_MivoFontRef* f : list.m_DocumentFonts)
        names.push_back(f->m_Name.GetString() ? f->m_Name.GetString() : "");
    return names;
}

}  // namespace

// The font list handed to a font change was ignored, so the document kept listing the
// old font and never the new one.
TEST(SelectionTextFonts, FontChangeMovesTheDocumentFontUses)
{
    TextFixture f;
    CQV_MivoObjectGroupText* plain = f.Plain("ab");
    CQV_MivoObjectGroupTextPath* onPath = f.Pair("c");
    CQV_MivoFontList fonts;
    fonts.AddTextFonts(plain);
    fonts.AddTextFonts(onPath);
    const std::string sans = DejaVuFont().m_Name.GetString();
    const std::string serif = DejaVuSerif().m_Name.GetString();
    // If both fonts had the same name, the checks below could not tell the old one from the new
    // one.
    ASSERT_NE(sans, serif);
    EXPECT_EQ(DocumentFontNames(fonts), std::vector<std::string>{sans});
    // Uses are counted per glyph, two for "ab" and one for "c", while the font itself is listed
    // once.
    EXPECT_EQ(fonts.m_DocumentFontUses.GetCount(sans), 3);

    CQV_UndoAction_Mivo undo;
    // The answer counts the texts changed, not the glyphs, and each text records one undo item.
    EXPECT_EQ(f.sel.SetFont(DejaVuSerif(), nullptr, &fonts, true, &undo), 2);
    EXPECT_EQ(undo.GetItemCount(), 2);
    EXPECT_EQ(DocumentFontNames(fonts), std::vector<std::string>{serif});
    EXPECT_EQ(fonts.m_DocumentFontUses.GetCount(serif), 3);
    // A font whose uses are gone loses its entry altogether instead of staying with a count of 0.
    EXPECT_EQ(fonts.m_DocumentFontUses.GetCounts().count(sans), 0u);
    EXPECT_TRUE(plain->GetGlyph(0)->Font().m_Name.IsEqual(serif.c_str(), true));

    // Releasing every text empties the document's list.
    fonts.ReleaseTextFonts(plain);
    // Releasing "ab" takes away 2 of the 3 uses, so the font stays listed for the "c".
    EXPECT_EQ(fonts.m_DocumentFontUses.GetCount(serif), 1);
    fonts.ReleaseTextFonts(onPath);
    EXPECT_TRUE(fonts.m_DocumentFonts.empty());
}

TEST(SelectionTextFonts, RangeGlyphsFollowTheCursorAndTheRange)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc", 0.5);
    CQV_MivoTextProperties props;
    text.SetCursor(2);
    text.CollectRangeGlyphs(props);
    ASSERT_EQ(props.m_Glyphs.size(), 1u);
    EXPECT_EQ(props.m_Glyphs[0], text.GetGlyph(1));  // the glyph before the cursor
    text.SetCursor(0);
    text.CollectRangeGlyphs(props);
    // No glyph stands before position 0, so the first one is used. The size is still 1, which
    // shows that collecting starts afresh instead of adding to the earlier result.
    ASSERT_EQ(props.m_Glyphs.size(), 1u);
    EXPECT_EQ(props.m_Glyphs[0], text.GetGlyph(0));
    text.SelectAllGlyphs();
    text.CollectRangeGlyphs(props);
    EXPECT_EQ(props.m_Glyphs.size(), 3u);
    EXPECT_DOUBLE_EQ(props.m_FontSize, 0.5);
    EXPECT_FALSE(props.IsMixed(CQV_MivoTextProperties::kMixedSize));

    // The selection asks the first entry's text for its range.
    TextFixture f;
    CQV_MivoObjectGroupText* first = f.Plain("xyz");
    f.Plain("q");
    first->SetCursor(1);
    f.sel.CollectTextProperties(props, false);
    ASSERT_EQ(props.m_Glyphs.size(), 1u);
    EXPECT_EQ(props.m_Glyphs[0], first->GetGlyph(0));
    // With true, the glyphs of all texts are collected whatever the cursor says: 3 from "xyz" and
    // 1 from "q".
    f.sel.CollectTextProperties(props, true);
    EXPECT_EQ(props.m_Glyphs.size(), 4u);
}

TEST(SelectionTextFonts, FullJustifySettingsLayOutOnlyFullTexts)
{
    TextFixture f;
    CQV_MivoObjectGroupText* full = f.Plain("ab\nabcdef");
    CQV_MivoObjectGroupText* left = f.Plain("ab\nabcdef");
    full->SetJustification(3);
    // Read after the justification is set, so that only the new settings can explain a later move.
    // Glyph 1 is the b of the short line, which shifts when the characters of that line are
    // spread.
    const double fullBefore = full->GetGlyph(1)->GetTranslateX();
    const double leftBefore = left->GetGlyph(1)->GetTranslateX();
    QV_TEXT_JUSTIFICATION settings = *full->GetFullJustifySettings();
    settings.nChoice1 = 2;     // stretch the characters of each line
    settings.nMode = 0;  // to a width of their own
    settings.fSpacing = 6.0;
    EXPECT_TRUE(f.sel.SetFullJustify(settings));
    EXPECT_EQ(f.sel.GetCommonFullJustify(settings), 0);
    EXPECT_TRUE(*full->GetFullJustifySettings() == settings);
    EXPECT_TRUE(*left->GetFullJustifySettings() == settings);
    EXPECT_NE(full->GetGlyph(1)->GetTranslateX(), fullBefore);
    // The left text stores the settings like the other one, but its layout does not use them.
    EXPECT_DOUBLE_EQ(left->GetGlyph(1)->GetTranslateX(), leftBefore);
    QV_TEXT_JUSTIFICATION other = settings;
    other.nChoice1 = 0;
    left->SetFullJustifySettings(other);
    EXPECT_EQ(f.sel.GetCommonFullJustify(settings), 2);
}

// A start offset that is not a number was stored and laid the glyphs out nowhere.
TEST(SelectionTextFonts, PathStartMovesTheGlyphsAlongThePath)
{
    TextFixture f;
    CQV_MivoObjectGroupTextPath* text = f.Pair("ab");
    const double x0 = text->GetGlyph(0)->GetTranslateX();
    CQV_UndoAction_Mivo undo;
    EXPECT_TRUE(f.sel.SetTextPathStart(&undo, 40));
    EXPECT_EQ(f.sel.GetTextPathStart(), 40);
    EXPECT_EQ(text->GetPathStart(), 40);
    EXPECT_NEAR(text->GetGlyph(0)->GetTranslateX() - x0, 40, 1e-6);  // along the square's top edge
    EXPECT_FALSE(f.sel.SetTextPathStart(&undo, -1));
    // NaN compares false with everything, so a test for "less than 0" alone would let it through.
    EXPECT_FALSE(f.sel.SetTextPathStart(&undo, std::nan("")));
    EXPECT_FALSE(text->SetPathStart(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(text->GetPathStart(), 40);
    // One item for 40 and one for each of the two refused calls on the selection; the call made on
    // the text itself takes no undo action.
    EXPECT_EQ(undo.GetItemCount(), 3);

    // A plain text has no path: offset 0, and a change does nothing.
    CQV_MivoObjectGroupText plain;
    // The change is reported as done although nothing is stored, yet a negative offset is refused
    // here too.
    EXPECT_TRUE(plain.SetPathStart(5));
    EXPECT_EQ(plain.GetPathStart(), 0);
    EXPECT_FALSE(plain.SetPathStart(-5));
}
