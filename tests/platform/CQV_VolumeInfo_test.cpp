/*
 * Checks the volume list against two independent readings of the same machine: the mount table for
 * the count and statvfs for the size. Volumes are numbered from 1, and a selection of 0 means
 * none, in which state sizes and name are refused or empty.
 */
#include "platform/CQV_VolumeInfo.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <string>

namespace {

// The mounted device file systems as df counts them, each device once.
int64_t DfDeviceCount()
{
    FILE* pipe = popen("/usr/bin/python3 -c \"\nseen=set()\nfor l in open('/proc/self/mounts'):\n"
                       "    d=l.split()[0]\n    if d.startswith('/') and d not in seen: seen.add(d)\nprint(len(seen))\"",
                       "r");
    if (!pipe)
        return -1;
    long long n = -1;
    // Without a number to read the result is -1, which no real count equals, so the comparison
    // fails instead of passing by chance.
    if (std::fscanf(pipe, "%lld", &n) != 1)
        n = -1;
    pclose(pipe);
    return n;
}

} // namespace

TEST(VolumeInfo, CountsIndexesSizesAndNames)
{
    const int64_t count = CQV_VolumeInfo::GetVolumeCount();
    EXPECT_EQ(count, DfDeviceCount());
    const std::vector<int64_t> indexes = CQV_VolumeInfo::GetVolumeIndexes();
    ASSERT_EQ(int64_t(indexes.size()), count);
    for (size_t i = 0; i < indexes.size(); ++i)
        EXPECT_EQ(indexes[i], int64_t(i + 1));
    CQV_VolumeInfo none;
    EXPECT_EQ(none.m_nSelected, 0);
    EXPECT_FALSE(none.GetSizes(nullptr, nullptr));
    EXPECT_TRUE(none.GetName().empty());
    // One past the last index is refused and leaves the selection alone.
    EXPECT_FALSE(none.SelectByIndex(count + 1));
    EXPECT_EQ(none.m_nSelected, 0);
    if (count == 0)
        return;
    CQV_VolumeInfo first;
    ASSERT_TRUE(first.SelectByIndex(1));
    const std::string name = first.GetName();
    ASSERT_FALSE(name.empty());
    uint64_t total = 0, free = 0;
    ASSERT_TRUE(first.GetSizes(&total, &free));
    struct statvfs stats {};
    ASSERT_EQ(statvfs(name.c_str(), &stats), 0);
    EXPECT_EQ(total, uint64_t(stats.f_blocks) * (stats.f_frsize ? stats.f_frsize : stats.f_bsize));
    uint64_t totalKB = 0;
    ASSERT_TRUE(first.GetSizesKB(&totalKB, nullptr));
    EXPECT_EQ(totalKB, total >> 10);
    double totalGB = 0, freeGB = 0;
    ASSERT_TRUE(first.GetSizesGB(&totalGB, &freeGB));
    // The size is cut to whole KB before the division: 1610612736 bytes are 1572864 KB, which
    // gives 1.5.
    EXPECT_DOUBLE_EQ(totalGB, double(total >> 10) / double(1 << 20));
    // Selection by name finds the same volume; an empty name the first.
    CQV_VolumeInfo byName;
    ASSERT_TRUE(byName.SelectByName(name.c_str()));
    EXPECT_EQ(byName.m_nSelected, 1);
    ASSERT_TRUE(byName.SelectByName(""));
    EXPECT_EQ(byName.m_nSelected, 1);
    // An unknown name also keeps the earlier selection.
    EXPECT_FALSE(byName.SelectByName("/no/such/volume"));
    EXPECT_EQ(byName.m_nSelected, 1);
}
