/*
 * Checks a Silhouette record as its constructor leaves it, with a TestCutter as its owner. One
 * test sets it beside a plain CQV_MivoCutterSettings to show which options the derived class
 * changes. The other reads the marks set held inside the record, alters it and resets it. In both,
 * the model is declared before the records, so it outlives the pointer they keep to it.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "TestCutter_p.h"

#include <gtest/gtest.h>

TEST(CQV_MivoCutterSettings_Silhouette, FeatureBitsAndBladeList)
{
    TestCutter model;
    CQV_MivoCutter* cutter = &model;
    // Owner and key are the same for both records, so any difference comes from the class alone.
    CQV_MivoCutterSettings base(cutter, "Silhouette");
    EXPECT_EQ(base.m_DialogOptions, 0u);
    EXPECT_TRUE(base.m_bBladeListSizes);
    EXPECT_TRUE(base.m_bBladeListHolders);

    CQV_MivoCutterSettings_Silhouette settings(cutter, "Silhouette");
    EXPECT_EQ(settings.m_DialogOptions, 0x5u);
    EXPECT_FALSE(settings.m_bBladeListSizes);
    EXPECT_FALSE(settings.m_bBladeListHolders);
    EXPECT_EQ(settings.GetOwner(), cutter);
    EXPECT_STREQ(settings.GetModelKey().GetString(), "Silhouette");
    EXPECT_STREQ(settings.GetBladePresetFileName().GetString(), "Blade_Silhouette.xml");
    EXPECT_STREQ(settings.GetMaterialPresetFileName().GetString(), "Cut_Silhouette.xml");
}

TEST(CQV_MivoCutterSettings_Silhouette, MarksHoldTheFamilyDefaults)
{
    TestCutter model;
    CQV_MivoCutter* cutter = &model;
    CQV_MivoCutterSettings_Silhouette settings(cutter, "Silhouette");
    const CQV_MivoRegMarksSilhouette& marks = settings.m_RegMarks;
    EXPECT_EQ(marks.m_pCutter, cutter);
    EXPECT_DOUBLE_EQ(marks.m_fThickness, 0.5);
    EXPECT_DOUBLE_EQ(marks.m_fSize, 20.0);
    EXPECT_DOUBLE_EQ(marks.m_fOffset, 0.25);
    EXPECT_DOUBLE_EQ(marks.m_fMarginLeft, 0.625);
    EXPECT_DOUBLE_EQ(marks.m_fMarginBottom, 0.625);
    EXPECT_FALSE(marks.m_bSegmentMarks);

    CQV_MivoRegMarksBase plain(cutter);
    EXPECT_DOUBLE_EQ(plain.m_fThickness, 0.25);

    // A changed set goes back to the family's values, not the base's.
    settings.m_RegMarks.m_fThickness = 2.0;
    settings.m_RegMarks.m_fMarginTop = 1.5;
    settings.m_RegMarks.m_bSegmentMarks = true;
    // 2.0 is neither the family's 0.5 nor the base's 0.25, so the check tells which defaults the
    // reset applied.
    settings.m_RegMarks.ResetDefaults();
    EXPECT_DOUBLE_EQ(settings.m_RegMarks.m_fThickness, 0.5);
    EXPECT_DOUBLE_EQ(settings.m_RegMarks.m_fMarginTop, 0.625);
    EXPECT_FALSE(settings.m_RegMarks.m_bSegmentMarks);
}
