#pragma once
// The drawing flags that object drawing and image drawing both read.

#include <cstdint>

namespace mivo_draw_flags {

constexpr uint64_t kStroke = 0x1, kFill = 0x2, kFillOverride = 0x8, kStrokeOverride = 0x10, kDimmed = 0x20,
                   kNodes = 0x40, kSmallMarkers = 0x80, kOutline = 0x200, kKeepRhinestones = 0x400,
                   kHairline = 0x1000, kCutColours = 0x2000, kShowUnstroked = 0x4000, kIncludeHidden = 0x10000,
                   kNoCompanions = 0x20000, kNoPenHalo = 0x40000, kSkipScore = 0x80000, kPathOnly = 0x100000,
                   kSelectedOnly = 0x200000, kUnselectedOnly = 0x400000, kGrey = 0x1000000;
// Images read the bit that shapes take for skipping score lines as "draw at full resolution".
constexpr uint64_t kFullResolution = 0x80000;

} // namespace mivo_draw_flags
