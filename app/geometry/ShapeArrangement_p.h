// Exact arrangement of grid segments (snap rounding), the safety net of the sweeps: a request
// the sweep cannot finish cleanly is rerun through it so a user's shape is not lost.
#pragma once

#include <atomic>

class Shape;

class ShapeArrangement {
public:
    // mode: 0 normalise with fillRule/invert, 1 boolean with operation fillRule.
    static int Run(Shape* result, Shape* const* sources, int sourceCount, const bool* reversed, int mode,
                   int fillRule, bool invert, bool backRefs);

    // Also used by the sweep, so both refuse the same sources and keep the same edges.
    // False when a point is not finite or too far out for exact grid products.
    static bool Sweepable(const Shape* s);
    // 1 keeps the edge, -1 keeps it flipped, 0 drops it.
    static int Select(int mode, int rule, bool invert, int wl, int wr);
};

// How many requests the sweep handed to the arrangement (tests watch it).
extern std::atomic<int> g_ShapeSweepFallbacks;
