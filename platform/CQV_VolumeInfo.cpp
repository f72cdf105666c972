/*
 * Numbers the mounted device file systems from 1 and reports their mount points and sizes.
 * FSGetVolumeInfo rereads the mount table on each call, and the class keeps just the selected
 * index, so an index can come to mean another volume after a mount or unmount. The size getters
 * build on one another: bytes, then whole kibibytes, then fractional larger units.
 */
#include "platform/CQV_VolumeInfo.h"

#include <mntent.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <set>

namespace {

// Kept apart because GetVolumeIndexes ends before a missing volume but still lists an unreadable
// one.
constexpr int kNoSuchVolume = -35;
constexpr int kVolumeUnreadable = -36;

// The mount points of file systems on devices, each device once.
std::vector<std::string> DeviceMountPoints()
{
    std::vector<std::string> points;
    FILE* mounts = setmntent("/proc/self/mounts", "r");
    if (!mounts)
        return points;
    std::set<std::string> devices;
    while (mntent* entry = getmntent(mounts)) {
        // Sources without a leading slash, such as proc or tmpfs, are skipped. A device mounted
        // twice keeps its first mount point, since the second insert reports a duplicate.
        if (!entry->mnt_fsname || entry->mnt_fsname[0] != '/' || !devices.insert(entry->mnt_fsname).second)
            continue;
        // Copied at once: getmntent reuses its buffer on the next call.
        points.emplace_back(entry->mnt_dir);
    }
    endmntent(mounts);
    return points;
}

} // namespace

int FSGetVolumeInfo(uint64_t volumeIndex, QV_VOLUME_INFO* pInfo)
{
    const std::vector<std::string> points = DeviceMountPoints();
    // Zero is refused before the subtraction below, which would wrap around in unsigned
    // arithmetic.
    if (volumeIndex == 0 || volumeIndex > points.size())
        return kNoSuchVolume;
    const std::string& point = points[volumeIndex - 1];
    struct statvfs stats {};
    if (statvfs(point.c_str(), &stats) != 0)
        return kVolumeUnreadable;
    if (pInfo) {
        // statvfs counts blocks in fragment-size units; the block size serves only when that is
        // zero.
        const uint64_t unit = stats.f_frsize ? stats.f_frsize : stats.f_bsize;
        pInfo->mountPoint = point;
        pInfo->totalBytes = uint64_t(stats.f_blocks) * unit;
        // f_bavail leaves out blocks reserved for root, so this is the space ordinary users can
        // fill.
        pInfo->freeBytes = uint64_t(stats.f_bavail) * unit;
    }
    return 0;
}

std::vector<int64_t> CQV_VolumeInfo::GetVolumeIndexes()
{
    std::vector<int64_t> indexes;
    for (int64_t index = 1;; ++index) {
        const int answer = FSGetVolumeInfo(uint64_t(index), nullptr);
        if (answer == kNoSuchVolume)
            break;
        indexes.push_back(index);
        if (answer != 0)
            break;
    }
    return indexes;
}

int64_t CQV_VolumeInfo::GetVolumeCount()
{
    return int64_t(GetVolumeIndexes().size());
}

bool CQV_VolumeInfo::SelectByIndex(int64_t index)
{
    // Checked while still signed, as a negative index would turn into a huge unsigned one.
    if (index <= 0 || FSGetVolumeInfo(uint64_t(index), nullptr) != 0)
        return false;
    m_nSelected = index;
    return true;
}

bool CQV_VolumeInfo::SelectByName(const char* pName)
{
    // A null or empty name selects the first volume.
    const std::string name = pName ? pName : "";
    for (int64_t index = 1;; ++index) {
        QV_VOLUME_INFO info;
        if (FSGetVolumeInfo(uint64_t(index), &info) != 0)
            return false;
        if (name.empty() || info.mountPoint == name) {
            m_nSelected = index;
            return true;
        }
    }
}

bool CQV_VolumeInfo::GetSizes(uint64_t* pTotal, uint64_t* pFree) const
{
    QV_VOLUME_INFO info;
    // Queried again on each call; on failure the outputs are left untouched.
    if (m_nSelected <= 0 || FSGetVolumeInfo(uint64_t(m_nSelected), &info) != 0)
        return false;
    if (pTotal)
        *pTotal = info.totalBytes;
    if (pFree)
        *pFree = info.freeBytes;
    return true;
}

bool CQV_VolumeInfo::GetSizesKB(uint64_t* pTotal, uint64_t* pFree) const
{
    uint64_t total = 0, free = 0;
    if (!GetSizes(&total, &free))
        return false;
    // Rounds down: 2047 bytes give 1.
    if (pTotal)
        *pTotal = total >> 10;
    if (pFree)
        *pFree = free >> 10;
    return true;
}

bool CQV_VolumeInfo::GetSizesScaled(double perUnit, double* pTotal, double* pFree) const
{
    uint64_t total = 0, free = 0;
    if (!GetSizesKB(&total, &free))
        return false;
    if (pTotal)
        *pTotal = double(total) / perUnit;
    if (pFree)
        *pFree = double(free) / perUnit;
    return true;
}

bool CQV_VolumeInfo::GetSizesMB(double* pTotal, double* pFree) const
{
    return GetSizesScaled(double(1 << 10), pTotal, pFree);
}

bool CQV_VolumeInfo::GetSizesGB(double* pTotal, double* pFree) const
{
    // 1 << 20 kibibytes make one unit, so 1572864 gives 1.5.
    return GetSizesScaled(double(1 << 20), pTotal, pFree);
}

std::string CQV_VolumeInfo::GetName() const
{
    QV_VOLUME_INFO info;
    if (m_nSelected <= 0 || FSGetVolumeInfo(uint64_t(m_nSelected), &info) != 0)
        return std::string();
    return info.mountPoint;
}
