#pragma once
// Anti-aliased coverage of one pixel row as steps: each says by how much the coverage changes
// from the pixel before it; everything left of the range is folded into one offset.

#include <cstdint>

struct SpanTarget;
struct PaintColor;
struct PaintLinearGradient;
struct PaintRadialGradient;
struct PaintCallbacks;

struct AlphaStep {
    int32_t x = 0;
    double delta = 0.0;
};

class AlphaLigne {
public:
    AlphaLigne(int min, int max);
    ~AlphaLigne();
    AlphaLigne(const AlphaLigne&) = delete;
    AlphaLigne& operator=(const AlphaLigne&) = delete;

    // False when the range was refused (longer than kMaxRange); such a line takes no edge.
    bool Valid() const { return m_valid; }
    void Clear();
    int AddEdge(double startX, double startValue, double endX, double endValue, double slope);
    int AddEdgeAtX(double startX, double startValue, double endX, double endValue);
    void PushStep(int x, double delta);
    void SortSteps();
    static int CmpStep(const void* a, const void* b);
    void Paint(SpanTarget& target, const PaintColor& source) const;
    void Paint(SpanTarget& target, const PaintLinearGradient& source) const;
    void Paint(SpanTarget& target, const PaintRadialGradient& source) const;
    void Paint(SpanTarget& target, PaintCallbacks& source) const;
    void Dump() const;
    bool Complete() const { return !m_overflow; }

    static constexpr int kMaxRange = 1 << 24;

    int32_t min = 0;
    int32_t max = 1;
    AlphaStep before;
    AlphaStep after;
    AlphaStep* steps = nullptr;
    int32_t stepCount = 0;
    int32_t stepCapacity = 0;
    int32_t touchedMin = 0;
    int32_t touchedMax = 0;

private:
    // Stores the step, or folds it into before when it lies left of the range.
    void Put(int x, double delta);
    template <typename Source> void PaintWith(SpanTarget& target, Source& source) const;
    bool m_valid = true;
    bool m_overflow = false;
};
