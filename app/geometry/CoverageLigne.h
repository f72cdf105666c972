#pragma once
// Where a scan line is inside a shape, without values: intervals merged into disjoint runs.

#include <cstdint>

struct CoverageLigneBorder {
    double position = 0.0;
    bool isStart = false;
    int32_t other = -1;
    int32_t formerIndex = -1;
    int32_t newIndex = -1;
};

struct CoverageLigneRun {
    double startX = 0.0, endX = 0.0;
};

class CoverageLigne {
public:
    CoverageLigne() = default;
    ~CoverageLigne();
    CoverageLigne(const CoverageLigne&) = delete;
    CoverageLigne& operator=(const CoverageLigne&) = delete;

    void Clear();
    // Bounds that are not numbers are refused like an empty interval.
    int AddInterval(double startX, double endX);
    static int CmpBord(const void* a, const void* b);
    void BuildRuns(double tolerance);
    int PushRun(double startX, double endX, double tolerance);
    void CopyRuns(const CoverageLigne& source);
    void Combine(const CoverageLigne& first, const CoverageLigne& second, int mode, double tolerance);
    void Dump() const;
    bool Complete() const { return !m_overflow; }

    int borderCount = 0;
    int borderCapacity = 0;
    CoverageLigneBorder* borders = nullptr;
    int runCount = 0;
    int runCapacity = 0;
    CoverageLigneRun* runs = nullptr;

private:
    bool m_overflow = false;
};
