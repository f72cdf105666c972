/*
 * Drives horizontal and vertical text groups through typing, deletion, cursor moves,
 * justification, font changes, copies, transforms and edits made through a page, then checks the
 * glyph fields that result. Glyph translations, bounds and transforms are in internal units, 96 to
 * the inch, while advances, ascents and line metrics are in inches, so most comparisons carry a
 * factor of 96. Many tests write m_Cursor and m_SelectionEnd directly: the two mark a half-open
 * range of glyph indexes, which the next edit or setter acts on. Full justification takes its
 * options before SetJustification(3), whose layout reads them. Line numbers start at 1, glyph
 * indexes at 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoGradientTransform.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

// Brings the translation to inches so that it can be compared with sums of m_AdvanceWidth: a glyph
// translated by 48 units stands at 0.5.
double X(const CQV_MivoObjectGlyph* g) { return g->GetTranslateX() / 96.0; }

std::string Text(const CQV_MivoObjectGroupText& t)
{
    CQV_String s;
    t.GetText(s, 0, false);
    // A std::string must not be built from a null pointer, so a string without a buffer becomes
    // "".
    return s.GetString() ? s.GetString() : "";
}

// Baseline of a line, in inches.
double Baseline(const CQV_MivoObjectGroupText& t, int64_t line)
{
    QV_LINE_METRICS m;
    // EXPECT_TRUE records a failure but does not stop the helper, so after a bad line number the
    // returned baseline has no meaning.
    EXPECT_TRUE(t.GetLineMetrics(line, m));
    return m.baseline;
}

}  // namespace

// The running sum x grows after each check, so glyph i is compared with the advances of glyphs 0
// to i - 1 and the first one must stand at 0.
TEST(TextTyping, GlyphsSitAtTheSumOfTheAdvancesBeforeThem)
{
    CQV_MivoObjectGroupText text;
    Type(text, "Hello");
    ASSERT_EQ(text.GetGlyphCount(), 5);
    double x = 0;
    for (int64_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(X(text.GetGlyph(i)), x, 1e-12);
        EXPECT_EQ(text.GetGlyph(i)->m_Line, 1);
        EXPECT_EQ(text.GetGlyph(i)->m_pParent, &text);
        x += text.GetGlyph(i)->m_AdvanceWidth;
    }
    // The cursor counts the glyphs before it, so after five typed glyphs it stands at 5, behind
    // the last one.
    EXPECT_EQ(text.m_Cursor, 5);
    EXPECT_EQ(Text(text), "Hello");
    EXPECT_EQ(text.m_Type, kMivoTypeText);
    EXPECT_FALSE(text.AddGlyph(nullptr, nullptr));
}

// The space and the tab each turn into an underscore and still count towards the eight: A, b, _,
// c, d, _, e, f. Everything from g on is cut off.
TEST(TextTyping, NameIsTheFirstEightCharactersSanitised)
{
    CQV_MivoObjectGroupText text;
    Type(text, "Ab cd\tefghij");
    EXPECT_STREQ(text.m_Name.GetString(), "Ab_cd_ef");
}

TEST(TextTyping, EmptyCaretFollowsTheInsertionPointAndSurvivesDeletion)
{
    ScopedTextDocument doc(2.0, 3.0);
    CQV_MivoObjectGroupText text;
    Type(text, "W");
    // The insertion point at 2.0 inches gives 2.0 * 96 = 192, and left equals right because this
    // caret has no width.
    EXPECT_DOUBLE_EQ(text.m_EmptyCaret.left, 192.0);
    EXPECT_DOUBLE_EQ(text.m_EmptyCaret.right, 192.0);
    double l, t, r, b;
    text.GetCursorRect(&l, &t, &r, &b);
    // With a glyph present the caret comes from the glyph before the cursor: its trailing edge, in
    // the text's own coordinates, without the document's insertion point added.
    EXPECT_NEAR(l, text.GetGlyph(0)->m_AdvanceWidth * 96.0, 1e-9);
    // The first argument picks the direction: 1 deletes before the cursor like backspace, 0
    // deletes after it.
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 1);
    EXPECT_EQ(text.GetGlyphCount(), 0);
    text.GetCursorRect(&l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, 0.0);  // where the deleted glyph's leading edge was
    // Y grows downwards and the baseline lies at 0 here, so the top of the caret is the negated
    // ascender, brought from font units to inches and then to internal units.
    EXPECT_NEAR(t, -DejaVuFont().m_FaceAscender / 2048.0 * 96.0, 1e-9);
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 0);
}

TEST(TextTyping, NewlineSplitsTheLineAndBackspaceJoinsIt)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abcd");
    // Kept from before the split, to show that joining the lines puts "c" back exactly where it
    // was.
    const double xc = X(text.GetGlyph(2));
    // Typing at 2 puts the newline at index 2 and moves "c" and "d" to indexes 3 and 4.
    text.SetCursor(2);
    Type(text, "\n");
    ASSERT_EQ(text.GetGlyphCount(), 5);
    EXPECT_EQ(text.GetGlyph(2)->m_Line, 1);  // the newline belongs to the line it ends
    EXPECT_EQ(text.GetGlyph(3)->m_Line, 2);
    EXPECT_EQ(text.GetGlyph(4)->m_Line, 2);
    EXPECT_NEAR(X(text.GetGlyph(3)), 0.0, 1e-12);
    const double asc = text.GetGlyph(0)->m_Ascent, desc = text.GetGlyph(0)->m_Descent;
    const double lead = text.GetGlyph(0)->m_Leading;
    // The baselines lie apart by the descent of the upper line, the leading and the ascent of the
    // lower line. Both lines share one font and size, so the first glyph's metrics serve for both.
    EXPECT_NEAR(Baseline(text, 2) - Baseline(text, 1), desc + lead + asc, 1e-9);

    EXPECT_EQ(text.m_Cursor, 3);
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 1);
    ASSERT_EQ(text.GetGlyphCount(), 4);
    EXPECT_EQ(Text(text), "abcd");
    for (int64_t i = 0; i < 4; ++i)
        EXPECT_EQ(text.GetGlyph(i)->m_Line, 1);
    EXPECT_NEAR(X(text.GetGlyph(2)), xc, 1e-12);
    EXPECT_NEAR(Baseline(text, 1), Baseline(text, 1), 0);
    EXPECT_NEAR(text.GetGlyph(2)->GetTranslateY(), text.GetGlyph(0)->GetTranslateY(), 1e-9);
}

TEST(TextTyping, LineSpacingAddsToTheBaselineDistance)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\ncd");
    const double d0 = Baseline(text, 2) - Baseline(text, 1);
    text.SetLineSpacing(0.25);
    // The spacing is given in inches and comes on top of the natural distance d0: 0.25 * 96 = 24
    // units.
    EXPECT_NEAR((Baseline(text, 2) - Baseline(text, 1) - d0) * 96.0, 24.0, 1e-9);
    double out;
    text.GetLineSpacing(out);
    EXPECT_DOUBLE_EQ(out, 0.25);
}

TEST(TextTyping, ReplacingASelectionAcrossTwoNewlinesRenumbersTheLines)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\ncd\nef");
    // The indexes are a 0, b 1, newline 2, c 3, d 4, newline 5, e 6, f 7, so this is "f" on the
    // third line.
    ASSERT_EQ(text.GetGlyph(7)->m_Line, 3);
    // Select "b\ncd\ne" and type "X".
    text.m_Cursor = 1;
    text.m_SelectionEnd = 7;
    Type(text, "X");
    EXPECT_EQ(Text(text), "aXf");
    for (int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(text.GetGlyph(i)->m_Line, 1);
    EXPECT_NEAR(X(text.GetGlyph(2)), X(text.GetGlyph(1)) + text.GetGlyph(1)->m_AdvanceWidth, 1e-12);
    EXPECT_NEAR(text.GetGlyph(2)->GetTranslateY(), text.GetGlyph(0)->GetTranslateY(), 1e-9);
}

TEST(TextDeleting, ForwardDeleteKeepsTheCursorAndTheInsertionPoint)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc");
    text.SetCursor(1);
    ScopedTextDocument doc(5.0, 0.0);
    // Read before the deletion, because a forward delete must leave both the cursor and the
    // document's insertion point alone.
    const double ip = doc.InsertPoint().x;
    EXPECT_EQ(text.DeleteAtCursor(0, nullptr), 1);
    EXPECT_EQ(Text(text), "ac");
    EXPECT_EQ(text.m_Cursor, 1);
    EXPECT_DOUBLE_EQ(doc.InsertPoint().x, ip);
    // With "b" gone, "c" closes the gap and starts right after the advance of "a".
    EXPECT_NEAR(X(text.GetGlyph(1)), text.GetGlyph(0)->m_AdvanceWidth, 1e-12);
    text.SetCursor(2);
    EXPECT_EQ(text.DeleteAtCursor(0, nullptr), 0);  // at the end: nothing
    text.SetCursor(0);
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 0);  // backspace at 0: nothing
}

TEST(TextDeleting, SelectionDeletionReturnsTheCount)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abcdef");
    text.m_Cursor = 5;
    // The ends are put in order before deleting, so 5 and 1 give the range 1 to 4, which is
    // "bcde". The cursor then falls to the lower end, 1.
    text.m_SelectionEnd = 1;  // a backwards selection
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 4);
    EXPECT_EQ(Text(text), "af");
    EXPECT_EQ(text.m_Cursor, 1);
    EXPECT_NEAR(X(text.GetGlyph(1)), text.GetGlyph(0)->m_AdvanceWidth, 1e-12);
}

TEST(TextDeleting, RemovedGlyphsGoToTheUndoRecorderLastFirst)
{
    // Static because the hook below is a plain function pointer: only a lambda without captures
    // converts to one, and such a lambda can still reach a static. Clearing it drops what an
    // earlier run in the same process left behind.
    static std::vector<std::pair<uint16_t, int64_t>> recorded;
    recorded.clear();
    // The hook is global to the program, so the installed one is kept and put back for the tests
    // that follow.
    const Mivo_RecordDeletedGlyphFn installed = g_MivoRecordDeletedGlyph;
    g_MivoRecordDeletedGlyph = [](CQV_UndoAction_Mivo*, CQV_MivoObjectGroupText*, CQV_MivoObjectGlyph* g,
                                  int64_t index) {
        // The character is copied out before the glyph is deleted. Once a glyph has gone to the
        // recorder it belongs to the recorder, so this one must free it.
        recorded.emplace_back(g->m_Character, index);
        delete g;
    };
    CQV_MivoObjectGroupText text;
    Type(text, "abcd");
    text.m_Cursor = 1;
    text.m_SelectionEnd = 3;
    // The address belongs to the vector and not to an undo action, so nothing called here may read
    // through it. The hook above ignores the argument.
    auto* undo = reinterpret_cast<CQV_UndoAction_Mivo*>(&recorded);  // any non-null action
    EXPECT_EQ(text.DeleteAtCursor(1, undo), 2);
    // Restored before the ASSERT lines, since a failing ASSERT leaves the function at once and
    // would otherwise leave the test hook installed.
    g_MivoRecordDeletedGlyph = installed;
    ASSERT_EQ(recorded.size(), 2u);
    // Working from the back keeps each recorded index equal to the glyph's place before the
    // deletion: "c" at 2 first, then "b" at 1.
    EXPECT_EQ(recorded[0], std::make_pair(uint16_t('c'), int64_t(2)));
    EXPECT_EQ(recorded[1], std::make_pair(uint16_t('b'), int64_t(1)));
}

TEST(TextCursor, MovesClampAndFollowLines)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc\ndef");
    text.m_Cursor = 99;  // stale values are clamped, never trusted
    text.MoveCursor(1);
    // The stale 99 is clamped to the seven glyphs, and a step forward from the end stays at 7.
    EXPECT_EQ(text.m_Cursor, 7);
    text.MoveCursor(-1);
    EXPECT_EQ(text.m_Cursor, 6);
    // A plain move also carries the selection end along, so no selection is left.
    EXPECT_EQ(text.m_SelectionEnd, 6);

    text.SetCursor(5);  // "e" on line 2
    text.MoveCursorUp(false);
    EXPECT_EQ(text.m_Cursor, 1);  // "b", above "e"
    text.MoveCursorUp(false);
    EXPECT_EQ(text.m_Cursor, 0);  // the first line goes to the start
    text.SetCursor(1);
    text.MoveCursorDown(false);
    EXPECT_EQ(text.m_Cursor, 5);
    text.MoveCursorDown(false);
    EXPECT_EQ(text.m_Cursor, 7);  // the last line goes to the end
    // A negative position is clamped to the start, just as a too large one is clamped to the end.
    text.SetCursor(-4);
    EXPECT_EQ(text.m_Cursor, 0);
    text.SelectAllGlyphs();
    int64_t from, to;
    text.GetSelectionRange(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    EXPECT_TRUE(text.m_Editing);
}

TEST(TextCursor, PointHitsPlaceTheCursorBesideTheGlyph)
{
    CQV_MivoObjectGroupText text;
    Type(text, "MM");
    const CQV_MivoObjectGlyph* m2 = text.GetGlyph(1);
    // Hit points are given in inches, hence the 96. The middle of the highlight box is a height
    // that surely falls inside the line.
    const double y = (m2->HiliteBox()->m_Bounds.top + m2->HiliteBox()->m_Bounds.bottom) / 2 / 96.0;
    const double right = m2->m_Bounds.right / 96.0;
    // A hit near the right edge of the second M puts the cursor behind that glyph, at 2; a hit
    // near the left edge would put it in front.
    EXPECT_EQ(text.SetCursorAtPoint(right - 0.01, y), m2);
    EXPECT_EQ(text.m_Cursor, 2);
    // Extending moves only the selection end. The hit near the left edge of the first M sets it to
    // 0, while the cursor stays at 2 as the fixed end.
    EXPECT_EQ(text.ExtendSelectionToPoint(0.02, y), text.GetGlyph(0));
    EXPECT_EQ(text.m_Cursor, 2);
    EXPECT_EQ(text.m_SelectionEnd, 0);
    // A point away from the glyphs returns null and leaves the cursor as it was.
    EXPECT_EQ(text.SetCursorAtPoint(50, 50), nullptr);
    EXPECT_EQ(text.m_Cursor, 2);
}

TEST(TextJustification, CenterAndRightShiftShorterLines)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ii\nMMMM");
    // The last glyph of a line counts with its own width rather than its advance, so the space
    // after it does not widen the line.
    const double w1 = text.GetGlyph(0)->m_AdvanceWidth + text.GetGlyph(1)->GetWidth();
    const double W = text.GetLongestLineWidth();
    text.SetJustification(1);
    const CQV_MivoObjectGlyph* g = text.GetGlyph(0);
    // m_JustX is stored relative to the font size, so it is multiplied by the size and divided by
    // 96 to get inches. Centring gives the short line half of the free width; right alignment
    // below gives it all.
    EXPECT_NEAR(g->m_JustX * g->m_FontSize / 96.0, (W - w1) * 0.5, 1e-12);
    EXPECT_NEAR(text.GetGlyph(4)->m_JustX, 0.0, 1e-12);
    text.SetJustification(2);
    EXPECT_NEAR(g->m_JustX * g->m_FontSize / 96.0, W - w1, 1e-12);
    text.SetJustification(0);
    EXPECT_DOUBLE_EQ(g->m_JustX, 0.0);
    // Starts at a value that is not a justification in use here, so a getter that left it
    // untouched would fail the check.
    int j = -1;
    text.GetJustification(j);
    EXPECT_EQ(j, 0);
}

TEST(TextJustification, EmptyLineInheritsThePreviousWidth)
{
    CQV_MivoObjectGroupText text;
    Type(text, "MMMM\nii\n\nx");
    text.SetJustification(2);
    // Line 3 is only a newline: it shifts like line 2.
    EXPECT_DOUBLE_EQ(text.GetGlyph(7)->m_JustX, text.GetGlyph(5)->m_JustX);
}

namespace {

struct FullCase {
    const char* name;
    const char* text;
    // Goes into nChoice1: 0 spreads the free width over letters and words, 1 over the gaps between
    // words. Later tests use 2 to scale the glyph width and 3 to scale the font size.
    int method;
    // Goes into nMode, where 0 takes the custom width of the next field as the target.
    int widthMode;
    double width;  // custom width, inches
};

// The extra offset is kept relative to the font size, like m_JustX, and is brought to inches the
// same way.
double ExtraOffset(const CQV_MivoObjectGlyph* g) { return g->m_ExtraOffsetX * g->m_FontSize / 96.0; }

}  // namespace

TEST(TextJustification, FullJustificationByWords)
{
    // None of these lines can be stretched: a single word has no word gap, a target of 0.5 inch is
    // less than the text already takes, and a line of spaces has no words to spread.
    const FullCase cases[] = {
        {"word method, one word: unchanged", "Mivora", 1, 0, 6.0},
        {"custom width narrower than two words: unchanged", "ab cd", 0, 0, 0.5},
        {"only spaces: every offset 0", "   ", 0, 0, 4.0},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoObjectGroupText text;
        Type(text, c.text);
        QV_TEXT_JUSTIFICATION o;
        o.nChoice1 = c.method;
        o.nMode = c.widthMode;
        // SetSpacing refuses widths that are not positive, so the ASSERT makes sure the case
        // really runs with its own width.
        ASSERT_TRUE(o.SetSpacing(c.width));
        text.SetFullJustifyOptions(o);
        text.SetJustification(3);
        for (int64_t i = 0; i < text.GetGlyphCount(); ++i)
            EXPECT_DOUBLE_EQ(ExtraOffset(text.GetGlyph(i)), 0.0);
    }
}

TEST(TextJustification, FullJustificationSpansTheTargetWidth)
{
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        CQV_MivoObjectGroupText text;
        Type(text, "ab cd ef");
        QV_TEXT_JUSTIFICATION o;
        o.nChoice1 = method;
        o.nMode = 0;
        o.SetSpacing(6.0);
        text.SetFullJustifyOptions(o);
        text.SetJustification(3);
        double sum = 0;
        for (int64_t i = 0; i < text.GetGlyphCount(); ++i)
            sum += text.GetGlyph(i)->m_AdvanceWidth;
        const CQV_MivoObjectGlyph* last = text.GetGlyph(text.GetGlyphCount() - 1);
        // A glyph's extra offset holds all the space added before it. On the last glyph it is
        // therefore the whole added space, and together with the advances it must reach the 6 inch
        // target.
        EXPECT_NEAR(ExtraOffset(last) + sum, 6.0, 1e-9);
        if (method == 1) {  // word method: letters keep their spacing
            // Glyph 1 is the "b" of the first word. No word gap lies before it, so the word method
            // leaves it at 0.
            EXPECT_DOUBLE_EQ(ExtraOffset(text.GetGlyph(1)), 0.0);
        }
    }
}

// Fault pinned: full justification cleared every glyph's spacing and set it again, so
// each key typed mapped the whole text twice. Setting shift and spacing in one step must
// place every glyph exactly where the two steps did.
TEST(TextJustification, FullJustificationInOneStepMatchesClearThenSpace)
{
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        QV_TEXT_JUSTIFICATION o;
        o.nChoice1 = method;
        o.nMode = 1;
        // The layout steps of the text, open to the test.
        struct Steps : CQV_MivoObjectGroupText {
            using CQV_MivoObjectGroupText::ComputeLineWidths;
            using CQV_MivoObjectGroupText::ReapplyTransform;
        };
        CQV_MivoObjectGroupText text;
        // This copy is laid out by hand, step by step, and serves as the reference for the text
        // that uses SetJustification.
        Steps twoSteps;
        Type(text, "ab cd efg\nhij k\nlmnopq rs tu");
        Type(twoSteps, "ab cd efg\nhij k\nlmnopq rs tu");
        text.SetFullJustifyOptions(o);
        twoSteps.SetFullJustifyOptions(o);
        text.SetJustification(3);
        // Writing the field directly runs no layout, so the steps below start from plainly typed
        // lines.
        twoSteps.m_Justification = 3;
        std::vector<std::vector<CQV_MivoObjectGlyph*>> lines;
        std::vector<double> widths;
        twoSteps.ComputeLineWidths(lines, widths);
        double longest = 0;
        for (double w : widths)
            longest = std::max(longest, w);
        for (size_t i = 0; i < lines.size(); ++i) {
            for (CQV_MivoObjectGlyph* g : lines[i])
                g->SetJustify(0, 0);
            // Each line is first cleared by the loop above and then spaced towards the longest
            // width, which has to be known for all lines before the first one is spaced.
            twoSteps.FullJustifyLine(lines[i], widths[i], longest);
        }
        // Run once after the last line, so that the outlines take in the new offsets before they
        // are compared.
        twoSteps.ReapplyTransform();
        ASSERT_EQ(text.GetGlyphCount(), twoSteps.GetGlyphCount());
        for (int64_t i = 0; i < text.GetGlyphCount(); ++i) {
            const CQV_MivoObjectGlyph *a = text.GetGlyph(i), *b = twoSteps.GetGlyph(i);
            EXPECT_DOUBLE_EQ(a->m_ExtraOffsetX, b->m_ExtraOffsetX) << i;
            // The counts are asserted first, because the loops below use the indexes of one glyph
            // to read the other.
            ASSERT_EQ(a->m_PathList.GetSubPathCount(), b->m_PathList.GetSubPathCount()) << i;
            for (int64_t k = 0; k < a->m_PathList.GetSubPathCount(); ++k) {
                const CQV_MivoSubPath *pa = a->m_PathList.GetSubPath(k), *pb = b->m_PathList.GetSubPath(k);
                ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount());
                for (int64_t n = 0; n < pa->GetPointCount(); ++n) {
                    // Equal offsets alone would not show that the outlines were mapped again, so
                    // the points themselves are compared.
                    EXPECT_NEAR(pa->GetPoint(n)->x, pb->GetPoint(n)->x, 1e-9);
                    EXPECT_NEAR(pa->GetPoint(n)->y, pb->GetPoint(n)->y, 1e-9);
                }
            }
        }
    }
}

TEST(TextJustification, CharAndWordSpreadsAOneWordLineOverItsLetterGaps)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abcd");
    const double width = text.GetLongestLineWidth();
    QV_TEXT_JUSTIFICATION o;
    o.nChoice1 = 0;
    o.nMode = 0;
    // The 0.3 inch beyond the natural width is shared by the three gaps between four letters, 0.1
    // each, which gives offsets of 0, 0.1, 0.2 and 0.3.
    o.SetSpacing(width + 0.3);
    text.SetFullJustifyOptions(o);
    text.SetJustification(3);
    for (int64_t i = 0; i < 4; ++i)
        EXPECT_NEAR(ExtraOffset(text.GetGlyph(i)), 0.1 * static_cast<double>(i), 1e-12);
}

TEST(TextJustification, LongestLineModeStoresTheWidth)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab cd\nabc defgh ij");
    text.SetJustification(3);
    const double W = text.GetLongestLineWidth();
    // Justifying writes the longest line's width back into the options, so the stored spacing
    // follows the text.
    EXPECT_DOUBLE_EQ(text.GetFullJustifyOptions()->fSpacing, W);
    for (int64_t i = 6; i < text.GetGlyphCount(); ++i)  // the longest line is unchanged
        EXPECT_DOUBLE_EQ(ExtraOffset(text.GetGlyph(i)), 0.0);
    // Glyph 4 is the "d" that ends the shorter first line, so it carries the space added there.
    // The longest line starts at index 6.
    EXPECT_GT(ExtraOffset(text.GetGlyph(4)), 0.0);
    QV_TEXT_JUSTIFICATION o;
    EXPECT_FALSE(o.SetSpacing(0));
    EXPECT_FALSE(o.SetSpacing(-1));
    // Both refused values leave the default spacing of 1.0 in place.
    EXPECT_DOUBLE_EQ(o.fSpacing, 1.0);
}

TEST(TextJustification, ByCharWidthScalesWidthAndTrackingAndIsStableWhenRepeated)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\nabcd");
    QV_TEXT_JUSTIFICATION o;
    o.nChoice1 = 2;
    text.SetFullJustifyOptions(o);
    text.SetJustification(3);
    const double f = text.GetGlyph(0)->m_FontWidth;
    // "ab" has to grow to the width of "abcd", which is roughly twice as wide, so the factor lies
    // well above 1. Width and tracking take the same factor, while the longest line keeps 1.
    EXPECT_GT(f, 1.5);
    EXPECT_DOUBLE_EQ(text.GetGlyph(0)->m_Tracking, f);
    EXPECT_DOUBLE_EQ(text.GetGlyph(4)->m_FontWidth, 1.0);
    // Regression: a second pass measured the already widened line, found it spanning
    // W and set the factors back to 1, so every edit flipped the justification.
    text.JustifyLines();
    EXPECT_NEAR(text.GetGlyph(0)->m_FontWidth, f, 1e-9);
    EXPECT_NEAR(text.GetGlyph(1)->m_Tracking, f, 1e-9);
}

TEST(TextJustification, ByCharSizeGrowsTheShortLine)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\nabcd");
    QV_TEXT_JUSTIFICATION o;
    o.nChoice1 = 3;
    text.SetFullJustifyOptions(o);
    text.SetJustification(3);
    EXPECT_GT(text.GetGlyph(0)->m_FontSize, 1.5);
    // The whole line grows by one factor, so its letters keep equal sizes, and the longest line
    // stays at 1.
    EXPECT_DOUBLE_EQ(text.GetGlyph(0)->m_FontSize, text.GetGlyph(1)->m_FontSize);
    EXPECT_NEAR(text.GetGlyph(4)->m_FontSize, 1.0, 1e-12);
}

TEST(TextSetters, FontSizeOfASelectionPushesTheRestOfTheLine)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc");
    const double adv = text.GetGlyph(1)->m_AdvanceWidth;
    text.m_Cursor = 1;
    text.m_SelectionEnd = 2;
    text.SetFontSize(0, false, 2.0);
    EXPECT_DOUBLE_EQ(text.GetGlyph(1)->m_FontSize, 2.0);
    // The advance grows with the font size: "b" at size 2 takes 2 * adv, and "c" starts behind the
    // advance of "a" plus that.
    EXPECT_NEAR(X(text.GetGlyph(2)), text.GetGlyph(0)->m_AdvanceWidth + 2 * adv, 1e-12);
    // The taller glyph defines the line's ascent: every glyph shares its baseline.
    const double b0 = text.GetGlyph(0)->GetTranslateY() / 96 + text.GetGlyph(0)->m_Ascent;
    // The translation is the top of the glyph and adding the ascent leads to its baseline. The
    // larger "b" must start higher for the sums to agree.
    const double b1 = text.GetGlyph(1)->GetTranslateY() / 96 + text.GetGlyph(1)->m_Ascent;
    EXPECT_NEAR(b0, b1, 1e-9);
}

TEST(TextSetters, FontChangeGivesEveryGlyphItsFitModeBack)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abcd");
    text.m_Cursor = 1;
    text.m_SelectionEnd = 3;
    text.SetFixScaleMode(1, false);
    // Drops the selection before the font change. With true as its last argument SetFont still
    // reaches all four glyphs.
    text.SetCursor(0);
    CQV_MivoFontRef bold;
    ASSERT_TRUE(bold.SetFontFile(CQV_Path(kDejaVuSansBold)));
    ASSERT_TRUE(text.SetFont(&bold, nullptr, true));
    // Only "b" and "c" were given mode 1. Each glyph must get its own mode back, not one value for
    // the whole text.
    const int expected[] = {0, 1, 1, 0};
    for (int64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(text.GetGlyph(i)->m_FixScaleMode, expected[i]);
        EXPECT_STREQ(text.GetGlyph(i)->m_Library.GetString(), "DejaVu Sans Bold");
    }
    // Bold glyphs have other advances, so the positions are summed again from the new ones.
    double x = 0;
    for (int64_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(X(text.GetGlyph(i)), x, 1e-9);
        x += text.GetGlyph(i)->m_AdvanceWidth;
    }
}

TEST(TextCopies, CloneKeepsPositionsButNotParagraphSettings)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\ncd");
    text.SetJustification(1);
    text.SetLineSpacing(0.5);
    // Clone hands over a new object that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<CQV_MivoObject> c(text.Clone(1, 0));
    auto* t = static_cast<CQV_MivoObjectGroupText*>(c.get());
    ASSERT_EQ(t->GetGlyphCount(), 5);
    EXPECT_EQ(t->m_Justification, 0);
    // The clone has no line spacing of its own, yet its second line still stands where the
    // source's 0.5 inch put it: placements are copied, not laid out afresh.
    EXPECT_DOUBLE_EQ(t->m_LineSpacing, 0.0);
    EXPECT_EQ(t->m_FullJustify, QV_TEXT_JUSTIFICATION());
    for (int64_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(t->GetGlyph(i)->GetTranslateX(), text.GetGlyph(i)->GetTranslateX(), 1e-9);
        EXPECT_NEAR(t->GetGlyph(i)->GetTranslateY(), text.GetGlyph(i)->GetTranslateY(), 1e-9);
        EXPECT_EQ(t->GetGlyph(i)->m_Line, text.GetGlyph(i)->m_Line);
    }
}

TEST(VerticalText, CellsStackByFontSize)
{
    CQV_MivoObjectGroupTextVertical text;
    EXPECT_EQ(text.m_TextKind, 1);
    const double sizes[] = {1.0, 0.5, 1.0};
    const char chars[] = {'A', 'B', 'C'};
    double expectedTop = 0;
    for (int i = 0; i < 3; ++i) {
        CQV_MivoObjectGlyph* g = NewGlyph(static_cast<uint16_t>(chars[i]), nullptr, 1);
        g->SetFontSize(false, 0, sizes[i]);
        // Taken before the glyph joins the text, because it already has an offset of its own. The
        // difference afterwards is what the column added: 0, then 1.0, then 1.5 inches.
        const double y0 = g->GetTranslateY();
        ASSERT_TRUE(text.AddGlyph(g, nullptr));
        EXPECT_NEAR((g->GetTranslateY() - y0) / 96.0, expectedTop, 1e-12);
        EXPECT_EQ(g->m_Line, 1);
        expectedTop += sizes[i];
    }
    EXPECT_DOUBLE_EQ(text.GetGlyph(0)->m_AdvanceWidth, 1.0);  // a vertical advance is one em
}

TEST(VerticalText, NewlineTakesACellAndReplacingAGlyphMovesTheRest)
{
    CQV_MivoObjectGroupTextVertical text;
    Type(text, "a\nc");
    EXPECT_EQ(text.GetGlyph(1)->m_Line, 1);
    // The newline fills a cell of its own without starting a new line, so "c" stands in the third
    // cell.
    const double y2 = text.GetGlyph(2)->GetTranslateY();
    text.m_Cursor = 1;
    text.m_SelectionEnd = 2;
    CQV_MivoObjectGlyph* big = NewGlyph('B', nullptr, 1);
    big->SetFontSize(false, 0, 2.0);
    ASSERT_TRUE(text.AddGlyph(big, nullptr));
    // A glyph of size 2 replaces the newline's cell of size 1, so "c" moves down by 1 inch.
    EXPECT_NEAR((text.GetGlyph(2)->GetTranslateY() - y2) / 96.0, 1.0, 1e-12);
    EXPECT_EQ(text.DeleteAtCursor(1, nullptr), 1);
    // With the large glyph gone and the newline already replaced, "c" takes the second cell, one
    // inch above where it began.
    EXPECT_NEAR(text.GetGlyph(1)->GetTranslateY(), y2 - 96.0, 1e-9);
}

TEST(VerticalText, GrowingTheFirstGlyphRecentresItAndMovesTheColumnDown)
{
    CQV_MivoObjectGroupTextVertical text;
    Type(text, "ab");
    CQV_MivoObjectGlyph* a = text.GetGlyph(0);
    const double cx = (a->m_Bounds.left + a->m_Bounds.right) / 2;
    const double h0 = a->GetHeight();
    const double y1 = text.GetGlyph(1)->GetTranslateY();
    text.m_Cursor = 0;
    text.m_SelectionEnd = 1;
    text.SetFontSize(0, false, 2.0);
    // Centred on the cell: the ink moves only by the growth of its left bearing.
    EXPECT_NEAR((a->m_Bounds.left + a->m_Bounds.right) / 2 - cx, a->m_LeftBearing * 96.0, 1e-6);
    // The second glyph moves down by exactly what the first one gained in height.
    EXPECT_NEAR(text.GetGlyph(1)->GetTranslateY() - y1, (a->GetHeight() - h0) * 96.0, 1e-9);
    double l, t, r, b;
    text.SetCursor(2);
    text.GetCursorRect(&l, &t, &r, &b);
    // The caret of a vertical text lies across the column, so its width is one em of the glyph
    // before it.
    EXPECT_NEAR(r - l, text.GetGlyph(1)->m_FontSize * 96.0, 1e-9);
}

TEST(TextCopies, MovingTheTextMovesEveryGlyph)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\nc");
    const double left = text.m_Bounds.left, top = text.m_Bounds.top;
    const double x2 = text.GetGlyph(3)->m_Bounds.left;
    text.Translate(kMivoXfStore, 1.0, 2.0);
    // Translate takes inches while the bounds are in internal units: 1.0 becomes 96 and 2.0
    // becomes 192.
    EXPECT_NEAR(text.m_Bounds.left, left + 96.0, 1e-9);
    EXPECT_NEAR(text.m_Bounds.top, top + 192.0, 1e-9);
    EXPECT_NEAR(text.GetGlyph(3)->m_Bounds.left, x2 + 96.0, 1e-9);
    // Further edits keep the glyphs under the moved transform.
    text.SetCursor(4);
    // Typing lays the line out again. "c" must keep its moved place, which shows that layout works
    // beneath the text's own transform.
    Type(text, "d");
    EXPECT_NEAR(text.GetGlyph(3)->m_Bounds.left, x2 + 96.0, 1e-9);
}

TEST(TextSetters, FontSubstitutionReplacesRunsByFontName)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc");
    CQV_MivoFontRef bold;
    ASSERT_TRUE(bold.SetFontFile(CQV_Path(kDejaVuSansBold)));
    text.m_Cursor = 1;
    text.m_SelectionEnd = 2;
    text.SetFont(&bold, nullptr, false);
    CQV_MivoFontRef liberation;
    ASSERT_TRUE(liberation.SetFontFile(CQV_Path(kLiberationSans)));
    // Matching goes by font name and pays no heed to the selection: "a" and "c" are separate runs
    // of the named font and both change, while the bold "b" between them stays. Cursor and
    // selection end up at 0.
    text.ReplaceFonts({{"DejaVu Sans Book", &liberation}});
    EXPECT_STREQ(text.GetGlyph(0)->m_Library.GetString(), "Liberation Sans Regular");
    EXPECT_STREQ(text.GetGlyph(1)->m_Library.GetString(), "DejaVu Sans Bold");
    EXPECT_STREQ(text.GetGlyph(2)->m_Library.GetString(), "Liberation Sans Regular");
    EXPECT_EQ(text.m_Cursor, 0);
    EXPECT_EQ(text.m_SelectionEnd, 0);
}

TEST(TextSetters, ColoursReachEveryGlyph)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab");
    CQV_Color red;
    red.fRed = 1.0;
    // No glyphs are selected, so the colour goes to the whole text and is also kept on the text
    // itself.
    text.SetFillColor(red);
    text.SetStrokeColor(red);
    for (int64_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(text.GetGlyph(i)->m_FillColor.fRed, 1.0);
        EXPECT_DOUBLE_EQ(text.GetGlyph(i)->m_StrokeColor.fRed, 1.0);
    }
    EXPECT_DOUBLE_EQ(text.m_FillColor.fRed, 1.0);
}

TEST(TextSetters, VerticalOffsetRaisesTheGlyphAndSurvivesRelayout)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab");
    const double y = text.GetGlyph(1)->GetTranslateY();
    text.m_Cursor = 1;
    text.m_SelectionEnd = 2;
    text.SetVerticalOffset(false, 0.25);
    // Raising means a smaller y: 0.25 inch is 24 units.
    EXPECT_NEAR(text.GetGlyph(1)->GetTranslateY(), y - 24.0, 1e-9);
    // Two more layout passes must neither drop the offset nor add it a second time.
    text.PositionLines(1);
    text.SetLineSpacing(0.0);
    EXPECT_NEAR(text.GetGlyph(1)->GetTranslateY(), y - 24.0, 1e-9);
}

// ---------------------------------------------------------------- copies, transforms, the page

namespace {

// The default tolerance suits copied placements. Callers pass 1e-6 where bounds have gone through
// matrix steps and gather rounding.
void ExpectSameRect(const CQV_Rect<double>& a, const CQV_Rect<double>& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.left, b.left, tol);
    EXPECT_NEAR(a.top, b.top, tol);
    EXPECT_NEAR(a.right, b.right, tol);
    EXPECT_NEAR(a.bottom, b.bottom, tol);
}

void MoveText(CQV_MivoObjectGroupText& text, double dx, double dy)
{
    text.Translate(kMivoXfStore, dx, dy);
}

}  // namespace

TEST(TextCopies, DuplicateKeepsEveryGlyphWhereItIsDrawn)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab\nc");
    text.SetOrigin(1.5, 2.5);
    text.m_Library = "lib";
    text.m_Name = "name";
    // Turns editing on in the source, so that the check on the copy below shows this state is not
    // carried over.
    text.SelectAllGlyphs();
    MoveText(text, 2.0, 1.0);
    for (bool withTransform : {false, true}) {
        SCOPED_TRACE(withTransform);
        std::unique_ptr<CQV_MivoObject> copy(text.CreateLike(withTransform));
        auto* t = dynamic_cast<CQV_MivoObjectGroupText*>(copy.get());
        ASSERT_TRUE(t);
        EXPECT_EQ(Text(*t), "ab\nc");
        EXPECT_FALSE(t->m_Editing);
        EXPECT_EQ(t->m_Origin.x, 1.5);
        EXPECT_STREQ(t->m_Library.GetString(), "lib");
        EXPECT_STREQ(t->m_Name.GetString(), "name");
        for (int i = 0; i < 9; ++i)
            EXPECT_DOUBLE_EQ(t->m_Transform[i], text.m_Transform[i]);
        for (int64_t i = 0; i < text.GetGlyphCount(); ++i) {
            EXPECT_EQ(t->GetGlyph(i)->m_Line, text.GetGlyph(i)->m_Line);
            ExpectSameRect(t->GetGlyph(i)->m_Bounds, text.GetGlyph(i)->m_Bounds);
            EXPECT_EQ(t->GetGlyph(i)->GetSubPathCount(), text.GetGlyph(i)->GetSubPathCount());
        }
    }
}

TEST(TextCopies, DuplicateOfAVerticalTextIsVertical)
{
    CQV_MivoObjectGroupTextVertical text;
    Type(text, "xy");
    // The copy must have the same class as its source. A plain text would lay the letters out in a
    // row at the next edit.
    std::unique_ptr<CQV_MivoObject> copy(text.CreateLike(true));
    EXPECT_TRUE(dynamic_cast<CQV_MivoObjectGroupTextVertical*>(copy.get()));
    EXPECT_EQ(Text(*static_cast<CQV_MivoObjectGroupText*>(copy.get())), "xy");
}

TEST(TextChildren, RemovingWithoutDeletingLeavesTheGlyphsInPlace)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab");
    MoveText(text, 3.0, 2.0);
    // The pointers are saved first, because the text gives up its list. With false the glyphs live
    // on without a parent, and this test has to delete them.
    std::vector<CQV_MivoObject*> glyphs(text.m_Children.begin(), text.m_Children.end());
    std::vector<CQV_Rect<double>> before;
    std::vector<double> localX;
    for (CQV_MivoObject* g : glyphs) {
        before.push_back(g->m_Bounds);
        localX.push_back(g->m_Transform[6]);
    }
    text.RemoveAllChildren(false);
    EXPECT_EQ(text.GetGlyphCount(), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i]->m_pParent, nullptr);
        ExpectSameRect(glyphs[i]->m_Bounds, before[i], 1e-6);
        // The text's move is now the glyph's own.
        EXPECT_NEAR(glyphs[i]->m_Transform[6], localX[i] + 3.0 * 96.0, 1e-9);
        // Recomputes the bounds from the glyph's own transform. They stay put only if the text's
        // move of 3 by 2 inches was really taken over and not just left in old bounds.
        glyphs[i]->RefreshTransform(0);
        ExpectSameRect(glyphs[i]->m_Bounds, before[i], 1e-6);
        delete glyphs[i];
    }
}

TEST(TextChildren, RemovingWithDeletingEmptiesTheText)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc");
    text.RemoveAllChildren(true);
    EXPECT_EQ(text.GetGlyphCount(), 0);
    // The cursor stood at 3 and has to fall back to 0, since no glyph is left for it to count.
    EXPECT_EQ(text.m_Cursor, 0);
}

TEST(TextTransforms, RestoreTakesTheGlyphsBackToTheSavedPlace)
{
    CQV_MivoObjectGroupText text;
    Type(text, "ab");
    const CQV_Rect<double> b0 = text.GetGlyph(1)->m_Bounds;
    text.SaveTransform();
    MoveText(text, 1.0, 1.0);
    EXPECT_NEAR(text.GetGlyph(1)->m_Bounds.left, b0.left + 96.0, 1e-6);
    // Goes back to the matrix kept by SaveTransform and maps the glyphs again, so their bounds
    // return without a separate refresh.
    text.RestoreTransform(0);
    ExpectSameRect(text.GetGlyph(1)->m_Bounds, b0, 1e-6);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(text.m_Transform[i], text.m_SavedTransform[i]);
}

TEST(TextTransforms, ApplyMatrixMovesTheGlyphGradients)
{
    CQV_MivoObjectGroupText text;
    Type(text, "a");
    CQV_MivoObjectGlyph* g = text.GetGlyph(0);
    g->m_pGradient = new CQV_MivoGradient();
    g->m_pGradient->SetLinearPoints(0, 0, 10, 0);
    double t[9];
    Mivo_MatrixIdentity(t);
    t[6] = 5;
    t[7] = 7;
    // The matrix is in internal units, so the gradient's start moves from (0, 0) to (5, 7) and its
    // end from (10, 0) to (15, 7), and its own matrix records the same step.
    text.ApplyMatrix(t, kMivoXfStore);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_ptStart.x, 5);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_ptEnd.y, 7);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_Matrix[6], 5);
}

TEST(TextTransforms, ComposingKeepsGlyphGeometryAndResetsTheirGradients)
{
    CQV_MivoObjectGroupText text;
    Type(text, "a");
    CQV_MivoObjectGlyph* g = text.GetGlyph(0);
    g->m_pGradient = new CQV_MivoGradient();
    g->m_pGradient->SetLinearPoints(1, 2, 3, 4);
    double t[9];
    Mivo_MatrixIdentity(t);
    t[6] = 48;
    // Moves the gradient first so that there is something to reset: its start goes from x 1 to 49,
    // and ComposeTransform has to bring it back to 1.
    Mivo_GradientTransform(*g->m_pGradient, t, kMivoXfStore);
    const CQV_Rect<double> b0 = g->m_Bounds;
    text.ComposeTransform(t, 0);
    EXPECT_DOUBLE_EQ(text.m_Transform[6], 48);
    // Composing changes the text's matrix but leaves the glyphs' bounds alone until the refresh
    // below.
    ExpectSameRect(g->m_Bounds, b0);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_ptStart.x, 1);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_ptEnd.x, 3);
    EXPECT_DOUBLE_EQ(g->m_pGradient->m_Matrix[6], 0);
    // The glyphs follow when the text is refreshed.
    text.RefreshTransform(0);
    EXPECT_NEAR(g->m_Bounds.left, b0.left + 48, 1e-6);
}

// Regression: baking the glyphs' line placements into their outlines put every line
// in the wrong place at the next edit.
TEST(TextTransforms, BakingKeepsTheGlyphsAndLaterLayoutStillWorks)
{
    // Both texts get the same steps except the bake, so plain shows where each glyph belongs.
    CQV_MivoObjectGroupText baked, plain;
    for (CQV_MivoObjectGroupText* t : {&baked, &plain}) {
        Type(*t, "ab\nlonger");
        t->SetJustification(1);
        t->Translate(kMivoXfStore, 2.0, 1.0);
    }
    std::vector<CQV_Rect<double>> before;
    for (int64_t i = 0; i < baked.GetGlyphCount(); ++i)
        before.push_back(baked.GetGlyph(i)->m_Bounds);
    double id[9];
    Mivo_MatrixIdentity(id);
    baked.BakeTransform(id, 0);
    for (int64_t i = 0; i < baked.GetGlyphCount(); ++i)
        ExpectSameRect(baked.GetGlyph(i)->m_Bounds, before[i], 1e-6);
    for (CQV_MivoObjectGroupText* t : {&baked, &plain}) {
        t->SetCursor(2);
        Type(*t, "c");
    }
    for (int64_t i = 0; i < baked.GetGlyphCount(); ++i)
        ExpectSameRect(baked.GetGlyph(i)->m_Bounds, plain.GetGlyph(i)->m_Bounds, 1e-6);
}

TEST(TextTransforms, BakingWithFlag8OnlyComposesTheTextTransform)
{
    CQV_MivoObjectGroupText text;
    Type(text, "a");
    const CQV_Rect<double> b0 = text.GetGlyph(0)->m_Bounds;
    double t[9];
    Mivo_MatrixIdentity(t);
    t[6] = 96.0;
    text.BakeTransform(t, 8);
    // The matrix lands on the text, while the glyph's bounds stay as they were because nothing is
    // refreshed.
    EXPECT_DOUBLE_EQ(text.m_Transform[6], 96.0);
    ExpectSameRect(text.GetGlyph(0)->m_Bounds, b0);
}

TEST(TextFonts, CollectingFontsAddsEachGlyphFontOnce)
{
    CQV_MivoObjectGroupText text;
    Type(text, "abc");
    CQV_MivoFontList list;
    list.CollectDocumentFonts(&text);
    // Three glyphs share one font, so the list must hold a single entry.
    EXPECT_EQ(list.m_DocumentFonts.size(), 1u);
}

// ---------------------------------------------------------------- typing through the page

namespace {

struct TypingPage {
    // Declared before the page because the page is built on this document. The destructor body
    // deletes the page first, and the document goes afterwards as a member.
    ScopedTextDocument doc{1.0, 2.0};
    CQV_MivoPage* page = nullptr;
    TypingPage() { page = new CQV_MivoPage(doc.document); }
    ~TypingPage() { delete page; }
};

}  // namespace

TEST(TextOnThePage, FirstGlyphMakesASelectedTextAtTheInsertionPoint)
{
    TypingPage p;
    CQV_UndoAction_Mivo action;
    // AddObject returns 1 when it takes the glyph. With no text selected it wraps the glyph in a
    // new text, selects that text and records it as an added layer.
    ASSERT_EQ(p.page->AddObject(NewGlyph('H'), 0, &action), 1);
    auto* text = static_cast<CQV_MivoObjectGroupText*>(p.page->GetSelectedText());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->m_pParent, p.page->m_pRoot);
    EXPECT_EQ(text->m_TextKind, 0);
    ASSERT_EQ(action.GetItemCount(), 1);
    EXPECT_EQ(action.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kAddLayer);
    // The insertion point of (1, 2) inches becomes the text's own translation, so its glyphs can
    // be laid out from 0.
    EXPECT_NEAR(text->m_Transform[6] / 96.0, 1.0, 1e-12);
    EXPECT_NEAR(text->m_Transform[7] / 96.0, 2.0, 1e-12);

    // A second glyph goes into the same text: no new layer, a typed-glyph item instead.
    ASSERT_EQ(p.page->AddObject(NewGlyph('i'), 0, &action), 1);
    EXPECT_EQ(p.page->GetSelectedText(), text);
    EXPECT_EQ(p.page->m_pRoot->m_Children.size(), 1u);
    ASSERT_EQ(action.GetItemCount(), 2);
    EXPECT_EQ(action.GetItem(1)->m_nType, CQV_UndoActionItem_Mivo::kAddGlyph);
    EXPECT_TRUE(action.m_bNoAutoSave);
    EXPECT_EQ(Text(*text), "Hi");
    EXPECT_STREQ(text->m_Name.GetString(), "Hi");
    // Typing reads the document's insertion point for the caret and leaves it in place.
    EXPECT_DOUBLE_EQ(text->m_EmptyCaret.left, 96.0);
    EXPECT_DOUBLE_EQ(p.doc.InsertPoint().x, 1.0);
}

TEST(TextOnThePage, VerticalGlyphMakesAVerticalText)
{
    TypingPage p;
    // The glyph's kind decides which text is made: kind 1 gives a vertical one. The null action
    // shows that undo recording is optional.
    ASSERT_EQ(p.page->AddObject(NewGlyph('V', nullptr, 1), 0, nullptr), 1);
    EXPECT_TRUE(dynamic_cast<CQV_MivoObjectGroupTextVertical*>(p.page->GetSelectedText()));
}

TEST(TextOnThePage, PathAndArchGlyphsWithoutTheirTextAreRefused)
{
    TypingPage p;
    for (int kind : {2, 3}) {
        CQV_MivoObjectGlyph* g = NewGlyph('P', nullptr, kind);
        ASSERT_TRUE(g);
        // A refused glyph is neither added nor deleted by the page, so it still belongs to the
        // test, which frees it below.
        EXPECT_EQ(p.page->AddObject(g, 0, nullptr), 0);
        EXPECT_TRUE(p.page->m_pRoot->m_Children.empty());
        delete g;
    }
}

TEST(TextOnThePage, DeletingAGlyphNeedsASelectedText)
{
    TypingPage p;
    // Nothing is selected yet, so there is no text to delete from and the call reports false.
    EXPECT_FALSE(p.page->DeleteTextGlyph(true, nullptr));
    for (char c : std::string("abc"))
        ASSERT_EQ(p.page->AddObject(NewGlyph(static_cast<uint8_t>(c)), 0, nullptr), 1);
    auto* text = static_cast<CQV_MivoObjectGroupText*>(p.page->GetSelectedText());
    ASSERT_TRUE(text);
    EXPECT_TRUE(p.page->DeleteTextGlyph(true, nullptr));  // backspace
    EXPECT_EQ(Text(*text), "ab");
    // At position 0 a backspace would find nothing, while the forward delete takes "a" and leaves
    // the cursor where it is.
    text->SetCursor(0);
    EXPECT_TRUE(p.page->DeleteTextGlyph(false, nullptr));  // forward delete
    EXPECT_EQ(Text(*text), "b");
    EXPECT_EQ(text->m_Cursor, 0);
}

TEST(TextEffects, TextKeepsItsOwnSettingsAndGlyphsBuildStones)
{
    ScopedTextDocument doc;
    CQV_MivoObjectGroupText text;
    Type(text, "Io");
    CQV_MivoRhinestoneSettings stones;
    stones.m_Size = 2.0;
    EXPECT_TRUE(text.SetRhinestone(&stones, true));
    ASSERT_NE(text.GetRhinestone(), nullptr);
    // The text keeps the settings for the whole, while each glyph gets a companion built from its
    // own outline and holding at least one stone.
    EXPECT_EQ(text.GetRhinestone()->m_Size, 2.0);
    EXPECT_EQ(text.m_pRhinestone, nullptr);  // the glyphs carry the companions
    for (CQV_MivoObject* g : text.m_Children) {
        ASSERT_NE(g->m_pRhinestone, nullptr);
        EXPECT_GT(static_cast<CQV_MivoObjectRhinestone*>(g->m_pRhinestone)->GetStoneCount(), 0);
    }
    EXPECT_TRUE(text.HasRhinestoneCompanion());
    QV_LATTICE_SETTINGS lattice;
    lattice.fWidth = 0.2;
    // Setting a lattice replaces the stones: the text's rhinestone settings and the companions go
    // away, and the glyphs get the lattice as well.
    EXPECT_TRUE(text.SetLattice(&lattice, false));
    ASSERT_NE(text.GetLattice(), nullptr);
    EXPECT_EQ(text.GetLattice()->fWidth, 0.2);
    EXPECT_EQ(text.GetRhinestone(), nullptr);
    EXPECT_FALSE(text.HasRhinestoneCompanion());
    for (CQV_MivoObject* g : text.m_Children)
        EXPECT_NE(g->GetLattice(), nullptr);
    // Null settings take the effect away.
    EXPECT_TRUE(text.SetLattice(nullptr, false));
    EXPECT_EQ(text.GetLattice(), nullptr);
}
