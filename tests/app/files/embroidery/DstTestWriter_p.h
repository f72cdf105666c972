#pragma once
// A small writer of DST files for the tests: the 512-byte header with optional
// "TC" colours, then 3-byte records with moves in balanced ternary.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct DstTestWriter {
    std::vector<std::string> colors; // "RRGGBB"
    std::vector<uint8_t> records;

    // Moves of at most 121 in either direction.
    void Record(int dx, int dy, uint8_t flags)
    {
        uint8_t r[3] = {0, 0, uint8_t(0x03 | flags)};
        // Bit pairs (plus, minus) of each power of three, per axis.
        static const int kX[5][3] = {{0, 0, 1}, {1, 0, 1}, {0, 2, 3}, {1, 2, 3}, {2, 2, 3}};
        static const int kY[5][3] = {{0, 7, 6}, {1, 7, 6}, {0, 5, 4}, {1, 5, 4}, {2, 5, 4}};
        auto put = [&](int v, const int (*table)[3]) {
            for (int i = 0; i < 5; ++i) {
                int digit = ((v % 3) + 3) % 3;
                if (digit == 2)
                    digit = -1;
                v = (v - digit) / 3;
                if (digit == 1)
                    r[table[i][0]] |= uint8_t(1 << table[i][1]);
                else if (digit == -1)
                    r[table[i][0]] |= uint8_t(1 << table[i][2]);
            }
        };
        put(dx, kX);
        put(dy, kY);
        records.insert(records.end(), r, r + 3);
    }
    void Stitch(int dx, int dy) { Record(dx, dy, 0); }
    void Jump(int dx, int dy) { Record(dx, dy, 0x80); }
    void ColorChange() { Record(0, 0, 0xC0); }
    void End() { Record(0, 0, 0xF0); }

    std::vector<uint8_t> Bytes() const
    {
        std::string header = "LA:TEST            \r";
        for (const std::string& c : colors)
            header += "TC:#" + c + ",thread,\r";
        header.resize(512, ' ');
        std::vector<uint8_t> out(header.begin(), header.end());
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }
};
