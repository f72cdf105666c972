/*
 * Checks that file dates come back as local calendar fields and that a failed lookup leaves the
 * caller's date alone. A temporary file gets a known modification time, which is then read through
 * the path-based class; the class beneath it is tested for empty paths.
 */
#include "toolkit/core/CQV_File.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "toolkit/core/CQVNS_File.h"
#include "toolkit/core/CQV_Date.h"
#include "toolkit/core/CQV_Path.h"

TEST(CQV_File, ModifiedDateInLocalTime)
{
    // mkstemp replaces the X characters in place, so this must be a writable array.
    char path[] = "/tmp/qvfileXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    struct tm when {};
    // tm counts years from 1900 and months from 0, so month 4 is read back as 5.
    when.tm_year = 2023 - 1900;
    when.tm_mon = 4; // May
    when.tm_mday = 17;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 30;
    // Lets mktime work out whether summer time applies.
    when.tm_isdst = -1;
    timeval times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    ASSERT_EQ(utimes(path, times), 0);

    CQV_File file;
    EXPECT_TRUE(file.SetPath(CQV_Path(path)));
    CQV_Date date;
    ASSERT_TRUE(file.GetModifiedDate(&date));
    EXPECT_EQ(date.GetYear(), 2023);
    EXPECT_EQ(date.GetMonth(), 5);
    EXPECT_EQ(date.GetDay(), 17);
    EXPECT_EQ(date.GetHour(), 13);
    EXPECT_EQ(date.GetMinute(), 45);
    EXPECT_EQ(date.GetSecond(), 30);
    CQV_Date created;
    // utimes cannot set a creation time, so just the success is checked.
    EXPECT_TRUE(file.GetCreateDate(&created));
    unlink(path);
}

TEST(CQV_File, MissingFileLeavesTheDate)
{
    CQV_File file;
    file.SetPath(CQV_Path("/tmp/no-such-dir-qv/missing.mivo"));
    CQV_Date date;
    date.SetDate(1, 2, 2003);
    date.SetTime(4, 5, 6);
    EXPECT_FALSE(file.GetModifiedDate(&date));
    EXPECT_FALSE(file.GetCreateDate(&date));
    EXPECT_EQ(date.GetYear(), 2003);
    EXPECT_EQ(date.GetSecond(), 6);
}

TEST(CQVNS_File, EmptyPathKeepsTheEarlierOne)
{
    CQVNS_File impl;
    impl.SetPath("/");
    // An empty path is ignored, so the lookup still finds "/".
    impl.SetPath("");
    CQV_Date date;
    EXPECT_TRUE(impl.GetModifiedDate(&date));
    CQVNS_File none;
    EXPECT_FALSE(none.GetModifiedDate(&date));
}
