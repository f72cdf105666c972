/*
 * Holds one scan line at pixel resolution as an array of borders, an array of runs, and an active
 * list threaded through the borders. Each array is a raw pointer with a count and a capacity, and
 * entries are meaningful up to the count. Runs can be taken over from three kinds of line, and
 * overloads for different paint sources send them to a span target.
 */
#pragma once
// Pixel-resolution form of a scan line: runs over whole pixel columns with real values,
// made from borders, from a real-valued line or from bit-mask sub-lines, and painted.

#include <cstdint>

class RealLigne;
class MaskLigne;
struct SpanTarget;
struct PaintColor;
struct PaintLinearGradient;
struct PaintRadialGradient;
struct PaintCallbacks;

struct IntLigneBorder {
    int32_t position = 0;
    bool isStart = false;
    double value = 0.0;
    int32_t other = -1;
    // Links are indexes, not pointers, with -1 for no neighbour, so they stay usable if the border
    // array moves.
    int32_t prevActive = -1, nextActive = -1;
};

struct IntLigneRun {
    int32_t startX = 0, endX = 0;
    double startValue = 0.0, endValue = 0.0;
};

class IntLigne {
public:
    IntLigne() = default;
    ~IntLigne();
    // A member-wise copy would leave two lines pointing at the same borders and runs arrays;
    // CopyRuns takes over another line's runs instead.
    IntLigne(const IntLigne&) = delete;
    IntLigne& operator=(const IntLigne&) = delete;

    void Clear();
    int AddEdge(int startX, int endX, double startValue, double endValue);
    // Has the signature qsort expects, hence static and on untyped pointers.
    static int CmpBord(const void* a, const void* b);
    void BuildRuns();
    double ValueAt(int x) const;
    void Activate(int index);
    void Deactivate(int index);
    int PushRun(int startX, int endX, double startValue, double endValue);
    void CopyRuns(const IntLigne& source);
    void Combine(const IntLigne& first, const IntLigne& second, int mode);
    void Dump() const;

    // Conversions to pixel runs.
    void CopyRuns(const RealLigne& source);
    void CopyRuns(const MaskLigne& source);
    void CopyRuns(int count, MaskLigne* const* sources);

    void Paint(SpanTarget& target, const PaintColor& source) const;
    void Paint(SpanTarget& target, const PaintLinearGradient& source) const;
    void Paint(SpanTarget& target, const PaintRadialGradient& source) const;
    void Paint(SpanTarget& target, PaintCallbacks& source) const;

    bool Complete() const { return !m_overflow; }

    int borderCount = 0;
    int borderCapacity = 0;
    IntLigneBorder* borders = nullptr;
    int runCount = 0;
    int runCapacity = 0;
    IntLigneRun* runs = nullptr;
    int firstActive = -1, lastActive = -1;

private:
    template <typename Source> void PaintWith(SpanTarget& target, Source& source) const;
    bool m_overflow = false;
};
