#pragma once
// A horizontal band of a drawing area at sub-pixel vertical resolution: one real-valued line
// per sub-scan line; shapes are scanned into it one after another.

#include <cstdint>

class RealLigne;
class Shape;

class LigneBand {
public:
    LigneBand(int startY, int endY, int unitSpan, int linesPerSpan);
    ~LigneBand();
    LigneBand(const LigneBand&) = delete;
    LigneBand& operator=(const LigneBand&) = delete;

    // False when the band was refused (too many lines to hold, see Refusal): it has no lines.
    bool Valid() const { return lines != nullptr; }
    const char* Refusal() const { return m_refusal; }
    void Clear();
    // False when the shape was refused (RasterRefusal says why) and nothing was added.
    bool Scan(Shape& shape);
    void BuildRuns();
    void CapValues();
    double Spacing() const { return static_cast<double>(unitSpan) / linesPerSpan; }

    static constexpr int kMaxLines = 1 << 20;

    int32_t startY = 0;
    int32_t endY = 1;
    int32_t unitSpan = 1;
    int32_t linesPerSpan = 1;
    int32_t touchedFirst = 0;
    int32_t touchedEnd = 0;
    int32_t lineCount = 0;
    RealLigne** lines = nullptr;

private:
    RealLigne* m_spare = nullptr;
    const char* m_refusal = nullptr;
};
