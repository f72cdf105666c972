#pragma once
// How a text object's lines are justified: the record the text justification
// dialog edits and the selection compares between the selected texts.

#include <cmath>
#include <cstdint>

struct QV_TEXT_JUSTIFICATION {
    int32_t nChoice1 = 1; // 0 characters and words, 1 words, 2 character width, 3 character size
    int32_t nMode = 1;    // 0 the spacing below, 1 the longest line
    int32_t nChoice3 = 0; // 0 full, 1 left, 2 centre, 3 right (stored only)
    double fSpacing = 1.0; // inches, always greater than 0
    // Filled by the text object; carried by copies, never compared. Zero until then,
    // so that copying a fresh record reads no indeterminate values.
    int64_t nFurther[3] = {0, 0, 0};
    uint8_t bFlag = 0;

    void Copy(const QV_TEXT_JUSTIFICATION& other) { *this = other; }
    bool IsEqual(const QV_TEXT_JUSTIFICATION& other) const
    {
        return nChoice1 == other.nChoice1 && nMode == other.nMode && nChoice3 == other.nChoice3 &&
               fSpacing == other.fSpacing;
    }
    bool IsDifferent(const QV_TEXT_JUSTIFICATION& other) const { return !IsEqual(other); }
    bool operator==(const QV_TEXT_JUSTIFICATION& other) const { return IsEqual(other); }

    bool SetChoice1(int32_t value)
    {
        nChoice1 = value;
        return true;
    }
    bool SetMode(int32_t value)
    {
        nMode = value;
        return true;
    }
    bool SetChoice3(int32_t value)
    {
        nChoice3 = value;
        return true;
    }
    // Refuses 0, negative values and anything that is not a finite number.
    bool SetSpacing(double value)
    {
        if (!std::isfinite(value) || !(value > 0))
            return false;
        fSpacing = value;
        return true;
    }
};

// The record as the text dialogs name it.
using QV_FULL_JUSTIFY = QV_TEXT_JUSTIFICATION;
