/*
 * Checks how a date moves between absolute seconds, time_t, parsed text and separate calendar
 * fields. The fixture sets the process to UTC for each test, because the expected fields and
 * time_t values depend on the zone. Setters fill the fields, and a shared helper then compares
 * year to second. Several checks load marker values first, to show which fields a failed or
 * partial call leaves alone.
 */
#include "toolkit/core/CQV_Date.h"
#include "toolkit/core/CQV_String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Pins the zone so that broken-down times are known.
class DateTest : public ::testing::Test
{
protected:
    // The old value is copied before setenv, since the pointer from getenv may no longer be valid
    // afterwards.
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        m_HadTz = old != nullptr;
        if (m_HadTz)
            m_OldTz = old;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again, so the change takes effect at once.
        tzset();
    }
    void TearDown() override
    {
        // A variable that was unset is removed again, which differs from setting it to an empty
        // string.
        if (m_HadTz)
            setenv("TZ", m_OldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    bool m_HadTz = false;
    std::string m_OldTz;
};

// Takes the year first, while Set and SetDate take month, day, year. Mixing up the two orders
// still compiles, as they are all plain numbers.
void ExpectFields(const CQV_Date& date, long year, long month, long day, long hour, long minute, long second)
{
    EXPECT_EQ(date.GetYear(), year);
    EXPECT_EQ(date.GetMonth(), month);
    EXPECT_EQ(date.GetDay(), day);
    EXPECT_EQ(date.GetHour(), hour);
    EXPECT_EQ(date.GetMinute(), minute);
    EXPECT_EQ(date.GetSecond(), second);
}

} // namespace

TEST_F(DateTest, NewDateHoldsTheCurrentTime)
{
    // The clock may tick while the date is built, so the held time is compared with readings on
    // both sides.
    const time_t before = time(nullptr);
    CQV_Date date;
    const time_t after = time(nullptr);
    const time_t held = date.GetTimeT();
    EXPECT_GE(held, before);
    EXPECT_LE(held, after);
    // The absolute time can carry a fraction that time_t lacks, hence the tolerance of one second.
    EXPECT_NEAR(date.GetAbsoluteTime() + QV_ABSOLUTE_TIME_OFFSET, static_cast<double>(held), 1.0);
}

TEST_F(DateTest, AbsoluteTimeCountsFrom2001)
{
    CQV_Date date;
    date.SetAbsoluteTime(0.0);
    ExpectFields(date, 2001, 1, 1, 0, 0, 0);
    // 2018-03-14 15:09:26.75 UTC; the fraction of a second is dropped.
    const double t = 1521040166.75 - QV_ABSOLUTE_TIME_OFFSET;
    date.SetAbsoluteTime(t);
    ExpectFields(date, 2018, 3, 14, 15, 9, 26);
    // GetSecond reports 26, but the Gregorian form keeps the fraction.
    EXPECT_DOUBLE_EQ(date.GetGregorianDate().second, 26.75);
    EXPECT_EQ(date.GetShortYear(), 18);
}

TEST_F(DateTest, ParseDateTime)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool result;
        long year, month, day, hour, minute, second;
    };
    // Parsing stores fields as it goes, so a failure can leave a mix: "2018/03/14" sets the year
    // and then stops at the separator. The time is stored as a whole, so a text ending after the
    // hour leaves 1:02:03 in place.
    const Case cases[] = {
        {"full", "2018-03-14 15:09:26", true, 2018, 3, 14, 15, 9, 26},
        {"two blanks", "2018-03-14  15:09:26", true, 2018, 3, 14, 15, 9, 26},
        {"no blank", "2018-03-1415:09:26", true, 2018, 3, 14, 15, 9, 26},
        {"ends after the day", "2018-03-14", false, 2018, 3, 14, 1, 2, 3},
        {"ends in blanks", "2018-03-14   ", false, 2018, 3, 14, 1, 2, 3},
        {"wrong separator", "2018/03/14 15:09:26", false, 2018, 9, 9, 1, 2, 3},
        {"too short", "2018", false, 9, 9, 9, 1, 2, 3},
        {"minute missing", "2018-03-14 15", false, 2018, 3, 14, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_Date date;
        // Markers for month, day, year and time; the fields still holding them after parsing were
        // not written.
        date.Set(9, 9, 9, 1, 2, 3);
        EXPECT_EQ(date.ParseDateTime(CQV_String(c.text)), c.result);
        ExpectFields(date, c.year, c.month, c.day, c.hour, c.minute, c.second);
    }
}

TEST_F(DateTest, SetFromColonText)
{
    CQV_Date date;
    date.SetFromColonText("2018:3:14:15:9:26");
    ExpectFields(date, 2018, 3, 14, 15, 9, 26);
    // Parts missing at the end become 0 and do not keep their earlier values.
    date.SetFromColonText("2018:3");
    ExpectFields(date, 2018, 3, 0, 0, 0, 0);
    // The empty part between two colons is skipped, so 3 is still the month, and a seventh number
    // is ignored.
    date.SetFromColonText("2018::3:7:1:2:3:99");
    ExpectFields(date, 2018, 3, 7, 1, 2, 3);
}

TEST_F(DateTest, MonthNames)
{
    CQV_Date date;
    char buffer[16];
    date.SetDate(3, 1, 2020);
    date.GetMonthName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "March");
    date.GetMonthAbbreviation(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Mar");
    // Both neighbours of the range 1 to 12 leave the caller's buffer as it was.
    for (long month : {0L, 13L}) {
        std::strcpy(buffer, "untouched");
        date.SetDate(month, 1, 2020);
        date.GetMonthName(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "untouched");
        date.GetMonthAbbreviation(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "untouched");
    }
}

TEST_F(DateTest, FieldSettersLeaveTheWeekOfYear)
{
    CQV_Date date;
    // Monday 2018-01-01 is in ISO week 1; 2016-01-01 (a Friday) in week 53.
    date.SetAbsoluteTime(1514764800.0 - QV_ABSOLUTE_TIME_OFFSET);
    EXPECT_EQ(date.GetWeekOfYear(), 1);
    // The week is set along with the absolute time and not worked out again here, so it stays 1
    // for a day in June.
    date.SetDate(6, 15, 2018);
    EXPECT_EQ(date.GetWeekOfYear(), 1);
    date.SetAbsoluteTime(1451606400.0 - QV_ABSOLUTE_TIME_OFFSET);
    EXPECT_EQ(date.GetWeekOfYear(), 53);
}

TEST_F(DateTest, TimeTRoundTrip)
{
    CQV_Date date;
    date.Set(3, 14, 2018, 15, 9, 26);
    const time_t t = date.GetTimeT();
    EXPECT_EQ(t, 1521040166);
    CQV_Date other;
    ASSERT_TRUE(other.SetFromTimeT(t));
    ExpectFields(other, 2018, 3, 14, 15, 9, 26);
}

TEST_F(DateTest, CopyFieldsCutsToStoredWidths)
{
    CQV_Date source;
    // The wide values survive Set, but CopyFields keeps 16 bits of the year and 8 of the second:
    // 70000 becomes 4464 and 300 becomes 44.
    source.Set(3, 14, 70000, 15, 9, 300);
    CQV_Date copy;
    copy.CopyFields(source);
    EXPECT_EQ(copy.GetYear(), 70000 % 65536);
    EXPECT_EQ(copy.GetSecond(), 300 % 256);
    EXPECT_EQ(copy.GetMonth(), 3);
}
