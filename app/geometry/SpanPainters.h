#pragma once
// Painters of one horizontal span of a pixel row with a coverage linear in x, for four
// source kinds: a solid colour, a linear gradient, a radial gradient and client callbacks.

#include <cstdint>

struct SpanTarget {
    int32_t firstPixel = 0;
    int32_t endPixel = 0;
    int32_t originX = 0;
    int32_t rowY = 0;
    uint32_t* row = nullptr;
};

struct PaintColor {
    uint32_t opaquePixel = 0xFF000000u;
    uint16_t unused = 0;
    uint16_t red = 0, green = 0, blue = 0;
    double opacity = 1.0;
};

struct PaintGradientStop {
    double position = 0.0;
    double alpha = 255.0, red = 0.0, green = 0.0, blue = 0.0;
    double inverseSpan = 0.0;
};

inline constexpr int kMaxGradientStops = 16;

struct PaintLinearGradient {
    int32_t spread = 0;
    double xStep = 0.0;
    double yStep = 0.0;
    double offset = 0.0;
    int32_t stopCount = 0;
    PaintGradientStop stops[kMaxGradientStops];
};

struct PaintRadialGradient {
    int32_t spread = 0;
    double centreX = 0.0, centreY = 0.0;
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0;
    int32_t stopCount = 0;
    PaintGradientStop stops[kMaxGradientStops];
};

struct PaintCallbacks {
    double alphaScale = 255.0;
    double red = 0.0, green = 0.0, blue = 0.0;
    void (*beginCallback)(int x, int y, PaintCallbacks* source) = nullptr;
    void (*pixelCallback)(PaintCallbacks* source) = nullptr;
    void* unused = nullptr;
    void (*spanCallback)(int pixelOffset, PaintCallbacks* source) = nullptr;
    void (*rowCallback)(int rowIndex, PaintCallbacks* source) = nullptr;
};

void PaintSpan(SpanTarget& target, const PaintColor& source, int start, int end, double startCoverage,
               double endCoverage);
void PaintSpan(SpanTarget& target, const PaintLinearGradient& source, int start, int end, double startCoverage,
               double endCoverage);
void PaintSpan(SpanTarget& target, const PaintRadialGradient& source, int start, int end, double startCoverage,
               double endCoverage);
void PaintSpan(SpanTarget& target, PaintCallbacks& source, int start, int end, double startCoverage,
               double endCoverage);

// Builds the radial painter's square-root table once, from whichever thread comes first.
void InitRasterTables();
// Entry i of the table: sqrt(i / 16384).
double RasterSqrtTable(int i);
