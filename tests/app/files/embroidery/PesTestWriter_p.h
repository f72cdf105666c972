#pragma once
// A small writer of PES and PEC files for the tests, made from the format: stitch
// records in the short and long forms, colour changes and the end mark, the
// header fields and thumbnails of real files, wrapped in a bare PEC file or a
// PES file with its header sections.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The monochrome thumbnail of a PEC section: 48 x 38 pixels, 6 bytes a row, top
// row first, the leftmost pixel in the lowest bit of its byte.
struct PecThumbnail {
    static constexpr int kWidth = 48, kHeight = 38, kRowBytes = 6;
    std::vector<uint8_t> bits = std::vector<uint8_t>(kRowBytes * kHeight, 0);

    void Set(int x, int y)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            bits[size_t(y * kRowBytes + x / 8)] |= uint8_t(1 << (x % 8));
    }
    bool Get(int x, int y) const { return (bits[size_t(y * kRowBytes + x / 8)] >> (x % 8)) & 1; }
    // A line between two design points, the design's box fitted into the frame.
    void Line(double x0, double y0, double x1, double y1, const double box[4])
    {
        const double w = box[2] - box[0], h = box[3] - box[1];
        const double scale = std::min(w > 0 ? 39 / w : 1e9, h > 0 ? 31 / h : 1e9);
        const int steps = 64;
        for (int i = 0; i <= steps; ++i) {
            const double x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            Set(4 + int(std::lround((x - box[0]) * scale)), 3 + int(std::lround((y - box[1]) * scale)));
        }
    }
    void Frame()
    {
        for (int x = 1; x < kWidth - 1; ++x) {
            Set(x, 0);
            Set(x, kHeight - 1);
        }
        for (int y = 1; y < kHeight - 1; ++y) {
            Set(0, y);
            Set(kWidth - 1, y);
        }
    }
};

// A writer of PEC sections laid out as real files are: the label and thumbnail
// size in the header, the number of colours minus one at 48 and the indices,
// the stitch block header at 512 with the offset of the thumbnails, the stitches
// at 532, then the thumbnails of the whole design and of each colour.
class PecTestWriter {
public:
    std::vector<uint8_t> m_Colors;
    std::vector<uint8_t> m_Stitches;

    // A normal stitch; short form when both moves fit in 7 bits.
    void Stitch(int dx, int dy)
    {
        if (dx >= -64 && dx <= 63 && dy >= -64 && dy <= 63) {
            m_Stitches.push_back(uint8_t(dx & 0x7F));
            m_Stitches.push_back(uint8_t(dy & 0x7F));
        } else {
            Long(dx, 0);
            Long(dy, 0);
        }
        Move(dx, dy, true);
    }
    // Long-form moves flagged as a jump (0x20) or a trim (0x10).
    void Jump(int dx, int dy)
    {
        Long(dx, 0x20);
        Long(dy, 0x20);
        Move(dx, dy, false);
    }
    void Trim(int dx, int dy)
    {
        Long(dx, 0x10);
        Long(dy, 0x10);
        Move(dx, dy, false);
    }
    void ColorChange()
    {
        m_Stitches.insert(m_Stitches.end(), {0xFE, 0xB0, 0x01});
        ++m_Block;
    }
    void End()
    {
        m_Stitches.insert(m_Stitches.end(), {0xFF, 0x00});
    }
    void Raw(std::initializer_list<uint8_t> bytes) { m_Stitches.insert(m_Stitches.end(), bytes); }

    // The design's box in file units: left, top, right, bottom.
    void Box(double box[4]) const
    {
        box[0] = box[1] = box[2] = box[3] = 0;
        for (const Segment& g : m_Segments) {
            box[0] = std::min({box[0], g.x0, g.x1});
            box[1] = std::min({box[1], g.y0, g.y1});
            box[2] = std::max({box[2], g.x0, g.x1});
            box[3] = std::max({box[3], g.y0, g.y1});
        }
    }
    // The thumbnail of the whole design (block -1) or of one colour block.
    PecThumbnail Thumbnail(int block = -1) const
    {
        double box[4];
        Box(box);
        PecThumbnail t;
        t.Frame();
        for (const Segment& g : m_Segments)
            if (block < 0 || g.block == block)
                t.Line(g.x0, g.y0, g.x1, g.y1, box);
        return t;
    }

