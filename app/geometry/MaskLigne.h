#pragma once
// Coverage of one scan line at sub-pixel resolution as two bit sets: sub-samples wholly
// inside (full) and sub-samples an interval only touches (partial).

#include <cstdint>

class MaskLigne {
public:
    MaskLigne(int min, int max, double width);
    ~MaskLigne();
    MaskLigne(const MaskLigne&) = delete;
    MaskLigne& operator=(const MaskLigne&) = delete;

    // False when the range was refused (too long to hold); such a line marks nothing.
    bool Valid() const { return fullBits != nullptr; }
    void Clear();
    void AddInterval(double startX, double endX, bool full);
    void Dump() const;

    int32_t min = 0;
    int32_t max = 1;
    int32_t firstBit = 0;
    int32_t endBit = 0;
    int32_t wordCount = 0;
    uint32_t* fullBits = nullptr;
    uint32_t* partialBits = nullptr;
    int32_t touchedMin = 0;
    int32_t touchedMax = 0;
    double width = 0.25;
    double inverseWidth = 4.0;

    // Longest range a line takes, in pixels.
    static constexpr int kMaxRange = 1 << 24;
};
