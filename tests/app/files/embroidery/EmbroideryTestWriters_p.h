#pragma once
// Small writers of JEF, SEW, XXX, HUS and VIP files for the tests and the fuzz
// seeds: the header fields the readers use, colours, then the stitch data.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mivora_embroidery_test {

inline void PutLe16(std::vector<uint8_t>& v, uint32_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
inline void PutLe32(std::vector<uint8_t>& v, uint32_t x)
{
    v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}
inline void PutAt32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    if (v.size() < at + 4)
        v.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

// JEF: colour numbers at 116, then byte pairs (0x80 escapes) ending with 0x80 0x10.
inline std::vector<uint8_t> MakeJef(const std::vector<uint32_t>& colours, const std::vector<uint8_t>& stitches)
{
    std::vector<uint8_t> v(116, 0);
    PutAt32(v, 0, uint32_t(116 + 4 * colours.size()));
    PutAt32(v, 24, uint32_t(colours.size()));
    for (uint32_t c : colours)
        PutLe32(v, c);
    v.insert(v.end(), stitches.begin(), stitches.end());
    v.insert(v.end(), {0x80, 0x10});
    return v;
}

// SEW: the colour count and thread numbers, stitches from 7544 on.
inline std::vector<uint8_t> MakeSew(const std::vector<uint16_t>& colours, const std::vector<uint8_t>& stitches)
{
    std::vector<uint8_t> v;
    PutLe16(v, uint32_t(colours.size()));
    for (uint16_t c : colours)
        PutLe16(v, c);
    v.resize(0x1D78, 0);
    v.insert(v.end(), stitches.begin(), stitches.end());
    v.insert(v.end(), {0x80, 0x10});
    return v;
}

// XXX: stitches from 256 to E, the colour records (0, r, g, b) at E + 6.
inline std::vector<uint8_t> MakeXxx(const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& stitches)
{
    std::vector<uint8_t> v(0x100, 0);
    v[0x27] = uint8_t(rgb.size());
    v[0x28] = uint8_t(rgb.size() >> 8);
    v.insert(v.end(), stitches.begin(), stitches.end());
    const uint32_t end = uint32_t(v.size());
    PutAt32(v, 0xFC, end);
    v.resize(end + 6, 0);
    for (uint32_t c : rgb)
        v.insert(v.end(), {0, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    return v;
}

// Bits, most significant first.
struct HusBitWriter {
    std::vector<uint8_t> bytes;
    int used = 8;
    void Put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            if ((value >> i) & 1)
                bytes.back() |= uint8_t(0x80 >> used);
            ++used;
        }
    }
};

// A compressed stream of literals only: per block of up to 65535 bytes, a one-symbol
// code-length code, 256 literal codes of 8 bits (each the byte itself) and a
// one-symbol distance code.
inline std::vector<uint8_t> HusCompressLiterals(const std::vector<uint8_t>& plain)
{
    HusBitWriter w;
    for (size_t at = 0; at < plain.size();) {
        const size_t n = std::min<size_t>(65535, plain.size() - at);
        w.Put(uint32_t(n), 16);
        w.Put(0, 5), w.Put(10, 5); // every code length read is 10 - 2 = 8
        w.Put(256, 9);
        w.Put(0, 5), w.Put(0, 5);
        for (size_t i = 0; i < n; ++i)
            w.Put(plain[at + i], 8);
        at += n;
    }
    w.Put(0, 16); // padding
    return w.bytes;
}

struct HusStitch {
    uint8_t attribute;
    int8_t dx, dy;
};

// HUS (vip false): thread numbers of the 29-colour chart. VIP: RGB colours.
inline std::vector<uint8_t> MakeHus(bool vip, const std::vector<uint32_t>& colours,
                                    const std::vector<HusStitch>& stitches)
{
    std::vector<uint8_t> v(42, 0);
    PutAt32(v, 4, uint32_t(stitches.size()));
    PutAt32(v, 8, uint32_t(colours.size()));
    if (vip) {
        PutLe32(v, 0);
        uint8_t previous = 0;
        for (uint32_t c : colours) {
            const uint8_t plain[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0};
            for (uint8_t p : plain) {
                previous = uint8_t(p ^ previous);
                v.push_back(previous);
            }
        }
    } else {
        for (uint32_t c : colours)
            PutLe16(v, c);
    }
    std::vector<uint8_t> a, x, y;
    for (const HusStitch& s : stitches) {
        a.push_back(s.attribute);
        x.push_back(uint8_t(s.dx));
        y.push_back(uint8_t(s.dy));
    }
    const std::vector<uint8_t> ca = HusCompressLiterals(a), cx = HusCompressLiterals(x), cy = HusCompressLiterals(y);
    PutAt32(v, 20, uint32_t(v.size()));
    PutAt32(v, 24, uint32_t(v.size() + ca.size()));
    PutAt32(v, 28, uint32_t(v.size() + ca.size() + cx.size()));
    v.insert(v.end(), ca.begin(), ca.end());
    v.insert(v.end(), cx.begin(), cx.end());
    v.insert(v.end(), cy.begin(), cy.end());
    return v;
}

} // namespace mivora_embroidery_test
