#pragma once
// Writers of the binary shape records and the pattern record inside them: little-endian
// whatever byte order the stream class uses.

#include <cstdint>
#include <cstring>

#include "toolkit/core/CQV_BitStream.h"

namespace mivo_binary {

// The low `bytes` bytes of v, least significant first.
inline void PutLE(CQV_BitStream& s, uint64_t v, int bytes)
{
    uint8_t b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    s.WriteBytes(b, bytes);
}

inline void PutF32(CQV_BitStream& s, double v)
{
    const float f = static_cast<float>(v);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutLE(s, bits, 4);
}

inline void PutF64(CQV_BitStream& s, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    PutLE(s, bits, 8);
}

}  // namespace mivo_binary
