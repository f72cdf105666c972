/*
 * Checks that restoring defaults spares the crop while a full reset clears it, and that
 * range-checked setters answer false and leave the stored value alone.
 */
#include "app/trace/CQV_TraceBitmapSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(TraceBitmapSettings, DefaultsKeepCropAndResetClearsIt)
{
    CQV_TraceBitmapSettings s;
    EXPECT_EQ(s.nTurnPolicy, 4);
    EXPECT_EQ(s.nSpeckleSize, 2);
    EXPECT_TRUE(s.bColorEnabled[255]);
    s.rcCrop = CQV_Rect<long>(1, 2, 3, 4);
    s.nSpeckleSize = 9;
    s.bColorEnabled[7] = false;
    s.SetDefaults();
    // The third rectangle argument is the right edge, so 3 means the crop outlived SetDefaults.
    EXPECT_EQ(s.rcCrop.right, 3);
    EXPECT_EQ(s.nSpeckleSize, 2);
    EXPECT_TRUE(s.bColorEnabled[7]);
    s.Reset();
    EXPECT_EQ(s.rcCrop.right, 0);
}

TEST(TraceBitmapSettings, SettersRefuseOutOfRange)
{
    CQV_TraceBitmapSettings s;
    // The setters run in list order on the one object while this table is built; the loop only
    // compares their stored answers.
    struct Case {
        const char* name;
        bool ok;
        bool expect;
    } cases[] = {
        {"HighPass30", s.SetHighPassRadius(30), true},   {"HighPass31", s.SetHighPassRadius(31), false},
        {"LowPass31", s.SetLowPassRadius(31), false},    {"Threshold255", s.SetThreshold255(255), true},
        {"Threshold256", s.SetThreshold255(256), false}, {"Corner100", s.SetCornerPercent(100), true},
        {"Corner101", s.SetCornerPercent(101), false},   {"Speckle101", s.SetSpeckleSize(101), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ok, c.expect) << c.name;
    // The refused 31 came after 30, so 30 here shows that a refusal stores nothing.
    EXPECT_EQ(s.nHighPassRadius, 30);
    EXPECT_EQ(s.GetThreshold255(), 255);
    EXPECT_EQ(s.GetCornerPercent(), 100);
    // Set directly, a threshold of 1.0 reads back as 75, not 100: the percentage is scaled.
    s.fCornerThreshold = 1.0;
    EXPECT_EQ(s.GetCornerPercent(), 75);
}

}  // namespace
