/*
 * Covers the record that gathers the text properties of a set of glyphs. Glyphs are added first,
 * and Collect then takes the values and flags as mixed those on which the glyphs disagree. Other
 * tests check the setters that refuse bad sizes, copying between records, and a text object
 * filling a record from its caret. The record only points at glyphs, so whoever made them still
 * has to free them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoTextProperties.h"

using M = CQV_MivoTextProperties;

TEST(TextProperties, DefaultsAreTheArialRecord)
{
    M p;
    EXPECT_EQ(p.m_Source, CQV_MivoFontRef::kSourceSystem);
    EXPECT_STREQ(p.m_CoreTextName.GetString(), "ArialMT");
    EXPECT_DOUBLE_EQ(p.m_FontSize, 1.0);
    EXPECT_DOUBLE_EQ(p.m_FontWidth, 1.0);
    for (int i = 0; i < M::kMixedCount; ++i)
        EXPECT_FALSE(p.IsMixed(static_cast<M::Mixed>(i)));
}

TEST(TextProperties, CollectMarksOnlyTheValuesThatDiffer)
{
    CQV_MivoFontRef dejavu, liberation;
    dejavu.SetSystemFont("DejaVuSans");
    liberation.SetSystemFont("LiberationSans");
    std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph('a', &dejavu)), b(NewGlyph('b', &liberation));
    // Turning one glyph makes the skew flag mixed as well as the rotation flag, although no skew
    // was set.
    b->SetRotate(10);
    M p;
    p.AddGlyph(a.get());
    p.AddGlyph(b.get());
    p.Collect();
    EXPECT_FALSE(p.IsMixed(M::kMixedSize));
    EXPECT_TRUE(p.IsMixed(M::kMixedFont));
    EXPECT_TRUE(p.IsMixed(M::kMixedRotate));
    EXPECT_TRUE(p.IsMixed(M::kMixedSkew));
    EXPECT_FALSE(p.IsMixed(M::kMixedTracking));
    EXPECT_STREQ(p.m_Name.GetString(), "DejaVu Sans");  // the first glyph's font
}

TEST(TextProperties, JustificationOfTwoTextsIsMixed)
{
    CQV_MivoObjectGroupText t1, t2;
    CQV_MivoObjectGlyph* a = NewGlyph('a');
    CQV_MivoObjectGlyph* b = NewGlyph('b');
    // The texts take the glyphs over, so the test does not delete these.
    t1.AddGlyph(a, nullptr);
    t2.AddGlyph(b, nullptr);
    t2.SetJustification(2);
    M p;
    p.AddGlyph(a);
    p.AddGlyph(b);
    p.Collect();
    EXPECT_TRUE(p.IsMixed(M::kMixedJustification));
    EXPECT_FALSE(p.IsMixed(M::kMixedLineSpacing));
    // On disagreement the value of the first glyph added is kept, here the 0 of the first text.
    EXPECT_EQ(p.m_Justification, 0);

    // The text gives the properties at its caret.
    t2.SetLineSpacing(0.5);
    M q;
    t2.SetCursor(1);
    t2.GetSelectionProperties(q);
    EXPECT_EQ(q.m_Justification, 2);
    EXPECT_DOUBLE_EQ(q.m_LineSpacing, 0.5);
}

TEST(TextProperties, CheckedSettersRefuseNonPositiveSizes)
{
    M p;
    // Set by hand to show that a refused size leaves both value and flag alone, while an accepted
    // one clears the flag.
    p.m_Mixed[M::kMixedSize] = true;
    EXPECT_FALSE(p.SetFontSize(0));
    EXPECT_FALSE(p.SetFontSize(-2));
    EXPECT_DOUBLE_EQ(p.m_FontSize, 1.0);
    EXPECT_TRUE(p.IsMixed(M::kMixedSize));
    EXPECT_TRUE(p.SetFontSize(2.5));
    EXPECT_FALSE(p.IsMixed(M::kMixedSize));
    EXPECT_FALSE(p.SetFontWidth(0));
    EXPECT_TRUE(p.SetTracking(-1));  // no check
}

TEST(TextProperties, AssignCopiesValuesAndFlagsButNotGlyphs)
{
    M p;
    p.m_Mixed[M::kMixedRotate] = true;
    p.SetTracking(1.5);
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('x'));
    p.AddGlyph(g.get());
    M q;
    q.Assign(p);
    EXPECT_TRUE(q.IsMixed(M::kMixedRotate));
    EXPECT_FALSE(q.IsMixed(M::kMixedIndependentSkew));
    EXPECT_DOUBLE_EQ(q.m_Tracking, 1.5);
    // Only values and flags are copied, so the target does not refer to glyphs it was never given.
    EXPECT_TRUE(q.m_Glyphs.empty());
}

TEST(TextProperties, CollectingNothingClearsFlagsAndKeepsValues)
{
    M p;
    p.SetFontSize(3.0);
    p.m_Mixed[M::kMixedFont] = true;
    // With no glyph to read, the size stays 3.0 and only the flags are cleared. Going back to the
    // defaults takes Reset.
    p.Collect();
    EXPECT_FALSE(p.IsMixed(M::kMixedFont));
    EXPECT_DOUBLE_EQ(p.m_FontSize, 3.0);
    p.Reset();
    EXPECT_DOUBLE_EQ(p.m_FontSize, 1.0);
}
