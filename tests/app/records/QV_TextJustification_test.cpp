/*
 * Pins down the text justification record: its defaults, which spacings it accepts, and which
 * members take part in comparison. The three choice setters are checked for storing what they are
 * given, while the spacing setter can refuse a value and must then leave the record alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/records/QV_TextJustification.h"

TEST(TextJustification, StartsOnItsDefaults)
{
    const QV_TEXT_JUSTIFICATION record;
    EXPECT_EQ(record.nChoice1, 1);
    EXPECT_EQ(record.nMode, 1);
    EXPECT_EQ(record.nChoice3, 0);
    EXPECT_DOUBLE_EQ(record.fSpacing, 1.0);
}

TEST(TextJustification, SpacingMustBeAFinitePositiveNumber)
{
    struct Case {
        const char* name;
        double value;
        bool taken;
    };
    const Case cases[] = {
        {"zero", 0.0, false},
        {"minus one", -1.0, false},
        {"not a number", std::nan(""), false},
        {"infinity", std::numeric_limits<double>::infinity(), false},
        {"minus infinity", -std::numeric_limits<double>::infinity(), false},
        {"a quarter inch", 0.25, true},
        {"the smallest positive", std::numeric_limits<double>::denorm_min(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_TEXT_JUSTIFICATION record;
        // 2.5 is neither the default 1.0 nor a value in the table, so a refused call that
        // overwrote or reset the spacing would show.
        record.fSpacing = 2.5;
        EXPECT_EQ(record.SetSpacing(c.value), c.taken);
        // The comparison is exact on purpose. EXPECT_DOUBLE_EQ allows a few units in the last
        // place, and would take 0.0 for the smallest positive number.
        EXPECT_EQ(record.fSpacing, c.taken ? c.value : 2.5);
    }
}

TEST(TextJustification, TheChoicesAreStoredAsGiven)
{
    QV_TEXT_JUSTIFICATION record;
    EXPECT_TRUE(record.SetChoice1(3));
    EXPECT_TRUE(record.SetMode(0));
    EXPECT_TRUE(record.SetChoice3(2));
    EXPECT_EQ(record.nChoice1, 3);
    EXPECT_EQ(record.nMode, 0);
    EXPECT_EQ(record.nChoice3, 2);
}

// The selection tells agreeing texts by this comparison: the values the text object
// keeps for itself never make two texts differ, but a copy carries them along.
TEST(TextJustification, OnlyTheFourSettingsAreCompared)
{
    QV_TEXT_JUSTIFICATION a, b;
    b.nFurther[0] = 7;
    b.nFurther[2] = -3;
    b.bFlag = 1;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsDifferent(b));

    QV_TEXT_JUSTIFICATION copy;
    copy.Copy(b);
    EXPECT_EQ(copy.nFurther[0], 7);
    EXPECT_EQ(copy.nFurther[2], -3);
    EXPECT_EQ(copy.bFlag, 1);

    struct Change {
        const char* name;
        void (*apply)(QV_TEXT_JUSTIFICATION&);
    };
    const Change changes[] = {
        {"first choice", [](QV_TEXT_JUSTIFICATION& r) { r.SetChoice1(0); }},
        {"mode", [](QV_TEXT_JUSTIFICATION& r) { r.SetMode(0); }},
        {"third choice", [](QV_TEXT_JUSTIFICATION& r) { r.SetChoice3(1); }},
        {"spacing", [](QV_TEXT_JUSTIFICATION& r) { r.SetSpacing(2.0); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        QV_TEXT_JUSTIFICATION changed;
        // Each entry moves one setting off its default, such as the mode from 1 to 0, so a
        // comparison that skipped that setting would fail here. Both directions are asked, since
        // the answer must not depend on the order.
        c.apply(changed);
        EXPECT_TRUE(a.IsDifferent(changed));
        EXPECT_TRUE(changed.IsDifferent(a));
    }
}
