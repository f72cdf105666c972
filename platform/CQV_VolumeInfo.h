#pragma once
// The mounted volumes of the system by their 1-based index: the file systems on
// devices, each device once, in mount order; their names (mount points) and sizes.

#include <cstdint>
#include <string>
#include <vector>

// What a volume query answers.
struct QV_VOLUME_INFO {
    std::string mountPoint;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};

// 0 with the volume at the 1-based index, -35 when there is no such volume, -36 when
// its sizes cannot be read. getmntent and statvfs stand behind it.
int FSGetVolumeInfo(uint64_t volumeIndex, QV_VOLUME_INFO* pInfo);

class CQV_VolumeInfo {
public:
    CQV_VolumeInfo() = default;

    // How many volumes answer, counting from index 1 until one is missing; an index
    // whose query fails otherwise is counted as the last.
    static int64_t GetVolumeCount();
    static std::vector<int64_t> GetVolumeIndexes();

    // Selects a volume; false (the selection unchanged) when it does not answer.
    bool SelectByIndex(int64_t index);
    bool SelectByName(const char* pName);
    // Total and free bytes of the selected volume; either output may be null.
    bool GetSizes(uint64_t* pTotal, uint64_t* pFree) const;
    bool GetSizesKB(uint64_t* pTotal, uint64_t* pFree) const;
    bool GetSizesMB(double* pTotal, double* pFree) const;
    bool GetSizesGB(double* pTotal, double* pFree) const;
    // The selected volume's name; empty when the query fails.
    std::string GetName() const;

    std::string m_Text;         // kept with the record, not read
    int64_t m_nSelected = 0;    // 0: none

private:
    // The sizes in kibibytes divided by the number of them per unit.
    bool GetSizesScaled(double perUnit, double* pTotal, double* pFree) const;
};
