/*
 * Appends binary records to one string, which Data hands out at the end. Most calls go through
 * Head, which writes four bytes for id, group, type and count, and then add their payload;
 * returning the writer lets calls be chained. Nothing checks the order or completeness of the
 * records, so a test can also build broken files and must itself put the calls in a valid order.
 */
#pragma once
// Plotter design files made in the tests, from the record layout: the same
// records the Python writer under data/gsd writes, for cases built byte by byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gsd_test {

class Writer {
public:
    // Sixteen characters and 112 zero bytes make a header of 128 bytes.
    Writer() : m_Out("GRAPHTEC PRT&CUT") { m_Out.append(112, '\0'); }
    Writer& Page(double w, double h) { return Doubles(3, 3, {w, h}); }
    Writer& Doubles(int id, int group, std::vector<double> values)
    {
        Head(id, group, 4, int(values.size()));
        for (double v : values)
            Raw(&v, 8);
        return *this;
    }
    Writer& Ints(int id, int group, std::vector<uint32_t> values)
    {
        Head(id, group, 3, int(values.size()));
        for (uint32_t v : values)
            Raw(&v, 4);
        return *this;
    }
    // Has no payload: the value itself sits in the count byte.
    Writer& Count(int id, int group, int value) { return Head(id, group, 0, value); }
    Writer& Text(int id, int group, const std::string& text)
    {
        Head(id, group, 5, int(text.size()));
        m_Out += text;
        return *this;
    }
    Writer& Head(int id, int group, int type, int count)
    {
        m_Out += char(id);
        m_Out += char(group);
        m_Out += char(type);
        // One byte holds the count, so 300 would be stored as 44.
        m_Out += char(count);
        return *this;
    }
    Writer& Point(int id, double x, double y) { return Doubles(id, 4, {x, y}); }
    Writer& Begin() { return Count(0, 4, 0); }
    Writer& Kind(int kind) { return Count(1, 4, kind); }
    Writer& End()
    {
        m_Out += char(0);
        m_Out += char(16);
        return *this;
    }
    Writer& Raw(const void* p, size_t n)
    {
        m_Out.append(static_cast<const char*>(p), n);
        return *this;
    }
    Writer& U32(uint32_t v) { return Raw(&v, 4); }
    Writer& Polyline(const std::vector<std::pair<double, double>>& pts, bool closed)
    {
        // The number of points travels as a 32-bit payload and can therefore exceed 255.
        Begin().Kind(1).Count(22, 4, closed ? 1 : 0).Ints(11, 4, {uint32_t(pts.size())});
        for (const auto& p : pts)
            Point(12, p.first, p.second);
        return *this;
    }
    // A picture of w x h at the depth, rows padded to four bytes, pixels from the function.
    template <class F>
    Writer& Picture(double x, double y, double wmm, double hmm, uint32_t w, uint32_t h, uint32_t bits, F pixel,
                    uint32_t rowsWritten)
    {
        Begin().Kind(8).Point(10, x, y).Doubles(48, 4, {wmm, hmm}).Count(50, 4, 0);
        U32(w).U32(h).U32(bits);
        m_Out.append(2, '\0');
        // Rounds a row up to a multiple of four: 3 pixels of 24 bits take 9 bytes, stored as 12.
        // The 64-bit product keeps large widths from overflowing.
        const uint64_t stride = ((bits / 8) * uint64_t(w) + 3) / 4 * 4;
        // The rows written may differ from the declared height, which allows pictures that are cut
        // short.
        for (uint32_t r = 0; r < rowsWritten; ++r) {
            std::string row(stride, '\0');
            // At depths other than 24 the rows stay zero and the pixel function is not called.
            for (uint32_t c = 0; bits == 24 && c < w; ++c) {
                const uint32_t rgb = pixel(c, r);
                row[3 * c] = char(rgb & 0xFF);  // blue first
                row[3 * c + 1] = char((rgb >> 8) & 0xFF);
                row[3 * c + 2] = char((rgb >> 16) & 0xFF);
            }
            m_Out += row;
        }
        return Count(53, 4, 0);
    }
    const std::string& Data() const { return m_Out; }

private:
    std::string m_Out;
};

} // namespace gsd_test
