#pragma once
// Coverage of one scan line with real x positions: pairs of borders between which an edge
// adds a value linear in x, swept into runs; the runs combine, clamp and split.

#include <cstdint>

class IntLigne;

struct RealLigneBorder {
    double position = 0.0;
    bool isStart = false;
    double value = 0.0;
    double slope = 0.0;
    int32_t other = -1;
    int32_t prevActive = -1, nextActive = -1;
    int32_t prevSorted = -1, nextSorted = -1;
    int32_t pendingSlot = -1;
    int32_t pendingIndex = -1;
};

struct RealLigneRun {
    double startX = 0.0, endX = 0.0;
    double startValue = 0.0, endValue = 0.0;
    double slope = 0.0;
};

class RealLigne {
public:
    RealLigne() = default;
    ~RealLigne();
    RealLigne(const RealLigne&) = delete;
    RealLigne& operator=(const RealLigne&) = delete;

    void Clear();
    int AddEdge(int guess, double startX, double startValue, double endX, double endValue);
    int AddEdgeWithSlope(int guess, double startX, double startValue, double endX, double endValue, double slope);
    int AddEdgeWithSlopeEndFirst(int guess, double startX, double startValue, double endX, double endValue,
                                 double slope);
    int AppendEdge(double startX, double startValue, double endX, double endValue, double slope);
    void InsertSorted(int index, int guess);
    void BuildRuns();
    double ValueAt(int pendingCount, double x) const;
    int PushRun(double startX, double endX, double startValue, double endValue, double slope);
    int PushRun(double startX, double endX, double startValue, double endValue);
    void CopyRuns(const RealLigne& source);
    void CopyRuns(const IntLigne& source);
    void Activate(int index);
    void Deactivate(int index);
    void Dump() const;

    // Run operations; the result is this line, which must differ from the inputs.
    void Combine(const RealLigne& first, const RealLigne& second, int mode);
    void ClampMax(const RealLigne& source, double threshold, bool keepSaturated);
    void ClampMin(const RealLigne& source, double threshold, bool keepSaturated);
    void SplitByValue(const RealLigne& source, double threshold, RealLigne* upper);
    void ThresholdMask(const RealLigne& source, double threshold);

    // False once a growth of the arrays was refused (the line then lost pairs or runs).
    bool Complete() const { return !m_overflow; }

    int borderCount = 0;
    int borderCapacity = 0;
    RealLigneBorder* borders = nullptr;
    int runCount = 0;
    int runCapacity = 0;
    RealLigneRun* runs = nullptr;
    int firstActive = -1, lastActive = -1;
    int firstSorted = -1, lastSorted = -1;

private:
    int AddPair(double startX, double startValue, double endX, double endValue, double slope);
    bool BelongsBefore(int b, int n) const;
    void LinkBefore(int n, int at);
    void LinkAfter(int n, int at);
    void WalkRight(int n, int from);
    void ClampImpl(const RealLigne& source, double threshold, bool keepSaturated, bool above, bool maskOnly);
    bool m_overflow = false;
};
