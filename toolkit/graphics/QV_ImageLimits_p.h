#pragma once
// The size cap every picture decoder applies to dimensions read from a file header.

#include <cstdint>

// Largest picture the decoders accept, in pixels; larger headers are refused, not allocated.
constexpr uint64_t kQV_DecodeMaxPixels = uint64_t(1) << 28;
