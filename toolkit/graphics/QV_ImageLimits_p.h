#pragma once
// The size cap every picture decoder applies to dimensions read from a file header,
// and the most a compressed stream can expand, to check a size against the data.

#include <cstdint>

// Largest picture the decoders accept, in pixels; larger headers are refused, not allocated.
constexpr uint64_t kQV_DecodeMaxPixels = uint64_t(1) << 28;

// Most bytes a decoder may allocate for one picture (its pixels and its own
// whole-picture buffers): a header small enough in pixels can still ask for more.
constexpr uint64_t kQV_DecodeMaxBytes = uint64_t(1) << 30;

// Deflate (PNG) never expands its input more than 1032 times.
constexpr uint64_t kQV_DeflateMaxRatio = 1032;

// A GIF LZW code takes at least 3 bits and gives at most 4096 pixels.
constexpr uint64_t kQV_GifMaxPixelsPerByte = 4096 * 8 / 3 + 1;

// True for a picture size a decoder may allocate.
inline bool QV_DecodeSizeAllowed(uint64_t nWidth, uint64_t nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= kQV_DecodeMaxPixels && nWidth * nHeight <= kQV_DecodeMaxPixels;
}

// True when rows of nRowBytes (plus the filter byte) x nHeight can come out of
// nDataBytes of deflated data.
inline bool QV_PngRowsFitData(uint64_t nRowBytes, uint64_t nHeight, uint64_t nDataBytes)
{
    return (nRowBytes + 1) * nHeight / kQV_DeflateMaxRatio <= nDataBytes;
}