    // The section; `countByte` overrides the stored number of colours minus one.
    std::vector<uint8_t> Section(int countByte = -1) const
    {
        std::vector<uint8_t> s = {'L', 'A', ':'};
        const std::string label = "design";
        s.insert(s.end(), label.begin(), label.end());
        s.resize(19, ' ');
        s.push_back(0x0D);
        s.resize(32, ' ');
        s.insert(s.end(), {0xFF, 0x00, PecThumbnail::kRowBytes, PecThumbnail::kHeight});
        s.resize(48, ' ');
        s.push_back(uint8_t(countByte >= 0 ? countByte : int(m_Colors.size()) - 1));
        s.insert(s.end(), m_Colors.begin(), m_Colors.end());
        s.resize(512, ' ');
        const uint32_t graphic = uint32_t(20 + m_Stitches.size());
        s.insert(s.end(), {0x00, 0x00, uint8_t(graphic), uint8_t(graphic >> 8), uint8_t(graphic >> 16), 0x31, 0xFF,
                           0xF0});
        double box[4];
        Box(box);
        const int width = int(box[2] - box[0]), height = int(box[3] - box[1]);
        s.insert(s.end(), {uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0xE0, 0x01,
                           0xB0, 0x01, 0x90, 0x00, 0x90, 0x00});
        s.insert(s.end(), m_Stitches.begin(), m_Stitches.end());
        const size_t images = m_Colors.size() + 1;
        for (size_t i = 0; i < images; ++i) {
            const PecThumbnail t = Thumbnail(int(i) - 1);
            s.insert(s.end(), t.bits.begin(), t.bits.end());
        }
        return s;
    }

private:
    struct Segment {
        double x0, y0, x1, y1;
        int block;
    };
    void Move(int dx, int dy, bool sewn)
    {
        if (sewn)
            m_Segments.push_back({double(m_X), double(m_Y), double(m_X + dx), double(m_Y + dy), m_Block});
        m_X += dx;
        m_Y += dy;
    }
    void Long(int v, uint8_t flags)
    {
        m_Stitches.push_back(uint8_t(0x80 | flags | ((v >> 8) & 0x0F)));
        m_Stitches.push_back(uint8_t(v & 0xFF));
    }
    std::vector<Segment> m_Segments;
    int m_X = 0, m_Y = 0, m_Block = 0;
};

// The thumbnail of the whole design, read from a PEC section at `pec` the way
// real files place it: its offset is the 24-bit value at 514, counted from 512.
inline PecThumbnail ReadPecThumbnail(const std::vector<uint8_t>& file, size_t pec)
{
    PecThumbnail t;
    const size_t at = pec + 512 + (file[pec + 514] | file[pec + 515] << 8 | size_t(file[pec + 516]) << 16);
    if (at + t.bits.size() <= file.size())
        std::copy(file.begin() + long(at), file.begin() + long(at + t.bits.size()), t.bits.begin());
    return t;
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

inline std::vector<uint8_t> MakePecFile(const PecTestWriter& w, int countByte = -1)
{
    std::vector<uint8_t> out = {'#', 'P', 'E', 'C', '0', '0', '0', '1'};
    std::vector<uint8_t> section = w.Section(countByte);
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

inline void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    PutU16(out, uint16_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// A PES file whose header names both sections; with `scan` the header's
// fourth value sends the reader looking for the FF FF mark.
inline std::vector<uint8_t> MakePesFile(const PecTestWriter& w, bool scan = false)
{
    std::vector<uint8_t> out = {'#', 'P', 'E', 'S', '0', '0', '6', '0'};
    const size_t offsetAt = out.size();
    PutU32(out, 0);
    PutU16(out, 1);
    PutU16(out, 2);
    PutU16(out, 3);
    if (scan) {
        PutU32(out, 1);
        out.insert(out.end(), {0x12, 0xFF, 0x34, 0xFF, 0xFF});
    } else {
        PutU32(out, 0xFFFF);
    }
    PutName(out, "CEmbOne");
    for (int i = 0; i < 4; ++i)
        PutU16(out, uint16_t(10 + i));
    for (int i = 0; i < 4; ++i)
        PutU16(out, 0);
    const float matrix[6] = {1, 0, 0, 1, 5, 6};
    for (float f : matrix) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof f);
        __builtin_memcpy(&bits, &f, 4);
        PutU32(out, bits);
    }
    for (int i = 0; i < 4; ++i)
        PutU16(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU16(out, 7);
    PutU32(out, 0xFFFF);
    PutName(out, "CSewSeg");
    out.resize(out.size() + 16, 0);
    const uint32_t pec = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[offsetAt + i] = uint8_t(pec >> (8 * i));
    std::vector<uint8_t> section = w.Section();
    out.insert(out.end(), section.begin(), section.end());
    return out;
}

// A private folder for the files a test writes; removed with the object.
class TestFolder {
public:
    TestFolder()
    {
        char pattern[] = "/tmp/mivora_files_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~TestFolder()
    {
        for (const std::string& f : m_Files)
            std::remove(f.c_str());
        if (!m_Path.empty())
            rmdir(m_Path.c_str());
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = m_Path + "/" + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        m_Files.push_back(path);
        return path;
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::vector<std::string> m_Files;
};
