// The benchmark rings as Clipper paths on the engine's 1/32 grid.
#pragma once

#include "bench/PathEngineInputs.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <vector>

namespace pathengine_inputs {

// Path i is always ring i, even when that ring is empty; areas come out 32 * 32 = 1024 times
// larger.
inline ClipperLib::Paths ClipperRings(const std::vector<Ring>& rings)
{
    ClipperLib::Paths paths;
    for (const Ring& ring : rings) {
        ClipperLib::Path p;
        for (const auto& [x, y] : ring) {
            // Rounds to the nearest step: 10.02 * 32 = 320.64 is stored as 321, where a bare cast
            // would cut it to 320.
            p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * 32)),
                           static_cast<ClipperLib::cInt>(std::llround(y * 32)));
        }
        paths.push_back(p);
    }
    return paths;
}

}  // namespace pathengine_inputs
